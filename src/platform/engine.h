#pragma once
// The engine: owns the current scene, the persistent objects, the sequence scheduler and the
// frame. One frame, in this order (the only place the order is decided):
//
//   1. input      the backend's events become this frame's pointer, key and focus state;
//                 UI buttons and collider press/release callbacks are dispatched
//   2. start      Start() of behaviours made since the last frame
//   3. update     Update() of every enabled behaviour on an active object, in creation order;
//                 then the keys they left move the menus' focus frame or press its button
//   4. sequences  timed sequences whose wait is over, then delayed calls (Invoke)
//   5. animation  clips are sampled and their events sent; skeletons advance
//   6. late       LateUpdate()
//   7. draw       the frame is drawn (skipped when nothing on screen changed, or when the
//                 caller asks for game steps only: the window's loop runs the steps real
//                 time owes in batches, and draws only the last step of each batch); after
//                 the first drawing of a new scene, the pictures only the old scene held
//                 are let go. A new scene in a window (pictures painted on a worker) does
//                 not paint the pictures of its first drawing in one long frame: the worker
//                 paints them (and those the scene puts on screen meanwhile, such as its
//                 board made in its first frames), and until it is done (at most kArtWait
//                 of real time) the frames go on as ever (input, steps, sequences, the
//                 clock) but draw
//                 nothing, the last frame staying on screen; the first drawing then shows
//                 the scene as it is by then (its sprite forms made in the frame before,
//                 so that it only blends). So the game's clock keeps real time and a
//                 scene steps the same with or without the wait. Frames stepped back to back
//                 (a script, the bot) are held back at their start while the wait lasts, so
//                 that they keep to real time through it instead of running through it
//   8. end        sequences waiting for the end of the frame
//   9. destroy    objects destroyed this frame are deleted
//  10. scene      a requested scene change happens
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace engine {

class Backend;

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct CoroutineState {
    uint64_t id = 0;
    Task::Handle handle;
    Behaviour* owner = nullptr;
    std::weak_ptr<char> ownerAlive;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    long long suspendedFrame = 0;
    uint64_t waitingFor = 0;  // child sequence id
    uint64_t parent = 0;
    bool timeOnly = false;  // waiting a frame only to count time (nothing it does shows)
    bool running = false;
    bool finished = false;
};

class Engine {
  public:
    Engine();
    ~Engine();

    // The backend that reads input, draws and plays sound; headless or windowed.
    void SetBackend(Backend* backend) { backend_ = backend; }
    [[nodiscard]] Backend* backend() const { return backend_; }

    // Scenes are made by builders registered under their names.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Changes scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Starts loading; the change happens a few frames later, once activation is allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Makes the scene now (used at start-up and by tests).
    void LoadSceneNow(const std::string& name);
    [[nodiscard]] Scene& scene() { return *scene_; }
    // How many scenes have been made so far (a change of it is a new scene).
    [[nodiscard]] uint64_t ScenesLoaded() const { return scenesLoaded_; }
    [[nodiscard]] const std::string& SceneName() const { return scene_->name(); }
    [[nodiscard]] bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Keeps a root object alive across scene changes.
    void DontDestroyOnLoad(GameObject* root);
    [[nodiscard]] Scene& persistent() { return *persistent_; }

    // Runs one frame of `dt` real seconds; with `draw` false the frame is stepped but not
    // drawn, and whatever it changed shows on the next frame that is drawn. With `poll` false
    // the backend's events are not read in this frame (the window's loop reads them once per
    // batch of steps: the steps after the first of a batch are already in the past).
    void Frame(float dt, bool draw = true, bool poll = true);
    // Requests the application to quit after this frame.
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    // Scheduler.
    Coroutine Start(Behaviour* owner, Task task);
    void Stop(Coroutine handle);
    void StopAll(const Behaviour* owner);
    [[nodiscard]] bool IsRunning(Coroutine handle) const;
    void Invoke(Behaviour* owner, std::function<void()> fn, float delay);
    void CancelInvokes(const Behaviour* owner);
    [[nodiscard]] size_t RunningCount() const;
    CoroutineState* Current() { return current_; }

    // Object life.
    void Register(Behaviour* b);
    void QueueDestroy(GameObject* o, float delay);
    void QueueStart(Behaviour* b);

    // True when the last frame drew something new (or there was nothing to compare).
    [[nodiscard]] bool FrameWasDrawn() const { return drawn_; }
    // Forces the next draw even if nothing changed (screenshots, resizes).
    void RequestRedraw() { forceDraw_ = true; }

    // Seconds of real time until a timed sequence, delayed call or deletion is due (a large
    // number when nothing waits on time; sequences waiting a frame are not counted). The
    // window sleeps longer on a still screen when nothing is due.
    [[nodiscard]] double SecondsUntilNextTimedEvent() const;
    // True when a sequence steps every frame (waits for the next frame or the end of this one)
    // and is not marked as only counting time: something is likely moving on screen, so the
    // window keeps the lively rate while it runs.
    [[nodiscard]] bool SequencesStepping() const;

    // The longest a new scene's first drawing waits for the worker (real seconds, by
    // waitClock) before the pictures still to come are painted at once. The scene steps
    // unseen meanwhile, so the wait is short: the worker needs about a quarter of a second
    // for a play scene at 1080 x 2340.
    static constexpr double kArtWait = 1.0;
    // True while a new scene's first drawing waits for its pictures.
    [[nodiscard]] bool AwaitingArt() const { return awaitingArt_; }
    // The clock that bounds that wait, and the sleep that keeps frames stepped back to back
    // from running ahead of it meanwhile (the machine's steady clock and a thread sleep; tests
    // set their own).
    std::function<double()> waitClock = SteadySeconds;
    std::function<void(double seconds)> waitSleep = SleepSeconds;

    // Called for objects and scenes (e.g. a debug check after every frame).
    std::function<void()> afterFrame;

    [[nodiscard]] std::vector<GameObject*> AllRoots() const;

  private:
    // Tells every behaviour that the application went to the background or came back.
    void DispatchApplicationPause(bool paused);
    // Step 7: builds the draw list and draws it when something changed (or, for a new scene
    // whose pictures the worker is to paint, asks for them and starts the wait).
    void DrawFrame();
    // While the wait lasts: takes what the worker finished; true until it is done or the
    // wait is over.
    bool WaitingForArt();
    // While the wait lasts, holds a frame back until real time has caught up with the game
    // time stepped since the wait began.
    void KeepToRealTime();
    void RunStarts();
    void RunUpdates(bool late);
    void RunCoroutines(bool endOfFrame);
    void RunInvokes();
    void RunDestroys();
    void Resume(CoroutineState& s);
    void Finish(uint64_t id);
    void Collect();
    void ChangeScene();
    friend struct Task::ChildAwaiter;
    friend struct WaitAwaiter;

    Backend* backend_ = nullptr;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::string asyncScene_;
    uint64_t lastDrawHash_ = 0;
    double nextPictureRest_ = 0;  // unscaled time of the next look for pictures off the screen
    static constexpr double kPictureRestSeconds = 1.0;
    int asyncFrames_ = 0;
    uint64_t scenesLoaded_ = 0;
    bool quitRequested_ = false;
    bool drawn_ = false;
    bool forceDraw_ = true;
    bool releaseSceneArt_ = false;  // a scene was loaded; its first drawing is still to come
    // The new scene waits for the worker to paint the pictures of its first drawing.
    bool awaitingArt_ = false;
    bool heldForArt_ = false;           // once a scene: what its later frames add is painted at once
    std::vector<SpritePtr> artWanted_;  // the pictures the wait is for
    bool formsPrepared_ = false;        // the backend has made the forms of the waiting scene
    double artBegun_ = 0;               // by waitClock
    double artDeadline_ = 0;            // by waitClock
    double artBegunGameTime_ = 0;       // unscaled game time

    std::vector<std::unique_ptr<CoroutineState>> coroutines_;
    CoroutineState* current_ = nullptr;
    uint64_t nextId_ = 1;
    struct Invocation {
        Behaviour* owner;
        std::weak_ptr<char> alive;
        std::function<void()> fn;
        double at;
        long long frame;
    };
    std::vector<Invocation> invokes_;
    struct Updatable {
        Behaviour* b;
        std::weak_ptr<char> alive;
    };
    std::vector<Updatable> updatables_;
    std::vector<Updatable> pendingStarts_;
    // The waiting starts after the last pass, and the activation count it saw.
    size_t startsWaiting_ = 0;
    uint64_t startsCheckedAt_ = 0;
    struct PendingDestroy {
        GameObject* o;
        std::weak_ptr<char> alive;
        double at;
    };
    std::vector<PendingDestroy> destroys_;
};

// The one engine of the process.
Engine& TheEngine();
// Replaces the engine with a fresh one and starts a new game session (see session.h): the game
// does it when it starts and ends, tests around every case.
void ResetEngine();

}  // namespace engine
