// Scene objects: copies of templates, weak references, deletion at the end of the frame,
// the collider point query, clip animation with events, and UI buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine_doubles.h"
#include "platform/animation.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "platform/skeleton.h"
#include "platform/ui.h"

using namespace engine;

namespace {

struct Counter : Script<Counter> {
    int awakes = 0, starts = 0, updates = 0, destroys = 0;
    std::vector<std::string> events;
    int* destroyedOut = nullptr;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void OnDestroy() override {
        ++destroys;
        if (destroyedOut) ++*destroyedOut;
    }
    void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
};

class Objects : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        TheEngine().RegisterScene("A", [](Scene&) {});
        TheEngine().RegisterScene("B", [](Scene&) {});
        TheEngine().LoadSceneNow("A");
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) TheEngine().Frame(1.0f / 60);
    }
};

TEST_F(Objects, ACopyOfATemplateWakesAtOnceStartsBeforeItsFirstUpdateAndKeepsItsChildren) {
    GameObject* t = TheEngine().scene().CreateTemplate("Thing");
    t->AddComponent<Counter>();
    t->CreateChild("Part")->localPosition = {0.5f, 0, 0};
    EXPECT_EQ(t->GetComponent<Counter>()->awakes, 0) << "templates never wake";
    GameObject* parent = TheEngine().scene().CreateRoot("Parent");
    parent->localPosition = {2, 3, 0};
    parent->localScale = {2, 2, 1};
    GameObject* copy = Instantiate(*t, parent);
    auto* c = copy->GetComponent<Counter>();
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->starts, 0);
    Step();
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 1);
    ASSERT_NE(copy->Find("Part"), nullptr);
    EXPECT_FLOAT_EQ(copy->Find("Part")->WorldPosition().x, 3.0f);
    EXPECT_EQ(t->GetComponent<Counter>()->updates, 0);
}

TEST_F(Objects, AWorldPositionSetUnderParentsIsReadBackWithItsDepth) {
    GameObject* outer = TheEngine().scene().CreateRoot("Outer");
    outer->localPosition = {1, -2, -0.5f};
    outer->localScale = {0.5f, 0.5f, 1};
    outer->localRotation = 90;
    GameObject* inner = outer->CreateChild("Inner");
    inner->localPosition = {2, 0, -0.25f};
    GameObject* o = inner->CreateChild("Thing");
    o->localPosition = {0, 0, 7};
    const Vector3 target{-3.5f, 4.25f, -2.2f};
    o->SetWorldPosition(target);
    const Vector3 got = o->WorldPosition();
    EXPECT_NEAR(got.x, target.x, 1e-5f);
    EXPECT_NEAR(got.y, target.y, 1e-5f);
    EXPECT_NEAR(got.z, target.z, 1e-5f);
    EXPECT_NEAR(o->localPosition.z, -2.2f + 0.75f, 1e-5f);
}

// A state animator's clip events reach the object's behaviours, once per pass of the loop,
// the event at the clip's very end included.
TEST_F(Objects, AnAnimatorRaisesItsClipEventsEveryLoopAndRewindsToItsStart) {
    GameObject* o = TheEngine().scene().CreateRoot("Glass");
    auto* c = o->AddComponent<Counter>();
    auto* animator = o->AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>();
    clip->Curve("", "localPosition.x", {{0, 0}, {0.5f, 1}});
    clip->Event(0.25f, "Middle");
    clip->Event(0.5f, "End");
    animator->clip = clip;
    Step(30);  // 0.5 s
    EXPECT_EQ(c->events, (std::vector<std::string>{"Middle", "End"}));
    Step(31);  // past the second end, whatever the rounding of sixty steps
    EXPECT_EQ(c->events, (std::vector<std::string>{"Middle", "End", "Middle", "End"}));
    Step(5);
    animator->Rewind();
    Step(1);
    EXPECT_NEAR(o->localPosition.x, 2.0f / 60, 1e-4f);
}

TEST_F(Objects, DestroyHappensAtTheEndOfTheFrameAndRefsThenReadNull) {
    GameObject* o = TheEngine().scene().CreateRoot("Gone");
    auto* c = o->AddComponent<Counter>();
    int destroyed = 0;
    c->destroyedOut = &destroyed;
    Ref<GameObject> ref = o;
    Ref<Counter> cref = c;
    Destroy(o, 0.5f);
    Step(29);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Objects, SwitchedOffObjectsAreNotUpdatedAndSceneChangesKeepOnlyPersistentOnes) {
    GameObject* a = TheEngine().scene().CreateRoot("Local");
    auto* ca = a->AddComponent<Counter>();
    GameObject* p = TheEngine().scene().CreateRoot("Keep");
    p->AddComponent<Counter>();
    TheEngine().DontDestroyOnLoad(p);
    Step();
    a->SetActive(false);
    Step(3);
    EXPECT_EQ(ca->updates, 1);
    Ref<GameObject> la = a, lp = p;
    TheEngine().LoadScene("B");
    Step();
    EXPECT_EQ(TheEngine().SceneName(), "B");
    EXPECT_FALSE(la);
    EXPECT_TRUE(lp);
}

// Behaviours switched off before their first frame wait for their Start however long it
// takes, and start on the first frame after they are back in the active tree, whichever way
// they come back: switched on, moved out from under the hidden parent, or moved by another
// behaviour's Start.
struct MovesOnStart : Script<MovesOnStart> {
    GameObject* move = nullptr;
    GameObject* to = nullptr;
    void Start() override { move->SetParent(to); }
};

TEST_F(Objects, WaitingStartsRunOnceTheirObjectIsBackInTheActiveTreeAfterLongWaits) {
    Scene& scene = TheEngine().scene();
    GameObject* hidden = scene.CreateRoot("Hidden");
    GameObject* shown = scene.CreateRoot("Shown");
    auto* switched = hidden->CreateChild("Switched")->AddComponent<Counter>();
    GameObject* movedObject = hidden->CreateChild("Moved");
    auto* moved = movedObject->AddComponent<Counter>();
    GameObject* movedLaterObject = hidden->CreateChild("MovedLater");
    auto* movedLater = movedLaterObject->AddComponent<Counter>();
    GameObject* rootedObject = hidden->CreateChild("Rooted");
    auto* rooted = rootedObject->AddComponent<Counter>();
    hidden->SetActive(false);
    Step(30);
    EXPECT_EQ(switched->starts + moved->starts + movedLater->starts + rooted->starts, 0)
        << "nothing starts while hidden";

    movedObject->SetParent(shown);
    Step();
    EXPECT_EQ(moved->starts, 1) << "moved into the active tree without being switched on";
    EXPECT_EQ(moved->updates, 1);
    EXPECT_EQ(switched->starts, 0);

    // A Start that moves a waiting object: the move is seen on the next frame.
    auto* mover = shown->AddComponent<MovesOnStart>();
    mover->move = movedLaterObject;
    mover->to = shown;
    Step();
    EXPECT_EQ(movedLater->starts, 0);
    Step();
    EXPECT_EQ(movedLater->starts, 1);

    Step(30);
    rootedObject->SetParent(nullptr);
    Step();
    EXPECT_EQ(rooted->starts, 1) << "a root of its own, switched on itself";
    EXPECT_EQ(switched->starts, 0);

    hidden->SetActive(true);
    Step(5);
    EXPECT_EQ(switched->starts, 1);
    EXPECT_EQ(moved->starts + movedLater->starts + rooted->starts, 3) << "each starts once";
}

TEST_F(Objects, PointQueryPrefersTheHigherPriorityOverlay) {
    GameObject* jewel = TheEngine().scene().CreateRoot("Jewel");
    jewel->AddComponent<BoxCollider2D>();
    GameObject* overlay = TheEngine().scene().CreateRoot("NoSelect");
    overlay->AddComponent<BoxCollider2D>()->size = {10, 10};
    overlay->GetComponent<BoxCollider2D>()->priority = 100;
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f})->gameObject(), overlay);
    overlay->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f})->gameObject(), jewel);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
    jewel->localScale = {4, 4, 1};  // colliders follow their object's transform
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 1.9f})->gameObject(), jewel);
}

TEST_F(Objects, ClipsMovePropertiesLinearlyAndSendTheirEventsOnce) {
    GameObject* o = TheEngine().scene().CreateRoot("Anim");
    auto* c = o->AddComponent<Counter>();
    auto* anim = o->AddComponent<Animation>();
    auto clip = AnimationClip::Linear("slide", "", "localPosition.x", 0, 1, 0.5f);
    clip->Event(0.25f, "Half");
    anim->AddClip(clip, "slide");
    ASSERT_TRUE(anim->Play("slide"));
    EXPECT_FALSE(anim->Play("nothing"));
    Step(15);
    EXPECT_NEAR(o->localPosition.x, 0.5f, 1e-4);
    EXPECT_EQ(c->events, std::vector<std::string>{"Half"});
    Step(30);
    EXPECT_FLOAT_EQ(o->localPosition.x, 1.0f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(c->events.size(), 1u);
}

// A clip that runs to an end (a deal, a pop-up coming in) tells the window to draw at the
// lively rate while it plays; a loop (breathing, a pulse) does not, however long it plays.
TEST_F(Objects, ClipsRunningToAnEndAreToldApartFromLoops) {
    GameObject* o = TheEngine().scene().CreateRoot("Anim");
    auto* anim = o->AddComponent<Animation>();
    auto once = AnimationClip::Linear("in", "", "localPosition.x", 0, 1, 0.5f);
    auto held = AnimationClip::Linear("hold", "", "localPosition.x", 0, 1, 0.5f);
    held->wrapMode = WrapMode::ClampForever;
    auto loop = AnimationClip::Linear("breathe", "", "localPosition.y", 0, 1, 0.5f);
    loop->wrapMode = WrapMode::Loop;
    anim->AddClip(once, "in");
    anim->AddClip(held, "hold");
    anim->AddClip(loop, "breathe");
    Step();
    EXPECT_FALSE(AnimationSystem::PlayedToAnEnd()) << "nothing plays";
    for (const char* name : {"in", "hold"}) {
        ASSERT_TRUE(anim->Play(name));
        Step(29);
        EXPECT_TRUE(AnimationSystem::PlayedToAnEnd()) << name << " still on its way";
        Step(3);
        EXPECT_FALSE(AnimationSystem::PlayedToAnEnd()) << name << " past its end";
    }
    ASSERT_TRUE(anim->Play("breathe"));
    Step(100);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FALSE(AnimationSystem::PlayedToAnEnd()) << "a loop";
    ASSERT_TRUE(anim->Play("in"));
    Step();
    EXPECT_TRUE(AnimationSystem::PlayedToAnEnd());
    anim->enabled = false;
    Step();
    EXPECT_FALSE(AnimationSystem::PlayedToAnEnd()) << "switched off";
}

// Ambient loops are posed on a grid of kAmbientPosesPerSecond poses a second, each at the
// middle of its time, so that every loop shows the very same poses; other loops move every
// frame. Both kinds of animation, a clip and a skeleton, with loops of 1.2 s and 1.6 s.
TEST_F(Objects, AmbientLoopsHoldEachPoseForItsShareOfASecondAndRepeatThemEveryLoop) {
    constexpr int kStepsPerPose = 60 / kAmbientPosesPerSecond;
    struct Case {
        const char* name;
        float loop;
        bool ambient;
        bool skeleton;
    };
    const Case cases[] = {{"wobble clip", 1.2f, true, false},
                          {"breathing skeleton", 1.6f, true, true},
                          {"plain clip", 1.2f, false, false},
                          {"plain skeleton", 1.6f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = TheEngine().scene().CreateRoot(c.name);
        auto posings = std::make_shared<int>(0);  // how often a skeleton posed its parts
        if (c.skeleton) {
            auto* skel = o->AddComponent<SkeletonAnimation>();
            skel->clips = {{"idle", c.loop, {}, c.ambient}};
            skel->pose = [posings](GameObject& g, const std::string&, float t) {
                g.localPosition.x = t;
                ++*posings;
            };
            ASSERT_TRUE(skel->SetAnimation(0, "idle", true));
        } else {
            auto* anim = o->AddComponent<Animation>();
            auto clip = AnimationClip::Linear("loop", "", "localPosition.x", 0, c.loop, c.loop);
            clip->wrapMode = WrapMode::Loop;
            clip->ambient = c.ambient;
            anim->AddClip(clip, "loop");
            ASSERT_TRUE(anim->Play("loop"));
        }
        const int loopSteps = static_cast<int>(std::lround(c.loop * 60));
        std::vector<float> posed;
        for (int i = 0; i < 3 * loopSteps; ++i) {
            Step();
            posed.push_back(o->localPosition.x);
        }
        if (!c.ambient) {
            for (int i = 1; i < loopSteps; ++i) ASSERT_NE(posed[i], posed[i - 1]) << "step " << i;
            continue;
        }
        // A held pose is not posed again: once when it starts, then once for each new pose.
        const uint64_t expectedPosings = 1 + 3 * loopSteps / kStepsPerPose;
        if (c.skeleton) {
            EXPECT_EQ(*posings, static_cast<int>(expectedPosings));
        } else {
            // A clip is also set to its very start when it is played.
            EXPECT_EQ(o->GetComponent<Animation>()->Samples(), 1 + expectedPosings);
        }
        // Step i is i + 1 frames into the loop: a new pose comes every kStepsPerPose frames.
        for (int i = 1; i < 3 * loopSteps; ++i)
            ASSERT_EQ(posed[i] != posed[i - 1], (i + 1) % kStepsPerPose == 0) << "step " << i;
        for (int i = 0; i < 3 * loopSteps; ++i) {
            const int frames = (i + 1) % loopSteps;
            const float middle = (frames / kStepsPerPose + 0.5f) / kAmbientPosesPerSecond;
            ASSERT_NEAR(posed[i], middle, 1e-4f) << "step " << i;
        }
        std::vector<float> poses(posed.begin(), posed.begin() + loopSteps);
        std::sort(poses.begin(), poses.end());
        poses.erase(std::unique(poses.begin(), poses.end()), poses.end());
        EXPECT_EQ(poses.size(), static_cast<size_t>(loopSteps / kStepsPerPose));
        // The third loop's poses are the first loop's to the bit.
        for (int i = 0; i < loopSteps; ++i) ASSERT_EQ(posed[2 * loopSteps + i], posed[i]) << "step " << i;
    }
}

// The animation step walks only animations that may play: one that plays no clip leaves its
// list at the next step and comes back when a clip starts, a copy of a playing one plays at
// once, and events still arrive in the order the animations were made, whatever order their
// clips were started in.
TEST_F(Objects, TheAnimationStepListsOnlyPlayingAnimationsAndKeepsTheirOrder) {
    auto clipWithEvent = [](const char* event) {
        auto clip = AnimationClip::Linear("go", "", "localPosition.x", 0, 1, 0.5f);
        clip->Event(0.1f, event);
        return clip;
    };
    std::vector<std::string> heard;
    struct Listener : Script<Listener> {
        std::vector<std::string>* heard = nullptr;
        void OnAnimationEvent(const std::string& name) override { heard->push_back(name); }
    };
    std::vector<Animation*> anims;
    for (const char* name : {"first", "second", "third"}) {
        GameObject* o = TheEngine().scene().CreateRoot(name);
        o->AddComponent<Listener>()->heard = &heard;
        auto* a = o->AddComponent<Animation>();
        a->AddClip(clipWithEvent(name), "go");
        anims.push_back(a);
    }
    Step();
    const size_t idle = Animated::Listed();
    // Started last to first: the events still come first to last.
    for (int i = 2; i >= 0; --i) ASSERT_TRUE(anims[i]->Play("go"));
    EXPECT_EQ(Animated::Listed(), idle + 3);
    Step(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_NEAR(anims[1]->gameObject()->localPosition.x, 6.0f / 60 / 0.5f, 1e-4);
    // Switched off while playing, it stays listed and goes on where it was once switched on.
    anims[1]->enabled = false;
    Step(3);
    EXPECT_EQ(Animated::Listed(), idle + 3);
    anims[1]->enabled = true;
    Step(3);
    EXPECT_NEAR(anims[1]->gameObject()->localPosition.x, 9.0f / 60 / 0.5f, 1e-4);
    // A copy of a playing object plays on from where the original was.
    GameObject* copy = Instantiate(*anims[0]->gameObject());
    Step(3);
    EXPECT_NEAR(copy->localPosition.x, 15.0f / 60 / 0.5f, 1e-4);
    EXPECT_NEAR(anims[0]->gameObject()->localPosition.x, 15.0f / 60 / 0.5f, 1e-4);
    // Ended or stopped, they leave the list; played again, they play.
    anims[2]->Stop();
    Step(30);
    EXPECT_FALSE(anims[0]->isPlaying());
    EXPECT_EQ(Animated::Listed(), idle);
    heard.clear();
    ASSERT_TRUE(anims[2]->Play("go"));
    Step(6);
    EXPECT_EQ(heard, std::vector<std::string>{"third"});
    EXPECT_NEAR(anims[2]->gameObject()->localPosition.x, 6.0f / 60 / 0.5f, 1e-4);
    // An animation deleted while listed is gone from the list with it.
    Destroy(anims[2]->gameObject());
    Step();
    EXPECT_EQ(Animated::Listed(), idle);
}

// The main camera is the first one found in the scene's objects, then the persistent ones,
// skipping those switched off; it follows every change that can change which one that is.
TEST_F(Objects, TheMainCameraFollowsCamerasMadeMovedSwitchedOffAndDeleted) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* world = TheEngine().scene().CreateRoot("World");
    EXPECT_EQ(Camera::main(), nullptr) << "an object without a camera";
    GameObject* second = TheEngine().scene().CreateRoot("Second");
    auto* late = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), late);
    // A camera on an object found earlier in the walk is main from when it is added.
    GameObject* rig = world->CreateChild("Rig");
    EXPECT_EQ(Camera::main(), late);
    auto* early = rig->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), early);
    rig->SetActive(false);
    EXPECT_EQ(Camera::main(), late) << "switched off";
    rig->SetActive(true);
    EXPECT_EQ(Camera::main(), early);
    world->SetActive(false);
    EXPECT_EQ(Camera::main(), late) << "a parent switched off";
    world->SetActive(true);
    rig->SetParent(second);
    EXPECT_EQ(Camera::main(), late) << "moved under the later camera's object, after it";
    // A copy of an object with a camera, put first, brings its own camera.
    GameObject* copy = Instantiate(*rig, world);
    Camera* copied = copy->GetComponent<Camera>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Camera::main(), copied);
    Destroy(copy);
    Step();
    EXPECT_EQ(Camera::main(), late) << "deleted";
    Destroy(second);
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
    // A new scene has its own.
    GameObject* kept = TheEngine().scene().CreateRoot("Kept");
    auto* persistent = kept->AddComponent<Camera>();
    TheEngine().DontDestroyOnLoad(kept);
    EXPECT_EQ(Camera::main(), persistent);
    TheEngine().LoadSceneNow("B");
    EXPECT_EQ(Camera::main(), persistent) << "the persistent camera stays";
    auto* own = TheEngine().scene().CreateRoot("Main Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), own) << "the scene's objects come first";
    ResetEngine();
    EXPECT_EQ(Camera::main(), nullptr) << "a fresh engine";
}

TEST_F(Objects, AButtonClicksWhenPressedAndReleasedOnItUnlessItsGroupBlocksTouches) {
    Screen::width = 480;
    Screen::height = 800;
    TheEngine().scene().CreateRoot("Main Camera")->AddComponent<Camera>();
    GameObject* canvas = TheEngine().scene().CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = canvas->CreateChild("Go");
    b->AddComponent<RectTransform>()->sizeDelta = {100, 50};
    b->AddComponent<UIImage>();
    int clicks = 0;
    b->AddComponent<Button>()->onClick = [&] { ++clicks; };
    auto tap = [&](Vector2 down, Vector2 up) {
        Input::Push({InputEvent::Type::PointerDown, down});
        Step();
        Input::Push({InputEvent::Type::PointerUp, up});
        Step();  // the button reads held for a frame before the release
        Step();
    };
    tap({240, 400}, {245, 405});
    EXPECT_EQ(clicks, 1);
    tap({240, 400}, {10, 10});  // released elsewhere: no click
    EXPECT_EQ(clicks, 1);
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    tap({240, 400}, {240, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(FindButton("Go"), b->GetComponent<Button>());
}

}  // namespace

namespace {

// Keeps every list it is asked to show.
class RecordingBackend final : public Backend {
  public:
    void PollEvents() override {}
    void Draw(DrawList&& list) override { shown.push_back(std::move(list)); }
    bool SaveScreenshot(const DrawList&, const std::string&) override { return false; }
    bool Headless() const override { return true; }
    AudioOut& Audio() override { return audio; }
    std::vector<DrawList> shown;
    enginetest::SilentAudio audio;
};

// The window steps a calm screen without drawing every step: a step left undrawn shows
// nothing, and what it changed shows on the next drawn step.
TEST_F(Objects, AnUndrawnStepShowsItsChangesOnTheNextDrawnOne) {
    Screen::width = 480;
    Screen::height = 800;
    RecordingBackend backend;
    TheEngine().SetBackend(&backend);
    TheEngine().scene().CreateRoot("Main Camera")->AddComponent<Camera>();
    GameObject* label = TheEngine().scene().CreateRoot("Label");
    label->AddComponent<TextMesh>()->text = "hello";
    TheEngine().Frame(1.0f / 60);
    ASSERT_EQ(backend.shown.size(), 1u);
    const float before = backend.shown[0].items.at(0).x;

    label->localPosition = {1, 0, 0};
    TheEngine().Frame(1.0f / 60, false);
    EXPECT_EQ(backend.shown.size(), 1u) << "an undrawn step draws nothing";
    EXPECT_FALSE(TheEngine().FrameWasDrawn());
    TheEngine().Frame(1.0f / 60);
    ASSERT_EQ(backend.shown.size(), 2u);
    EXPECT_GT(backend.shown[1].items.at(0).x, before);
    TheEngine().Frame(1.0f / 60);
    EXPECT_EQ(backend.shown.size(), 2u) << "nothing changed, nothing drawn";
    TheEngine().SetBackend(nullptr);
}

}  // namespace
