#include "platform/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/animation.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/frame_stats.h"
#include "platform/input.h"
#include "platform/key_focus.h"
#include "platform/log.h"
#include "platform/pointer_events.h"
#include "platform/render_list.h"
#include "platform/session.h"
#include "platform/sprite.h"
#include "platform/time.h"

namespace engine {
namespace {
std::unique_ptr<Engine>& EngineSlot() {
    static std::unique_ptr<Engine> e = std::make_unique<Engine>();
    return e;
}
constexpr float kMaxDelta = 1.0f / 3.0f;  // a long stall must not teleport the game
}  // namespace

Engine& TheEngine() {
    return *EngineSlot();
}

void ResetEngine() {
    // The new engine is in place before the old one goes, so that anything the old one's
    // objects do while they are deleted reaches a live engine.
    auto old = std::move(EngineSlot());
    EngineSlot() = std::make_unique<Engine>();
    old.reset();
    // The old game's objects are gone: its class-wide values go with them.
    Session::Reset();
    Input::Reset();
}

Engine::Engine()
    : scene_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

Engine::~Engine() {
    // Closing down is a destruction like any other: behaviours hear OnDestroy, so class-wide
    // instance pointers never outlive their objects.
    for (Scene* sc : {scene_.get(), persistent_.get()}) {
        for (auto& r : sc->Roots()) {
            std::vector<Behaviour*> bs;
            r->GetComponentsInChildren(bs);
            for (auto* b : bs)
                if (b->awoken_) b->OnDestroy();
        }
    }
    for (auto& c : coroutines_)
        if (c->handle) c->handle.destroy();
    coroutines_.clear();
    invokes_.clear();
    scene_.reset();
    persistent_.reset();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    pendingAsync_ = std::make_shared<AsyncOperation>();
    asyncFrames_ = 0;
    pendingScene_.clear();
    asyncScene_ = name;
    return pendingAsync_;
}

void Engine::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Write("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    // Leaving a scene ends its sequences and deletes its objects; persistent ones stay.
    for (auto& r : scene_->Roots()) {
        std::vector<Behaviour*> bs;
        r->GetComponentsInChildren(bs);
        for (auto* b : bs) {
            StopAll(b);
            CancelInvokes(b);
            if (b->awoken_) b->OnDestroy();
        }
    }
    scene_ = std::make_unique<Scene>(name);
    ++scenesLoaded_;
    Collect();
    forceDraw_ = true;
    releaseSceneArt_ = true;
    heldForArt_ = false;
    awaitingArt_ = false;  // a scene that came while the last one waited starts its own wait
    artWanted_.clear();
    it->second(*scene_);
}

void Engine::DontDestroyOnLoad(GameObject* root) {
    if (!root || root->parent() || root->scene() == persistent_.get()) return;
    auto owned = scene_->ReleaseRoot(root);
    if (owned) persistent_->AdoptRoot(std::move(owned));
}

std::vector<GameObject*> Engine::AllRoots() const {
    std::vector<GameObject*> out;
    for (auto& r : scene_->Roots()) out.push_back(r.get());
    for (auto& r : persistent_->Roots()) out.push_back(r.get());
    return out;
}

void Engine::Register(Behaviour* b) {
    if (b->WantsUpdate() || b->WantsLateUpdate()) updatables_.push_back({b, b->Token().Watch()});
}

void Engine::QueueStart(Behaviour* b) {
    pendingStarts_.push_back({b, b->Token().Watch()});
}

void Engine::QueueDestroy(GameObject* o, float delay) {
    destroys_.push_back({o, o->Token().Watch(), Time::time + std::max(0.0f, delay)});
}

// ---- the frame ---------------------------------------------------------------------------

namespace {
// How often a scene waiting for its pictures looks whether the worker is done.
constexpr double kArtPoll = 1.0 / 120;

// Asks the worker for every picture the list shows that is not painted at the scale in use;
// the sprites asked for (none when there is no worker).
std::vector<SpritePtr> RequestListArt(const DrawList& list) {
    std::vector<SpritePtr> asked;
    for (const DrawItem& it : list.items)
        if (it.kind == DrawItem::Kind::Sprite && it.sprite && Sprites::Request(*it.sprite))
            asked.push_back(it.sprite);
    return asked;
}

std::vector<SpritePtr> RequestSceneArt(const DrawList& list) {
    std::vector<SpritePtr> asked = RequestListArt(list);
    // While it is at it, the worker paints the small pictures the scene shows later (its
    // effects) too, after these, so that their first showing is not a long frame either.
    if (!asked.empty()) Sprites::RequestHeldSketches();
    return asked;
}
}  // namespace

void Engine::Frame(float dt, bool draw, bool poll) {
    if (awaitingArt_) KeepToRealTime();
    // Measuring only (--frame-stats): the work of the frame and of its drawing, in wall time.
    const bool timed = FrameStats::Enabled();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begun = timed ? Clock::now() : Clock::time_point{};
    double drawMicros = 0;
    dt = std::clamp(dt, 0.0f, kMaxDelta);
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::smoothDeltaTime =
        Time::frameCount == 0 ? Time::deltaTime : Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    ++Time::frameCount;

    // 1. input
    if (backend_ && poll) backend_->PollEvents();
    Input::BeginFrame();
    DispatchPointerEvents(*this);
    if (Input::FocusChangedThisFrame()) DispatchApplicationPause(!Input::HasFocus());
    // 2. start, 3. update
    RunStarts();
    RunUpdates(false);
    KeyFocus::Dispatch();
    // 4. sequences and delayed calls
    RunCoroutines(false);
    RunInvokes();
    // 5. animation
    AnimationSystem::Tick(*this, Time::deltaTime);
    // 6. late update
    RunUpdates(true);
    // 7. draw
    drawn_ = false;
    if (backend_ && draw && !WaitingForArt()) {
        const Clock::time_point drawBegun = timed ? Clock::now() : Clock::time_point{};
        DrawFrame();
        if (timed) drawMicros = std::chrono::duration<double, std::micro>(Clock::now() - drawBegun).count();
    }
    // 8. end of frame
    RunCoroutines(true);
    // 9. destroy
    RunDestroys();
    Collect();
    // 10. scene change
    ChangeScene();
    if (afterFrame) afterFrame();
    if (timed)
        FrameStats::Add(std::chrono::duration<double, std::micro>(Clock::now() - begun).count(), drawMicros,
                        drawn_, scene_ ? scene_->name() : std::string());
}

void Engine::KeepToRealTime() {
    // Frames stepped back to back (a script, the bot) would otherwise run through the wait in
    // no time and play the scene's start unseen; the window's loop steps as real time goes and
    // never waits here (a frame's worth ahead is let be: the loop may round a step up).
    constexpr double kLeeway = 1.0 / 60;
    const double now = waitClock();
    const double ahead = (Time::unscaledTime - artBegunGameTime_) - (now - artBegun_);
    if (ahead > kLeeway) waitSleep(std::min(ahead, artDeadline_ - now));
}

bool Engine::WaitingForArt() {
    if (!awaitingArt_) return false;
    if (!Sprites::TakeFinishedOf(artWanted_) && waitClock() < artDeadline_) return true;
    // What the scene has put on screen since the wait began (its board, made in its first
    // frames) waits too, within the same time, rather than being painted by the first drawing.
    if (waitClock() < artDeadline_) {
        const DrawList list = BuildDrawList(*this, *backend_);
        std::vector<SpritePtr> more = RequestListArt(list);
        if (!more.empty()) {
            artWanted_ = std::move(more);
            return true;
        }
        // With its pictures in, the scene's sprite forms are made in a frame of their own, so
        // that the first drawing only blends.
        if (!formsPrepared_) {
            formsPrepared_ = true;
            if (backend_->PrepareDrawing(list) > 0) return true;
        }
    }
    // Done, or waited long enough: what is left is painted at once by the drawing that follows.
    awaitingArt_ = false;
    artWanted_.clear();
    return false;
}

void Engine::DrawFrame() {
    DrawList list = BuildDrawList(*this, *backend_);
    // About once a second, large pictures that stay off the screen give their memory back.
    if (Time::unscaledTime >= nextPictureRest_) {
        nextPictureRest_ = Time::unscaledTime + kPictureRestSeconds;
        std::vector<const Sprite*> shown;
        shown.reserve(list.items.size());
        for (const DrawItem& it : list.items)
            if (it.sprite) shown.push_back(it.sprite.get());
        Sprites::RestUnshown(shown);
    }
    const uint64_t hash = list.Hash();
    if (releaseSceneArt_ && !heldForArt_) {
        heldForArt_ = true;
        artWanted_ = RequestSceneArt(list);
        if (!artWanted_.empty()) {
            // The worker paints the new scene's pictures; the scene steps on meanwhile and is
            // first drawn once they are ready.
            awaitingArt_ = true;
            formsPrepared_ = false;
            artBegun_ = waitClock();
            artBegunGameTime_ = Time::unscaledTime;
            artDeadline_ = artBegun_ + kArtWait;
            return;
        }
    }
    if (forceDraw_ || hash != lastDrawHash_ || backend_->WantsEveryFrame()) {
        // A scene's first drawing paints what pictures are left at once: it starts sharp.
        Sprites::PaintAtOnce(releaseSceneArt_);
        backend_->Draw(std::move(list));
        Sprites::PaintAtOnce(false);
        lastDrawHash_ = hash;
        drawn_ = true;
    }
    forceDraw_ = false;
    // Once the new scene is on screen, the old one's last frame no longer holds its pictures
    // either.
    if (releaseSceneArt_) {
        Sprites::ReleaseUnused();
        releaseSceneArt_ = false;
    }
}

void Engine::DispatchApplicationPause(bool paused) {
    std::vector<Behaviour*> all;
    for (GameObject* root : AllRoots()) root->GetComponentsInChildren(all);
    std::vector<std::pair<Behaviour*, std::weak_ptr<char>>> watched;
    watched.reserve(all.size());
    for (Behaviour* b : all) watched.push_back({b, b->Token().Watch()});
    // A handler may destroy objects or make new ones; only those alive and on are told.
    for (auto& [b, alive] : watched)
        if (!alive.expired() && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

void Engine::RunStarts() {
    // What is left waiting is switched off (a hidden panel's behaviours, the map's far
    // levels); it stays so until something is switched on or moved, so the list is not walked
    // again until then. A screen at rest with hundreds of them costs nothing here.
    const uint64_t changes = GameObject::ActivationChanges();
    if (pendingStarts_.size() == startsWaiting_ && changes == startsCheckedAt_) return;
    // Starts may create objects whose own Start then runs in the same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        auto u = pendingStarts_[i];
        if (u.alive.expired() || u.b->started_) continue;
        if (!u.b->gameObject()->activeInHierarchy()) continue;
        u.b->started_ = true;
        u.b->Start();
    }
    pendingStarts_.erase(
        std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                       [](const Updatable& u) { return u.alive.expired() || u.b->started_; }),
        pendingStarts_.end());
    // A change made by one of these starts is looked at in the next pass.
    startsWaiting_ = pendingStarts_.size();
    startsCheckedAt_ = changes;
}

void Engine::RunUpdates(bool late) {
    const size_t n = updatables_.size();
    for (size_t i = 0; i < n; ++i) {
        auto u = updatables_[i];
        if (u.alive.expired()) continue;
        Behaviour* b = u.b;
        if (!b->started_ || !b->enabled || !b->gameObject()->activeInHierarchy()) continue;
        if (b->gameObject()->IsBeingDestroyed()) continue;
        if (late) {
            if (b->WantsLateUpdate()) b->LateUpdate();
        } else if (b->WantsUpdate()) {
            b->Update();
        }
    }
    updatables_.erase(std::remove_if(updatables_.begin(), updatables_.end(),
                                     [](const Updatable& u) { return u.alive.expired(); }),
                      updatables_.end());
}

// ---- sequences ---------------------------------------------------------------------------

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write(std::string("A timed sequence failed: ") + e.what());
    } catch (...) {
        Log::Write("A timed sequence failed");
    }
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

Coroutine Engine::Start(Behaviour* owner, Task task) {
    if (!task.Valid()) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Write("StartCoroutine refused: the object is not active");
        return {};
    }
    auto state = std::make_unique<CoroutineState>();
    state->id = nextId_++;
    state->handle = task.Release();
    state->owner = owner;
    state->ownerAlive = owner->Token().Watch();
    state->handle.promise().state = state.get();
    CoroutineState* raw = state.get();
    coroutines_.push_back(std::move(state));
    Resume(*raw);
    return Coroutine{raw->id};
}

void Engine::Resume(CoroutineState& s) {
    CoroutineState* outer = current_;
    current_ = &s;
    s.running = true;
    s.wait = WaitKind::None;
    s.timeOnly = false;
    s.handle.resume();
    s.running = false;
    current_ = outer;
    if (s.handle.done()) s.finished = true;
}

bool Task::ChildAwaiter::await_suspend(Handle parent) {
    Engine& e = TheEngine();
    CoroutineState* ps = parent.promise().state;
    if (!ps || !child) return false;
    Behaviour* owner = ps->owner;
    if (ps->ownerAlive.expired()) return false;
    Coroutine c = e.Start(owner, Task(child));
    child = {};
    if (!e.IsRunning(c)) return false;  // the child finished without waiting
    ps->wait = WaitKind::Child;
    ps->waitingFor = c.id;
    ps->suspendedFrame = Time::frameCount;
    for (auto& s : e.coroutines_)
        if (s->id == c.id) s->parent = ps->id;
    return true;
}

void WaitAwaiter::await_suspend(Task::Handle h) const {
    CoroutineState* s = h.promise().state;
    if (!s) return;
    s->wait = kind;
    s->timeOnly = timeOnly;
    s->suspendedFrame = Time::frameCount;
    s->resumeAt = Time::time + seconds;
}

void Engine::Stop(Coroutine handle) {
    if (handle.Valid()) Finish(handle.id);
}

void Engine::StopAll(const Behaviour* owner) {
    std::vector<uint64_t> ids;
    for (auto& s : coroutines_)
        if (s->owner == owner && !s->finished) ids.push_back(s->id);
    for (auto id : ids) Finish(id);
}

bool Engine::IsRunning(Coroutine handle) const {
    for (auto& s : coroutines_)
        if (s->id == handle.id) return !s->finished;
    return false;
}

size_t Engine::RunningCount() const {
    size_t n = 0;
    for (auto& s : coroutines_) n += s->finished ? 0 : 1;
    return n;
}

void Engine::RunCoroutines(bool endOfFrame) {
    // Only sequences that exist now are looked at; ones started during the pass wait their turn.
    const size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        CoroutineState& s = *coroutines_[i];
        if (s.finished || s.running) continue;
        if (s.ownerAlive.expired()) {
            Finish(s.id);
            continue;
        }
        bool ready = false;
        switch (s.wait) {
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::Frame:
                ready = !endOfFrame && Time::frameCount > s.suspendedFrame;
                break;
            case WaitKind::Seconds:
                ready = !endOfFrame && Time::frameCount > s.suspendedFrame && Time::time >= s.resumeAt - 1e-9;
                break;
            case WaitKind::Child:
                ready = !endOfFrame && !IsRunning(Coroutine{s.waitingFor});
                break;
            case WaitKind::None:
                break;
        }
        if (!ready) continue;
        Resume(*coroutines_[i]);
        // A parent waiting for the sequence that just ended goes on in the same frame.
        CoroutineState* done = coroutines_[i].get();
        while (done && done->finished && done->parent) {
            CoroutineState* parent = nullptr;
            for (auto& p : coroutines_)
                if (p->id == done->parent && !p->finished && !p->running && p->wait == WaitKind::Child &&
                    p->waitingFor == done->id)
                    parent = p.get();
            if (!parent) break;
            Resume(*parent);
            done = parent;
        }
    }
}

void Engine::Finish(uint64_t id) {
    for (auto& s : coroutines_) {
        if (s->id == id && !s->finished) {
            s->finished = true;
            // A child sequence ends with the sequence waiting for it.
            for (auto& c : coroutines_)
                if (c->parent == id) Finish(c->id);
        }
    }
}

void Engine::Collect() {
    // Finished sequences' frames are freed here, outside any running sequence.
    if (current_) return;
    for (auto& s : coroutines_)
        if (!s->finished && s->ownerAlive.expired()) Finish(s->id);
    auto it =
        std::remove_if(coroutines_.begin(), coroutines_.end(), [](const std::unique_ptr<CoroutineState>& s) {
            if (!s->finished || s->running) return false;
            if (s->handle) s->handle.destroy();
            return true;
        });
    coroutines_.erase(it, coroutines_.end());
}

double Engine::SecondsUntilNextTimedEvent() const {
    constexpr double kNever = 1e9;
    if (awaitingArt_) return kArtPoll;
    if (!pendingScene_.empty() || pendingAsync_) return 0;
    double next = kNever;
    auto due = [&](double at) {
        if (Time::timeScale <= 0) return;
        next = std::min(next, std::max(0.0, (at - Time::time) / Time::timeScale));
    };
    for (auto& c : coroutines_) {
        if (c->finished) continue;
        // Sequences stepping every frame are left out: on a still screen they change nothing
        // visible (anything visible they do shows on screen and ends the stillness).
        if (c->wait == WaitKind::Seconds) due(c->resumeAt);
    }
    for (auto& i : invokes_)
        if (!i.alive.expired()) due(i.at);
    for (auto& d : destroys_)
        if (!d.alive.expired()) due(d.at);
    return next;
}

bool Engine::SequencesStepping() const {
    for (const auto& c : coroutines_) {
        if (c->finished || c->ownerAlive.expired()) continue;
        if (c->wait == WaitKind::EndOfFrame || (c->wait == WaitKind::Frame && !c->timeOnly)) return true;
    }
    return false;
}

void Engine::Invoke(Behaviour* owner, std::function<void()> fn, float delay) {
    invokes_.push_back({owner, owner->Token().Watch(), std::move(fn), Time::time + delay, Time::frameCount});
}

void Engine::CancelInvokes(const Behaviour* owner) {
    for (auto& i : invokes_)
        if (i.owner == owner) i.alive.reset();
}

void Engine::RunInvokes() {
    std::vector<Invocation> due;
    for (auto& i : invokes_) {
        if (!i.alive.expired() && Time::frameCount > i.frame && Time::time >= i.at - 1e-9) {
            due.push_back(i);
            i.frame = -1;  // taken
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const Invocation& i) { return i.alive.expired() || i.frame == -1; }),
                   invokes_.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Invocation& a, const Invocation& b) { return a.at < b.at; });
    // A call whose object went during an earlier call of this pass is skipped.
    for (auto& i : due)
        if (!i.alive.expired()) i.fn();
}

// ---- destruction and scene change --------------------------------------------------------

namespace {
void MarkDestroying(GameObject* o, std::vector<Behaviour*>& out) {
    std::vector<Behaviour*> bs;
    o->GetComponentsInChildren(bs);
    out.insert(out.end(), bs.begin(), bs.end());
}
}  // namespace

void Engine::RunDestroys() {
    std::vector<PendingDestroy> now;
    for (auto& d : destroys_)
        if (!d.alive.expired() && Time::time >= d.at - 1e-9) now.push_back(d);
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                   [](const PendingDestroy& d) {
                                       return d.alive.expired() || Time::time >= d.at - 1e-9;
                                   }),
                    destroys_.end());
    for (auto& d : now) {
        if (d.alive.expired()) continue;  // went with a parent destroyed earlier in this pass
        GameObject* o = d.o;
        std::vector<Behaviour*> bs;
        MarkDestroying(o, bs);
        std::vector<std::weak_ptr<char>> alive;
        alive.reserve(bs.size());
        for (auto* b : bs) alive.push_back(b->Token().Watch());
        for (size_t i = 0; i < bs.size(); ++i) {
            if (alive[i].expired()) continue;
            StopAll(bs[i]);
            CancelInvokes(bs[i]);
            if (bs[i]->awoken_) bs[i]->OnDestroy();
        }
        if (d.alive.expired()) continue;
        if (GameObject* p = o->parent()) {
            auto& siblings = const_cast<std::vector<std::unique_ptr<GameObject>>&>(p->Children());
            for (auto it = siblings.begin(); it != siblings.end(); ++it)
                if (it->get() == o) {
                    siblings.erase(it);
                    break;
                }
        } else if (Scene* s = o->scene()) {
            s->ReleaseRoot(o).reset();
        }
        forceDraw_ = true;
    }
}

void Engine::ChangeScene() {
    if (pendingAsync_) {
        ++asyncFrames_;
        // An asynchronous load takes a few frames to get ready.
        pendingAsync_->progress = std::min(0.9f, 0.3f * static_cast<float>(asyncFrames_));
        if (pendingAsync_->progress >= 0.9f && pendingAsync_->allowSceneActivation) {
            auto op = pendingAsync_;
            pendingAsync_.reset();
            std::string name = asyncScene_;
            LoadSceneNow(name);
            op->progress = 1;
            op->isDone = true;
            return;
        }
    }
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        LoadSceneNow(name);
    }
}

}  // namespace engine
