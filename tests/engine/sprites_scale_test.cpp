// Named sprites follow the screen's scale: a sketch until first drawn, then painted at the
// scale in use, repainted (at once or on the worker, the old picture drawn meanwhile) when it
// changes, the same world size at every scale, let go when nothing holds them, and back to
// their sketches while large and off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/input.h"
#include "platform/sprite.h"

using namespace engine;

namespace {

class SpriteScale : public ::testing::Test {
  protected:
    void SetUp() override {
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = 480;
        Screen::height = 800;
        Sprites::Clear();
        Sprites::SetProvider([this](const std::string& name, float scale) {
            // 8 x 4 units at 10 px a unit ("big...": 100 px a unit), scaled; every call is
            // written down (the repaint workers call it from two threads at once).
            {
                std::lock_guard<std::mutex> lock(callsMutex_);
                calls_.emplace_back(name, scale);
            }
            const float ppu = name.rfind("big", 0) == 0 ? 100.0f : 10.0f;
            SpriteImage p;
            p.image = Image(static_cast<int>(8 * ppu * scale), static_cast<int>(4 * ppu * scale));
            p.pixelsPerUnit = ppu * scale;
            p.scale = scale;
            p.pivotY = 0.25f;
            return p;
        });
    }
    void TearDown() override {
        Sprites::SetBackgroundRepaint(false);
        Sprites::SetPaintAhead(nullptr);
        Sprites::SetPaintAheadOrder(nullptr);
        Sprites::Clear();
        Sprites::SetProvider(nullptr);
        Screen::width = savedW_;
        Screen::height = savedH_;
    }
    // Waits (boundedly) for the worker's pictures and puts them on their sprites.
    static size_t TakeWhenDone(size_t expected) {
        size_t taken = 0;
        for (int i = 0; i < 2000 && taken < expected; ++i) {
            taken += Sprites::TakeFinished();
            if (taken < expected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return taken;
    }
    std::mutex callsMutex_;
    std::vector<std::pair<std::string, float>> calls_;
    int savedW_ = 0, savedH_ = 0;
};

TEST(SpriteScaleSteps, QuarterStepsFromOneToFour) {
    struct Case {
        float pixelsPerUnit, scale;
    };
    for (const Case& c : {Case{0.5f, 1}, Case{1, 1}, Case{1.1f, 1}, Case{1.13f, 1.25f}, Case{2.25f, 2.25f},
                          Case{2.7f, 2.75f}, Case{3.9f, 4}, Case{9, 4}, Case{-3, 1}, Case{std::nanf(""), 1}})
        EXPECT_FLOAT_EQ(Sprites::ScaleFor(c.pixelsPerUnit), c.scale) << c.pixelsPerUnit;
}

TEST_F(SpriteScale, ASketchUntilFirstDrawnThenPaintedAtTheScreensScale) {
    Screen::width = 1080;
    Screen::height = 2340;  // the layout fits 2.25 times; no painter has said otherwise
    SpritePtr s = Sprites::Get("a");
    EXPECT_FLOAT_EQ(s->picture.scale, Sprites::kSketchScale);
    EXPECT_FLOAT_EQ(s->WidthUnits(), 8.0f);
    EXPECT_FLOAT_EQ(s->picture.pivotY, 0.25f);
    EXPECT_EQ(Sprites::Get("a"), s);
    const uint64_t sketch = s->id;
    Sprites::Refresh(*s);
    EXPECT_FLOAT_EQ(s->picture.scale, 2.25f);
    EXPECT_EQ(s->picture.image.width, 180);
    EXPECT_FLOAT_EQ(s->WidthUnits(), 8.0f);
    EXPECT_NE(s->id, sketch);
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(SpriteScale, ANewScaleRepaintsWhatIsDrawnWithANewIdAndTheSameSize) {
    SpritePtr drawn = Sprites::Get("drawn"), other = Sprites::Get("other");
    Sprites::UseScale(1.0f);
    Sprites::Refresh(*drawn);
    const uint64_t before = drawn->id;
    Sprites::Refresh(*drawn);  // the scale did not change: nothing to do
    EXPECT_EQ(drawn->id, before);
    Sprites::UseScale(2.0f);
    Sprites::Refresh(*drawn);
    EXPECT_NE(drawn->id, before);
    EXPECT_FLOAT_EQ(drawn->picture.scale, 2.0f);
    EXPECT_EQ(drawn->picture.image.width, 160);
    EXPECT_FLOAT_EQ(drawn->WidthUnits(), 8.0f);
    EXPECT_FLOAT_EQ(drawn->HeightUnits(), 4.0f);
    EXPECT_FLOAT_EQ(drawn->picture.pivotY, 0.25f);
    EXPECT_FLOAT_EQ(other->picture.scale, Sprites::kSketchScale);  // never drawn, never painted
    // A sprite made at run time is never repainted.
    SpriteImage own;
    own.image = Image(2, 2);
    SpritePtr made = Sprites::Make("drawn", own);
    Sprites::Refresh(*made);
    EXPECT_EQ(made->picture.image.width, 2);
}

TEST_F(SpriteScale, InTheBackgroundTheOldPictureStaysUntilTheNewOneIsTaken) {
    SpritePtr s = Sprites::Get("small");
    Sprites::UseScale(1.0f);
    Sprites::SetBackgroundRepaint(true);
    Sprites::Refresh(*s);  // a small first picture is painted at once
    EXPECT_FLOAT_EQ(s->picture.scale, 1.0f);
    Sprites::UseScale(3.0f);
    const uint64_t before = s->id;
    Sprites::Refresh(*s);
    Sprites::Refresh(*s);  // asked once only
    EXPECT_TRUE(Sprites::Repainting());
    EXPECT_FLOAT_EQ(s->picture.scale, 1.0f);
    EXPECT_EQ(s->id, before);
    ASSERT_EQ(TakeWhenDone(1), 1u);
    EXPECT_FALSE(Sprites::Repainting());
    EXPECT_FLOAT_EQ(s->picture.scale, 3.0f);
    EXPECT_NE(s->id, before);
    EXPECT_FLOAT_EQ(s->WidthUnits(), 8.0f);
    EXPECT_EQ(calls_.size(), 3u);
}

TEST_F(SpriteScale, ALargeFirstPictureShowsItsSketchUntilPaintedExceptAtASceneStart) {
    Sprites::UseScale(1.0f);
    Sprites::SetBackgroundRepaint(true);
    SpritePtr later = Sprites::Get("big later"), starting = Sprites::Get("big at the start");
    Sprites::Refresh(*later);
    EXPECT_FLOAT_EQ(later->picture.scale, Sprites::kSketchScale);
    Sprites::PaintAtOnce(true);
    Sprites::Refresh(*starting);
    Sprites::PaintAtOnce(false);
    EXPECT_FLOAT_EQ(starting->picture.scale, 1.0f);
    ASSERT_EQ(TakeWhenDone(1), 1u);
    EXPECT_FLOAT_EQ(later->picture.scale, 1.0f);
    EXPECT_EQ(later->picture.image.width, 800);
}

TEST_F(SpriteScale, TheWorkersPicturesGoOnAllTogether) {
    SpritePtr a = Sprites::Get("a"), b = Sprites::Get("b");
    Sprites::UseScale(1.0f);
    Sprites::Refresh(*a);
    Sprites::Refresh(*b);
    Sprites::SetBackgroundRepaint(true);
    Sprites::UseScale(2.0f);
    Sprites::Refresh(*a);
    Sprites::Refresh(*b);
    size_t taken = 0;
    for (int i = 0; i < 2000 && taken == 0; ++i) {
        taken = Sprites::TakeFinished();
        if (taken == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(taken, 2u);
    EXPECT_FLOAT_EQ(a->picture.scale, 2.0f);
    EXPECT_FLOAT_EQ(b->picture.scale, 2.0f);
}

TEST_F(SpriteScale, StoppingTheWorkerLeavesNothingWaiting) {
    SpritePtr s = Sprites::Get("s");
    Sprites::UseScale(1.0f);
    Sprites::Refresh(*s);
    Sprites::SetBackgroundRepaint(true);
    Sprites::UseScale(2.0f);
    Sprites::Refresh(*s);
    Sprites::SetBackgroundRepaint(false);
    EXPECT_FALSE(Sprites::Repainting());
    Sprites::Refresh(*s);
    EXPECT_FLOAT_EQ(s->picture.scale, 2.0f);
}

TEST_F(SpriteScale, APictureForAScaleLeftBehindIsNotPutOn) {
    SpritePtr s = Sprites::Get("bg");
    Sprites::UseScale(1.0f);
    Sprites::Refresh(*s);
    Sprites::SetBackgroundRepaint(true);
    Sprites::UseScale(3.0f);
    Sprites::Refresh(*s);
    Sprites::UseScale(1.0f);  // back before the worker is done
    EXPECT_FALSE(Sprites::Repainting());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Sprites::TakeFinished();
    EXPECT_FLOAT_EQ(s->picture.scale, 1.0f);
}

TEST_F(SpriteScale, ResizedPicturesKeepTheirWorldSizeAndAreRepaintedToo) {
    SpritePtr s = Sprites::GetResized("button", 2.0f, 0.7f);
    EXPECT_FLOAT_EQ(s->WidthUnits(), 2.0f);
    EXPECT_FLOAT_EQ(s->picture.pivotY, 0.7f);
    EXPECT_EQ(Sprites::GetResized("button", 2.0f, 0.7f), s);
    EXPECT_NE(Sprites::GetResized("button", 1.0f, 0.7f), s);
    Sprites::UseScale(2.5f);
    Sprites::Refresh(*s);
    EXPECT_FLOAT_EQ(s->picture.scale, 2.5f);
    EXPECT_EQ(s->picture.image.width, 200);
    EXPECT_FLOAT_EQ(s->WidthUnits(), 2.0f);
    EXPECT_FLOAT_EQ(s->picture.pivotY, 0.7f);
    EXPECT_EQ(calls_.back().first, "button");
}

TEST_F(SpriteScale, ReleasingLetsGoOfWhatNothingHolds) {
    SpritePtr kept = Sprites::Get("kept");
    (void)Sprites::Get("dropped");
    EXPECT_EQ(Sprites::ReleaseUnused(), 20u * 10u * sizeof(Rgba));  // its sketch
    EXPECT_EQ(Sprites::Get("kept"), kept);
    calls_.clear();
    (void)Sprites::Get("dropped");  // painted again when asked for again
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(SpriteScale, LargePicturesOffTheScreenRestAsSketchesAndComeBackWholeAtOnce) {
    Sprites::UseScale(1.0f);
    SpritePtr hidden = Sprites::Get("big hidden"), shown = Sprites::Get("big shown"),
              small = Sprites::Get("a");
    for (const SpritePtr& s : {hidden, shown, small}) Sprites::Refresh(*s);
    Sprites::SetBackgroundRepaint(true);
    const std::vector<const Sprite*> onScreen = {shown.get()};
    const uint64_t changes = Sprites::PicturesChanged(), id = hidden->id;
    EXPECT_EQ(Sprites::RestUnshown(onScreen), 0u) << "off the screen once: it may be back at once";
    EXPECT_FLOAT_EQ(hidden->picture.scale, 1.0f);
    EXPECT_EQ(Sprites::RestUnshown(onScreen), 800u * 400u * sizeof(Rgba));
    EXPECT_FLOAT_EQ(hidden->picture.scale, Sprites::kSketchScale);
    EXPECT_NE(hidden->id, id) << "caches keyed by the id drop its forms";
    EXPECT_GT(Sprites::PicturesChanged(), changes);
    EXPECT_FLOAT_EQ(hidden->WidthUnits(), 8.0f) << "its world size stays";
    EXPECT_FLOAT_EQ(shown->picture.scale, 1.0f) << "on the screen";
    EXPECT_FLOAT_EQ(small->picture.scale, 1.0f) << "too small to be worth it";
    EXPECT_EQ(Sprites::RestUnshown(onScreen), 0u) << "a sketch has nothing more to give";
    // Shown again, it is painted whole at once even where large first pictures go to the
    // worker, so it never shows as a sketch.
    Sprites::Refresh(*hidden);
    EXPECT_FLOAT_EQ(hidden->picture.scale, 1.0f);
    EXPECT_EQ(hidden->picture.image.width, 800);
}

TEST_F(SpriteScale, OnlyAPictureOffTheScreenAtTwoLooksInARowRests) {
    Sprites::UseScale(1.0f);
    SpritePtr s = Sprites::Get("big blinking");
    Sprites::Refresh(*s);
    const std::vector<const Sprite*> none, it = {s.get()};
    for (const auto* look : {&none, &it, &none, &it, &none}) EXPECT_EQ(Sprites::RestUnshown(*look), 0u);
    EXPECT_FLOAT_EQ(s->picture.scale, 1.0f);
    EXPECT_GT(Sprites::RestUnshown(none), 0u);
}

// Held sketches are asked for after what is wanted now, in the game's order (its ranks, then
// the names), whatever order the cache keeps them in; those left out, let go of or too large
// are not asked for.
TEST_F(SpriteScale, PicturesPaintedAheadAreQueuedInTheGamesOrderAfterThoseWantedNow) {
    // The workers stop at pictures named "hold..." until the test lets them go. What they share
    // with the test is owned by the provider too: the workers keep their copy of it until
    // they are stopped, after this body has ended.
    struct Shared {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::vector<std::string> taken;  // the pictures the workers began, in order, holds aside
    };
    const auto shared = std::make_shared<Shared>();
    Sprites::SetProvider([shared](const std::string& name, float scale) {
        if (name.rfind("hold", 0) == 0 && scale != Sprites::kSketchScale) {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->opened.wait(lock, [&] { return shared->open; });
        } else if (scale != Sprites::kSketchScale) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->taken.push_back(name);
        }
        SpriteImage p;
        const int side = name.rfind("big", 0) == 0 ? 600 : 40;
        p.image = Image(static_cast<int>(side * scale), static_cast<int>(side * scale));
        p.pixelsPerUnit = 10 * scale;
        p.scale = scale;
        return p;
    });
    struct Opener {
        std::shared_ptr<Shared> shared;
        ~Opener() {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->open = true;
            shared->opened.notify_all();
        }
    } opener{shared};
    Sprites::UseScale(2.0f);
    Sprites::SetBackgroundRepaint(true);
    Sprites::SetPaintAhead([](const std::string& name) { return name.rfind("char/", 0) != 0; });
    Sprites::SetPaintAheadOrder([](const std::string& name) {
        return name.rfind("jewel/", 0) == 0 ? 0 : name.rfind("fx/", 0) == 0 ? 1 : 2;
    });
    std::vector<SpritePtr> held;
    for (const char* name : {"ui/panel", "fx/spark", "jewel/3", "char/boss", "fx/blast", "jewel/0",
                             "big backdrop", "mark", "jewel/1"})
        held.push_back(Sprites::Get(name));
    (void)Sprites::Get("jewel/9");  // held by nothing but the cache
    SpritePtr first = Sprites::Get("hold first"), second = Sprites::Get("hold second");
    ASSERT_TRUE(Sprites::Request(*first));
    ASSERT_TRUE(Sprites::Request(*second));
    Sprites::RequestHeldSketches();
    std::vector<std::string> queued = Sprites::Queued();
    // The workers may have taken the first pictures off the queue already.
    queued.erase(std::remove_if(queued.begin(), queued.end(),
                                [](const std::string& n) { return n.rfind("hold", 0) == 0; }),
                 queued.end());
    const std::vector<std::string> expected = {"jewel/0",  "jewel/1", "jewel/3", "fx/blast",
                                               "fx/spark", "mark",    "ui/panel"};
    EXPECT_EQ(queued, expected);
    // Wanted now, a picture queued ahead goes before the others. A worker that had not yet
    // taken its held picture may take it at once: the order is what the workers began, then
    // the queue.
    ASSERT_TRUE(Sprites::Request(*held[0]));
    queued = Sprites::Queued();
    std::vector<std::string> order;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        order = shared->taken;
    }
    order.insert(order.end(), queued.begin(), queued.end());
    const auto panel = std::find(order.begin(), order.end(), "ui/panel");
    const auto jewel = std::find(order.begin(), order.end(), "jewel/0");
    ASSERT_NE(panel, order.end());
    ASSERT_NE(jewel, order.end());
    EXPECT_LT(panel, jewel);
}

}  // namespace
