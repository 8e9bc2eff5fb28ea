// A window's new scene has the pictures of its first drawing painted by the worker: meanwhile
// its frames go on as ever (the clock, the steps) and only the drawing waits, until the worker
// is done or the wait's bound has passed. The worker here paints behind a gate the test opens,
// and the bound is read from a clock the test sets, so each case knows what is done when.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine_doubles.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "platform/sprite.h"
#include "platform/time.h"

using namespace engine;

namespace {

// Counts its steps and moves its object with them, so that every step draws something new.
struct Stepper : Script<Stepper> {
    void Update() override { gameObject()->localPosition.x = static_cast<float>(++steps % 7) * 0.25f; }
    int steps = 0;
};

// The pictures workers paint wait here until the test lets them through, by name or all;
// the game's thread (painting at once) never waits.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool all = false;
    std::set<std::string> through;
    int painted = 0;  // by the workers
    int held = 0;     // workers waiting at the gate
    std::thread::id game = std::this_thread::get_id();

    void Pass(const std::string& name) {
        if (std::this_thread::get_id() == game) return;
        std::unique_lock<std::mutex> lock(mutex);
        ++held;
        changed.notify_all();
        changed.wait(lock, [&] { return all || through.count(name) > 0; });
        --held;
    }
    bool Held(int n) {
        std::lock_guard<std::mutex> lock(mutex);
        return held >= n;
    }
    // Bounded, as WaitPainted: until `n` workers are held at the gate.
    bool WaitHeld(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return held >= n; });
    }
    void Painted() {
        if (std::this_thread::get_id() == game) return;
        std::lock_guard<std::mutex> lock(mutex);
        ++painted;
        changed.notify_all();
    }
    void Open(const std::set<std::string>& names = {}) {
        std::lock_guard<std::mutex> lock(mutex);
        if (names.empty()) all = true;
        through.insert(names.begin(), names.end());
        changed.notify_all();
    }
    // Bounded: a worker that never comes fails the test instead of hanging it.
    bool WaitPainted(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return painted >= n; });
    }
};

// What one frame did: the game time and steps (relative to the run's start) and what it
// drew (empty when nothing).
struct FrameRecord {
    double time = 0;
    int steps = 0;
    std::string shown;
    bool operator==(const FrameRecord&) const = default;
};

std::string Shown(const DrawList& list) {
    std::string out;
    for (const DrawItem& it : list.items)
        out += (it.sprite ? it.sprite->name + "/" + std::to_string(it.sprite->picture.scale)
                          : std::string("-")) +
               "@" + std::to_string(it.x) + "," + std::to_string(it.y) + " " + std::to_string(it.w) + "x" +
               std::to_string(it.h) + ";";
    return out;
}

// Draws as a painter does as far as pictures go (each sprite drawn gets its picture at the
// scale in use, painted at once unless the worker has it in hand) and writes down what it
// showed.
class PaintingBackend final : public Backend {
  public:
    void PollEvents() override {}
    void Draw(DrawList&& list) override {
        for (const DrawItem& it : list.items)
            if (it.sprite) Sprites::Refresh(*it.sprite);
        shown.push_back(Shown(list));
    }
    // As a painter making forms: one for each sprite drawn.
    size_t PrepareDrawing(const DrawList& list) override {
        prepared.push_back(Shown(list));
        size_t sprites = 0;
        for (const DrawItem& it : list.items) sprites += it.sprite ? 1 : 0;
        return sprites;
    }
    bool SaveScreenshot(const DrawList&, const std::string&) override { return false; }
    bool Headless() const override { return true; }
    AudioOut& Audio() override { return audio; }
    std::vector<std::string> shown, prepared;
    enginetest::SilentAudio audio;
};

class SceneArtWait : public ::testing::Test {
  protected:
    // The screen is twice the layout's size: pictures are painted at scale 2 (and before the
    // first drawing no painter has reported that scale yet).
    static constexpr float kScreenScale = 2.0f;
    // The pictures the worker is asked for: the two the first drawing shows and the effect
    // the scene shows later.
    static constexpr int kPictures = 3;

    void SetUp() override {
        ResetEngine();
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = 960;
        Screen::height = 1600;
        Sprites::Clear();
        Sprites::SetProvider([this](const std::string& name, float scale) {
            if (std::this_thread::get_id() == gate_.game && scale != Sprites::kSketchScale)
                ++paintedHere_[name];
            gate_.Pass(name);
            SpriteImage p;
            const int units = name == "bg" ? 48 : 4;
            p.image = Image(static_cast<int>(10 * units * scale), static_cast<int>(10 * units * scale));
            p.pixelsPerUnit = 10 * scale;
            p.scale = scale;
            gate_.Painted();
            return p;
        });
        RegisterPicturesScene();
        TheEngine().waitClock = [this] { return clock_; };
        TheEngine().waitSleep = [this](double seconds) {
            slept_ += seconds;
            clock_ += seconds;
        };
        TheEngine().SetBackend(&backend_);
    }
    void TearDown() override {
        gate_.Open();  // the workers finish before they are stopped
        Sprites::SetBackgroundRepaint(false);
        Sprites::SetPaintAhead(nullptr);
        TheEngine().SetBackend(nullptr);
        ResetEngine();
        Sprites::Clear();
        Sprites::SetProvider(nullptr);
        Screen::width = savedW_;
        Screen::height = savedH_;
    }

    // The scene under test: a backdrop and a stepping gem on its first drawing, and a spark
    // template it shows later.
    static void RegisterPicturesScene() {
        TheEngine().RegisterScene("Pictures", [](Scene& s) {
            s.CreateRoot("Main Camera")->AddComponent<Camera>();
            s.CreateRoot("Backdrop")->AddComponent<SpriteRenderer>()->sprite = Sprites::Get("bg");
            GameObject* gem = s.CreateRoot("Gem");
            gem->AddComponent<SpriteRenderer>()->sprite = Sprites::Get("gem");
            gem->AddComponent<Stepper>();
            s.CreateTemplate("Spark")->AddComponent<SpriteRenderer>()->sprite = Sprites::Get("spark");
        });
    }

    void Begin(bool worker) {
        Sprites::SetBackgroundRepaint(worker);
        TheEngine().LoadSceneNow("Pictures");
        startTime_ = Time::time;
    }
    FrameRecord Step() {
        const size_t before = backend_.shown.size();
        TheEngine().Frame(1.0f / 60);
        FrameRecord r;
        r.time = Time::time - startTime_;
        if (GameObject* gem = TheEngine().scene().Find("Gem")) r.steps = gem->GetComponent<Stepper>()->steps;
        if (backend_.shown.size() > before) r.shown = backend_.shown.back();
        return r;
    }
    // The same scene stepped `frames` times with every picture painted at once.
    std::vector<FrameRecord> WithoutWorker(size_t frames) {
        gate_.Open();
        Sprites::SetBackgroundRepaint(false);
        ResetEngine();
        Sprites::Clear();
        RegisterPicturesScene();
        TheEngine().SetBackend(&backend_);
        Begin(false);
        std::vector<FrameRecord> run;
        while (run.size() < frames) run.push_back(Step());
        return run;
    }

    // Steps once (drawing) and, while what was drawn shows a sketch, again: the pictures the
    // worker has painted are put on their sprites a moment after (bounded).
    void StepUntilDrawnSharp() {
        for (int i = 0; i < 5000; ++i) {
            const size_t before = backend_.shown.size();
            Step();
            if (backend_.shown.size() > before && backend_.shown.back().find("/0.25") == std::string::npos)
                return;
            std::this_thread::yield();
        }
        FAIL() << "never drawn with every picture at the screen's scale";
    }

    // Once the backdrop is handed over the board is asked for, and a worker takes it: steps
    // until one holds its picture at the gate (for up to 20 s of real time); the frames stepped
    // meanwhile are not held back (which would count towards the wait's bound).
    void StepUntilAWorkerHoldsThePicture() {
        TheEngine().waitSleep = [](double) {};
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!gate_.Held(1) && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::yield();
        }
        ASSERT_TRUE(gate_.WaitHeld(1));
    }

    // Bounded, as the gate's waits: until the workers have exactly `n` pictures in hand.
    static bool WaitInWorkersHands(int n) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Sprites::InWorkersHands() != n) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::yield();
        }
        return true;
    }

    Gate gate_;
    std::map<std::string, int> paintedHere_;  // pictures painted on the game's thread, by name
    double clock_ = 100;
    double slept_ = 0;
    double startTime_ = 0;
    PaintingBackend backend_;
    int savedW_ = 0, savedH_ = 0;
};

// The worker paints while the scene steps unseen; once it has the pictures the scene shows
// the scene is drawn as it is by then, at the screen's scale (the effect it shows later
// comes after), and every frame, seen or not, steps and draws as it does when all is painted
// at once.
TEST_F(SceneArtWait, TheSceneStepsOnWhileTheWorkerPaintsThenShowsAsIfPaintedAtOnce) {
    Begin(true);
    std::vector<FrameRecord> run;
    for (int i = 0; i < 30; ++i) {
        run.push_back(Step());
        clock_ += 1.0 / 60;  // well within the wait's bound
    }
    EXPECT_TRUE(TheEngine().AwaitingArt());
    EXPECT_TRUE(backend_.shown.empty()) << "nothing is drawn while the worker paints";
    EXPECT_EQ(run.back().steps, 30) << "every frame stepped";
    EXPECT_NEAR(run.back().time, 30.0 / 60, 1e-4) << "and the clock kept time";
    EXPECT_EQ(slept_, 0) << "frames that come as real time goes are never held back";

    // The scene's own pictures are done, the effect it shows later is not: the drawing waits
    // for the first only.
    gate_.Open({"bg", "gem"});
    ASSERT_TRUE(gate_.WaitPainted(2));
    // A picture is handed over a moment after it is painted: bounded.
    for (int i = 0; i < 5000 && backend_.shown.empty(); ++i) {
        run.push_back(Step());
        if (backend_.shown.empty()) std::this_thread::yield();
    }
    ASSERT_FALSE(backend_.shown.empty()) << "the wait ends when the worker has the scene's pictures";
    EXPECT_FALSE(TheEngine().AwaitingArt());
    const size_t firstDrawn = run.size() - 1;
    EXPECT_EQ(backend_.shown.front().find("/0.25"), std::string::npos) << backend_.shown.front();
    EXPECT_NE(backend_.shown.front().find("bg/2.000000@"), std::string::npos) << backend_.shown.front();
    EXPECT_NE(backend_.shown.front().find("gem/2.000000@"), std::string::npos) << backend_.shown.front();
    for (int i = 0; i < 10; ++i) run.push_back(Step());
    EXPECT_FLOAT_EQ(Sprites::Get("spark")->picture.scale, Sprites::kSketchScale) << "still with the worker";
    gate_.Open();
    ASSERT_TRUE(gate_.WaitPainted(kPictures));
    for (int i = 0; i < 5000 && Sprites::Get("spark")->picture.scale != kScreenScale; ++i) {
        run.push_back(Step());
        std::this_thread::yield();
    }
    EXPECT_FLOAT_EQ(Sprites::Get("spark")->picture.scale, kScreenScale) << "the later effect painted too";
    for (int i = 0; i < 10; ++i) run.push_back(Step());

    const std::vector<FrameRecord> atOnce = WithoutWorker(run.size());
    ASSERT_FALSE(atOnce.front().shown.empty()) << "without a worker the first frame is drawn";
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(run[i].time, atOnce[i].time) << "frame " << i;
        EXPECT_EQ(run[i].steps, atOnce[i].steps) << "frame " << i;
        if (i >= firstDrawn) {
            EXPECT_EQ(run[i].shown, atOnce[i].shown) << "frame " << i;
        }
    }
}

// Frames stepped back to back (a script, the bot in a window) do not run through the wait in
// no time: while it lasts, each is held back until real time has caught up with the game
// time stepped since it began (within a frame), and never past the wait's bound.
TEST_F(SceneArtWait, FramesSteppedBackToBackKeepToRealTimeWhileTheSceneWaits) {
    Begin(true);
    const double begun = clock_;
    FrameRecord last = Step();
    ASSERT_TRUE(TheEngine().AwaitingArt());
    const double gameBegun = last.time;
    for (int i = 0; i < 30; ++i) {
        last = Step();
        const double game = last.time - gameBegun, real = clock_ - begun;
        ASSERT_LE(real, game + 1e-9) << "frame " << i;
        ASSERT_GE(real, game - 1.0 / 60 - 1e-9) << "frame " << i;
    }
    EXPECT_TRUE(backend_.shown.empty());
    for (int i = 0; i < 200 && TheEngine().AwaitingArt(); ++i) Step();
    EXPECT_FALSE(TheEngine().AwaitingArt()) << "the bound ends the wait";
    EXPECT_NEAR(clock_ - begun, Engine::kArtWait, 1.0 / 60) << "held back for no longer than the bound";
    const double after = slept_;
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(slept_, after) << "after the wait nothing is held back";
    EXPECT_EQ(backend_.shown.size(), 31u);
}

// A worker that does not finish holds the drawing no longer than the bound: then the
// pictures still to come are painted at once and the scene shows at the screen's scale.
TEST_F(SceneArtWait, AWorkerThatDoesNotFinishHoldsTheDrawingNoLongerThanTheBound) {
    Begin(true);
    const double begun = clock_;
    Step();
    ASSERT_TRUE(TheEngine().AwaitingArt());
    clock_ = begun + Engine::kArtWait - 0.01;
    Step();
    EXPECT_TRUE(backend_.shown.empty()) << "still within the bound";
    clock_ = begun + Engine::kArtWait;
    const FrameRecord drawn = Step();
    ASSERT_EQ(backend_.shown.size(), 1u) << "drawn once the bound has passed";
    EXPECT_FALSE(TheEngine().AwaitingArt());
    EXPECT_EQ(drawn.steps, 3);
    EXPECT_EQ(backend_.shown.front().find("/0.25"), std::string::npos) << backend_.shown.front();
    EXPECT_NE(backend_.shown.front().find("bg/2.000000@"), std::string::npos) << backend_.shown.front();
    EXPECT_NE(backend_.shown.front().find("gem/2.000000@"), std::string::npos) << backend_.shown.front();
    // The copies the workers still paint come too late and change nothing, not even the ids;
    // the effect painted ahead still comes.
    const uint64_t bg = Sprites::Get("bg")->id, gem = Sprites::Get("gem")->id;
    gate_.Open();
    for (int i = 0; i < 5000 && Sprites::Get("spark")->picture.scale != kScreenScale; ++i) {
        Step();
        std::this_thread::yield();
    }
    EXPECT_FLOAT_EQ(Sprites::Get("spark")->picture.scale, kScreenScale);
    EXPECT_EQ(Sprites::Get("bg")->id, bg);
    EXPECT_EQ(Sprites::Get("gem")->id, gem);
    EXPECT_EQ(paintedHere_["bg"], 1);
    EXPECT_EQ(paintedHere_["gem"], 1);
    const size_t shownSoFar = backend_.shown.size();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(backend_.shown.size(), shownSoFar + 10) << "drawn every frame from then on";
}

// The scene shows its board from its second frame on (or, `boardAtOnce`, from its first), and
// three effects later.
struct BoardMaker : Script<BoardMaker> {
    void Update() override {
        if (++steps == 2) AddBoard(gameObject());
    }
    static void AddBoard(GameObject* o) {
        o->CreateChild("Board")->AddComponent<SpriteRenderer>()->sprite = Sprites::Get("board");
    }
    int steps = 0;
};

void RegisterBoardScene(bool boardAtOnce) {
    TheEngine().RegisterScene("Board", [boardAtOnce](Scene& s) {
        s.CreateRoot("Main Camera")->AddComponent<Camera>();
        s.CreateRoot("Backdrop")->AddComponent<SpriteRenderer>()->sprite = Sprites::Get("bg");
        GameObject* maker = s.CreateRoot("Maker");
        if (boardAtOnce)
            BoardMaker::AddBoard(maker);
        else
            maker->AddComponent<BoardMaker>();
        for (const char* fx : {"spark", "flash", "glow"}) {
            GameObject* effect = s.CreateRoot(fx);
            effect->AddComponent<SpriteRenderer>()->sprite = Sprites::Get(fx);
            effect->SetActive(false);
        }
    });
    Sprites::SetBackgroundRepaint(true);
    TheEngine().LoadSceneNow("Board");
}

// What the scene puts on screen while its first drawing waits (its board, made in its first
// frames) is waited for too, painted by the worker: the first drawing paints nothing.
TEST_F(SceneArtWait, WhatTheSceneShowsWhileItWaitsIsWaitedForToo) {
    RegisterBoardScene(false);
    Step();
    ASSERT_TRUE(TheEngine().AwaitingArt());
    Step();  // the board comes
    gate_.Open({"bg", "spark", "flash", "glow"});
    ASSERT_TRUE(gate_.WaitPainted(4));
    ASSERT_NO_FATAL_FAILURE(StepUntilAWorkerHoldsThePicture());
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(backend_.shown.empty()) << "the board's picture is still with the worker";
    EXPECT_TRUE(TheEngine().AwaitingArt());
    gate_.Open({"board"});
    ASSERT_TRUE(gate_.WaitPainted(5));
    StepUntilDrawnSharp();
    ASSERT_EQ(backend_.shown.size(), 1u);
    EXPECT_NE(backend_.shown.front().find("board/2.000000@"), std::string::npos) << backend_.shown.front();
    EXPECT_TRUE(paintedHere_.empty()) << "nothing painted on the game's thread";
}

// The board's picture still with the worker when the bound passes is painted at once then,
// once: the worker's copy, come too late, is not put on the sprite after.
TEST_F(SceneArtWait, TheWaitForWhatCameLaterKeepsTheSameBound) {
    RegisterBoardScene(false);
    const double begun = clock_;
    Step();
    Step();
    gate_.Open({"bg", "spark", "flash", "glow"});
    ASSERT_TRUE(gate_.WaitPainted(4));
    ASSERT_NO_FATAL_FAILURE(StepUntilAWorkerHoldsThePicture());
    for (int i = 0; i < 10; ++i) Step();
    ASSERT_TRUE(TheEngine().AwaitingArt());
    clock_ = begun + Engine::kArtWait;
    Step();
    ASSERT_EQ(backend_.shown.size(), 1u) << "drawn once the bound has passed";
    EXPECT_NE(backend_.shown.front().find("board/2.000000@"), std::string::npos) << backend_.shown.front();
    EXPECT_EQ(paintedHere_["board"], 1);
    const uint64_t id = Sprites::Get("board")->id;
    gate_.Open();
    ASSERT_TRUE(gate_.WaitPainted(5));
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(Sprites::Get("board")->id, id) << "the worker's late copy is let be";
    EXPECT_EQ(paintedHere_["board"], 1);
}

// An effect the scene shows before the worker has handed over everything it was asked for is
// taken from the worker when it is painted there already.
TEST_F(SceneArtWait, AnEffectPaintedAheadIsTakenFromTheWorkerWhenShown) {
    RegisterBoardScene(true);
    Step();
    // The flash stays with a worker, so nothing painted ahead is handed over by itself.
    gate_.Open({"bg", "board", "spark", "glow"});
    ASSERT_TRUE(gate_.WaitPainted(4));
    ASSERT_TRUE(gate_.WaitHeld(1));
    // A picture is counted as painted as it leaves the painting, a moment before the worker
    // puts it among the finished ones: wait until only the flash is in a worker's hand.
    ASSERT_TRUE(WaitInWorkersHands(1));
    StepUntilDrawnSharp();
    ASSERT_FLOAT_EQ(Sprites::Get("spark")->picture.scale, Sprites::kSketchScale);
    TheEngine().scene().Find("spark")->SetActive(true);
    Step();
    EXPECT_NE(backend_.shown.back().find("spark/2.000000@"), std::string::npos) << backend_.shown.back();
    EXPECT_TRUE(paintedHere_.empty()) << "nothing painted on the game's thread";
}

// Effects shown while the workers still have them in hand or queued are painted at once, once:
// the queued one is taken off the queue and the copies in hand, come too late, are let be.
TEST_F(SceneArtWait, EffectsShownBeforeTheWorkerHasThemArePaintedOnce) {
    RegisterBoardScene(true);
    Step();
    // Both workers end up holding an effect; the third stays queued.
    gate_.Open({"bg", "board"});
    ASSERT_TRUE(gate_.WaitPainted(2));
    StepUntilDrawnSharp();
    ASSERT_TRUE(gate_.WaitHeld(2));
    for (const char* fx : {"spark", "flash", "glow"}) TheEngine().scene().Find(fx)->SetActive(true);
    Step();
    std::map<std::string, uint64_t> ids;
    for (const char* fx : {"spark", "flash", "glow"}) {
        EXPECT_NE(backend_.shown.back().find(std::string(fx) + "/2.000000@"), std::string::npos)
            << backend_.shown.back();
        EXPECT_EQ(paintedHere_[fx], 1) << fx;
        ids[fx] = Sprites::Get(fx)->id;
    }
    gate_.Open();
    ASSERT_TRUE(gate_.WaitPainted(4)) << "the two in hand are finished";
    for (int i = 0; i < 20; ++i) {
        Step();
        std::this_thread::yield();
    }
    EXPECT_EQ(gate_.painted, 4) << "the queued one was never painted by a worker";
    for (const char* fx : {"spark", "flash", "glow"}) EXPECT_EQ(Sprites::Get(fx)->id, ids[fx]) << fx;
}

// The game can leave out pictures not worth painting ahead (those a scene shows from its start
// or never): they stay sketches, costing no memory, until first drawn.
TEST_F(SceneArtWait, PicturesLeftOutOfPaintingAheadStaySketches) {
    Sprites::SetPaintAhead([](const std::string& name) { return name != "flash"; });
    RegisterBoardScene(true);
    Step();
    gate_.Open();
    ASSERT_TRUE(gate_.WaitPainted(4));  // bg, board, spark, glow
    for (int i = 0; i < 5000 && Sprites::Get("glow")->picture.scale != kScreenScale; ++i) {
        Step();
        std::this_thread::yield();
    }
    EXPECT_FLOAT_EQ(Sprites::Get("spark")->picture.scale, kScreenScale);
    EXPECT_FLOAT_EQ(Sprites::Get("glow")->picture.scale, kScreenScale);
    EXPECT_FLOAT_EQ(Sprites::Get("flash")->picture.scale, Sprites::kSketchScale);
    EXPECT_EQ(gate_.painted, 4);
}

// Once the scene's pictures are in, its forms are made in a frame of their own (which draws
// nothing) and the first drawing comes in the next; a wait ended by its bound makes none.
TEST_F(SceneArtWait, TheFirstDrawingComesTheFrameAfterItsFormsAreMade) {
    RegisterBoardScene(true);
    Step();
    gate_.Open();
    ASSERT_TRUE(gate_.WaitPainted(5));
    for (int i = 0; i < 5000 && backend_.prepared.empty(); ++i) {
        Step();
        std::this_thread::yield();
    }
    ASSERT_EQ(backend_.prepared.size(), 1u);
    EXPECT_TRUE(backend_.shown.empty()) << "the frame that made the forms drew nothing";
    EXPECT_NE(backend_.prepared.front().find("board/2.000000@"), std::string::npos)
        << backend_.prepared.front();
    EXPECT_EQ(backend_.prepared.front().find("/0.25"), std::string::npos) << backend_.prepared.front();
    Step();
    ASSERT_EQ(backend_.shown.size(), 1u);
    EXPECT_EQ(backend_.shown.front(), backend_.prepared.front()) << "the list the forms were made for";
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(backend_.prepared.size(), 1u) << "once a scene";
}

TEST_F(SceneArtWait, AWaitEndedByItsBoundMakesNoFormsAhead) {
    RegisterBoardScene(true);
    const double begun = clock_;
    Step();
    clock_ = begun + Engine::kArtWait;
    Step();
    EXPECT_EQ(backend_.shown.size(), 1u);
    EXPECT_TRUE(backend_.prepared.empty());
}

}  // namespace
