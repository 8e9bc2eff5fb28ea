/*
 * Plays the part of an advert network inside the game, without any outside service. Each unit is a
 * small state machine: Load sets a ready time, Tick turns it into Loaded or Failed, Show builds
 * the view, and touches on the view come back to the unit through weak pointers. HouseState ties
 * the units together with weak references to them, the event queue and the count of full-screen
 * covers. The ticker advances the units first and then runs the queued events. Whoever asks for a
 * unit must hold the returned pointer, since a dropped unit removes its view.
 */
#include "services/house_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "services/house_ad_views.h"

using engine::GameObject;
using engine::Ref;
using engine::Time;

namespace ads {
namespace {

class HouseUnit;

struct HouseState {
    // Weak, so this list never keeps an advert alive after its owner has let it go.
    std::vector<std::weak_ptr<HouseUnit>> units;
    std::vector<std::function<void()>> pending;
    bool failLoads = false;
    std::function<std::vector<HouseCopy>()> copy;
    std::function<void(bool)> fullScreenListener;
    Ref<HouseAdTicker> ticker;
    // Counts the covers now in force, as an opened page and a full-screen advert may overlap; the
    // clock stops with the first and resumes with the last.
    int covering = 0;
    float scaleBeforeCover = 1;
    int nextCopy = 0;
};

HouseState& S() {
    static HouseState s;
    return s;
}

// Events go out on the next tick, after the call that caused them has returned.
template <class F, class... Args>
void Post(const F& handler, Args... args) {
    if (!handler) return;
    // The handler and its arguments are copied, so a queued event still runs as it was even if the
    // unit's events are replaced or cleared before the tick.
    F copy = handler;
    S().pending.push_back([copy, args...] { copy(args...); });
}

void EnsureTicker() {
    if (S().ticker) return;
    GameObject* root = engine::TheEngine().persistent().CreateRoot("HouseAds");
    S().ticker = root->AddComponent<HouseAdTicker>();
}

std::vector<HouseCopy> DefaultCopy() {
    return {{"Classic mode", "No map, no stars: how far can you go before the clock wins?", "jewel/3"},
            {"The next level waits", "New boards, locks and ice: open the map and play on.", "ui/star_gold"},
            {"Play with friends", "Share Tormalin from the home screen or after a win.", "jewel/1"}};
}

HouseCopy NextCopy() {
    std::vector<HouseCopy> all = S().copy ? S().copy() : DefaultCopy();
    // A source that returns nothing falls back to the built-in adverts, as the remainder below
    // needs a size above zero. With three adverts, counter 4 picks entry 1.
    if (all.empty()) all = DefaultCopy();
    return all[static_cast<size_t>(S().nextCopy++) % all.size()];
}

// Game time stands still under a full-screen advert, as the game does on a phone while the
// advert's own screen is in front.
void Cover(bool on) {
    HouseState& s = S();
    if (on) {
        // Only the first cover saves the time scale; a second would save the zero already set.
        // From scale 1, two covers and one release leave it at 0, and the second release brings
        // back 1.
        if (s.covering++ == 0) {
            s.scaleBeforeCover = Time::timeScale;
            Time::timeScale = 0;
        }
    } else if (s.covering > 0 && --s.covering == 0) {
        // If other code has set a scale of its own meanwhile, that one is kept.
        if (Time::timeScale == 0) Time::timeScale = s.scaleBeforeCover;
    }
    if (s.fullScreenListener) s.fullScreenListener(s.covering > 0);
}

// One advert of any format. It must be owned by a shared pointer, because the view's callbacks
// reach it through weak_from_this and do nothing once it has gone.
class HouseUnit final : public AdUnit, public std::enable_shared_from_this<HouseUnit> {
  public:
    HouseUnit(AdFormat format, std::string id, AdPosition position, engine::Vector2 size)
        : format_(format), id_(std::move(id)), position_(position), size_(size) {}
    ~HouseUnit() override { RemoveView(); }

    void Load(const AdRequest&) override {
        RemoveView();
        state_ = AdState::Loading;
        // Unscaled time lets a load finish while the game is paused or covered.
        readyAt_ = Time::unscaledTime + kHouseLoadSeconds;
        EnsureTicker();
    }

    void Show() override {
        // Cleared before the state is tested, so calling Show on a native advert that is still
        // loading makes it appear when the load completes.
        hidden_ = false;
        if (state_ != AdState::Loaded) return;
        if (FullScreen()) {
            copy_ = NextCopy();
            shownAt_ = Time::unscaledTime;
            finished_ = false;
            state_ = AdState::Shown;
            BuildView();
            Cover(true);
            Post(events.opened);
            if (format_ == AdFormat::RewardedVideo) Post(events.started);
            return;
        }
        state_ = AdState::Shown;
        BuildView();
        Post(events.impression);
    }

    void Hide() override {
        // Remembered even when nothing is on screen, so a native advert hidden during its load
        // stays hidden. A full-screen advert on show is not affected.
        hidden_ = true;
        if (state_ == AdState::Shown && !FullScreen()) {
            RemoveView();
            // Back to Loaded, so Show can bring the placement back without a new load.
            state_ = AdState::Loaded;
        }
    }

    void Destroy() override {
        events = {};
        // Tested before the state changes, or the clock would stay stopped. The cover of an opened
        // page is released by RemoveView instead.
        if (state_ == AdState::Shown && FullScreen()) Cover(false);
        RemoveView();
        state_ = AdState::Hidden;
    }

    [[nodiscard]] bool IsLoaded() const override { return state_ == AdState::Loaded; }
    [[nodiscard]] const std::string& UnitId() const { return id_; }
    [[nodiscard]] AdState State() const override { return state_; }

    // Advances the unit once a frame: it finishes a load that is due, or else runs the close delay
    // and the clip of an advert on show.
    void Tick(double now) {
        if (state_ == AdState::Loading && now >= readyAt_) {
            if (S().failLoads) {
                state_ = AdState::Failed;
                Post(events.failed, std::string("No fill: house adverts are set to fail"));
                return;
            }
            state_ = AdState::Loaded;
            Post(events.loaded);
            // A banner appears as soon as it loads, a native advert unless it was hidden;
            // full-screen formats wait for Show.
            const bool showsItself = format_ == AdFormat::Banner || (format_ == AdFormat::Native && !hidden_);
            if (showsItself) Show();
            return;
        }
        if (state_ != AdState::Shown) return;
        const double shown = now - shownAt_;
        if (format_ == AdFormat::Interstitial || pageOpen_) {
            SetCloseShown(view_.get(), shown >= kHouseCloseDelay || pageOpen_);
        } else if (format_ == AdFormat::RewardedVideo) {
            // Finishing comes before the pose, so the same frame already shows the reward text.
            if (!finished_ && shown >= kHouseClipSeconds) Finish();
            UpdateClip(view_.get(), static_cast<float>(shown), kHouseClipSeconds, finished_);
        }
    }

    bool FullScreenShown() const { return state_ == AdState::Shown && (FullScreen() || pageOpen_); }
    bool ClipPlaying() const {
        return format_ == AdFormat::RewardedVideo && state_ == AdState::Shown && !finished_;
    }

    void Finish() {
        // The guard allows one reward per showing, whether the clip ran to its end or
        // FinishRewardedClip cut it short.
        if (!ClipPlaying()) return;
        finished_ = true;
        Post(events.rewarded, kHouseRewardAmount, std::string("seconds"));
        UpdateClip(view_.get(), kHouseClipSeconds, kHouseClipSeconds, true);
    }

    // The close control of a full-screen advert, or of a banner's opened page.
    void Close() {
        // A page closes alone and its banner stays Shown beneath it. A closed full-screen advert
        // becomes Hidden and needs a new Load before it can show again.
        if (pageOpen_) {
            pageOpen_ = false;
            RemovePage();
            Cover(false);
            Post(events.closed);
            return;
        }
        if (!FullScreenShown()) return;
        RemoveView();
        state_ = AdState::Hidden;
        Cover(false);
        Post(events.closed);
    }

    // The native advert's own close control: hidden, and the player is told it closed.
    void Dismiss() {
        if (state_ != AdState::Shown || FullScreen()) return;
        Hide();
        Post(events.closed);
    }

    // A touch on a banner or native advert opens its page over the game.
    void Open() {
        // A second touch while the page is open is ignored, so the cover count rises only once per
        // page.
        if (state_ != AdState::Shown || FullScreen() || pageOpen_) return;
        pageOpen_ = true;
        Post(events.clicked);
        Post(events.opened);
        // The page repeats the copy already on the banner, so the player sees the advert that was
        // touched.
        page_ = BuildPage(copy_, Closer());
        Cover(true);
    }

  private:
    [[nodiscard]] bool FullScreen() const {
        return format_ == AdFormat::Interstitial || format_ == AdFormat::RewardedVideo;
    }

    std::function<void()> Closer() {
        // A strong pointer here would let the button on the view keep its own unit alive.
        std::weak_ptr<HouseUnit> self = weak_from_this();
        return [self] {
            if (auto u = self.lock()) u->Close();
        };
    }

    void BuildView() {
        RemoveView();
        std::weak_ptr<HouseUnit> self = weak_from_this();
        // A banner or native advert takes the next copy each time its view is built, so hiding and
        // showing it changes the advert. Full-screen formats have already chosen theirs in Show.
        if (!FullScreen()) copy_ = NextCopy();
        switch (format_) {
            case AdFormat::Banner:
            case AdFormat::Native:
                view_ = BuildPlacard(
                    copy_, position_, size_, format_ == AdFormat::Native,
                    [self] {
                        if (auto u = self.lock()) u->Open();
                    },
                    [self] {
                        if (auto u = self.lock()) u->Dismiss();
                    });
                break;
            case AdFormat::Interstitial:
                view_ = BuildInterstitial(copy_, Closer());
                break;
            case AdFormat::RewardedVideo:
                view_ = BuildRewardClip(Closer());
                // Posed at once, since the jewels would otherwise lie in a heap until the next
                // tick.
                UpdateClip(view_.get(), 0, kHouseClipSeconds, false);
                break;
        }
    }

    void RemoveView() {
        if (GameObject* v = view_.get()) engine::Destroy(v);
        view_ = nullptr;
        // Removing a banner also takes down its open page and releases that page's cover, without
        // which game time would stay stopped.
        if (pageOpen_) {
            pageOpen_ = false;
            RemovePage();
            Cover(false);
        }
    }
    void RemovePage() {
        if (GameObject* p = page_.get()) engine::Destroy(p);
        page_ = nullptr;
    }

    AdFormat format_;
    std::string id_;
    AdPosition position_;
    engine::Vector2 size_;
    AdState state_ = AdState::Hidden;
    bool hidden_ = false;
    bool finished_ = false;
    bool pageOpen_ = false;
    double readyAt_ = 0, shownAt_ = 0;
    HouseCopy copy_;
    Ref<GameObject> view_, page_;
};

std::shared_ptr<HouseUnit> Make(AdFormat format, const std::string& id, AdPosition position,
                                engine::Vector2 size) {
    auto unit = std::make_shared<HouseUnit>(format, id, position, size);
    S().units.push_back(unit);
    return unit;
}

template <class F>
void ForEachUnit(F f) {
    auto& units = S().units;
    units.erase(std::remove_if(units.begin(), units.end(), [](auto& w) { return w.expired(); }), units.end());
    // The units are held by strong pointers in a separate list, so a call may create or release
    // units without upsetting the loop.
    std::vector<std::shared_ptr<HouseUnit>> live;
    for (auto& w : units)
        if (auto u = w.lock()) live.push_back(u);
    for (auto& u : live) f(*u);
}

}  // namespace

void HouseAdTicker::Update() {
    ForEachUnit([](HouseUnit& u) { u.Tick(Time::unscaledTime); });
    std::vector<std::function<void()>> now;
    // Swapping the queue out first means that events posted by a handler wait for the next tick
    // and cannot disturb this loop.
    now.swap(S().pending);
    for (auto& f : now) f();
}

void SetHouseCopy(std::function<std::vector<HouseCopy>()> source) {
    S().copy = std::move(source);
}

AdUnitPtr HouseAds::MakeBanner(const std::string& unitId, AdPosition position) {
    return Make(AdFormat::Banner, unitId, position, {320, 50});
}
AdUnitPtr HouseAds::MakeInterstitial(const std::string& unitId) {
    return Make(AdFormat::Interstitial, unitId, AdPosition::Centre, {0, 0});
}
AdUnitPtr HouseAds::RewardedVideo() {
    // One rewarded unit is made and handed out each time, so its callers share its state and its
    // event handlers.
    if (!rewarded_) rewarded_ = Make(AdFormat::RewardedVideo, "rewarded", AdPosition::Centre, {0, 0});
    return rewarded_;
}
AdUnitPtr HouseAds::MakeNative(const std::string& unitId, int width, int height, AdPosition position) {
    return Make(AdFormat::Native, unitId, position, {static_cast<float>(width), static_cast<float>(height)});
}
// The second network's banner takes its height from the caller; its Offset position ends up on the
// bottom edge.
AdUnitPtr HouseAds::MakeBanner(const std::string& placementId, int height) {
    return Make(AdFormat::Banner, placementId, AdPosition::Offset, {480, static_cast<float>(height)});
}
float HouseAds::ScreenHeightOffset(int height) const {
    return static_cast<float>(height);
}
void HouseAds::AddTestDevice(const std::string& deviceId) {
    engine::Log::Write("house adverts: test device " + deviceId);
}

void SetHouseLoadsFail(bool fail) {
    S().failLoads = fail;
}
bool HouseLoadsFail() {
    return S().failLoads;
}

// Ends the first playing clip in order of creation, reward included, but leaves its view open;
// false means that none was playing.
bool FinishRewardedClip() {
    bool done = false;
    ForEachUnit([&](HouseUnit& u) {
        if (!done && u.ClipPlaying()) {
            u.Finish();
            done = true;
        }
    });
    return done;
}

// Closes one advert or page per call, the earliest made first, so overlapping ones need repeated
// calls.
bool CloseShownAdvert() {
    bool done = false;
    ForEachUnit([&](HouseUnit& u) {
        if (!done && u.FullScreenShown()) {
            u.Close();
            done = true;
        }
    });
    return done;
}

bool FullScreenShowing() {
    return S().covering > 0;
}

void SetFullScreenListener(std::function<void(bool)> listener) {
    S().fullScreenListener = std::move(listener);
}

void ResetHouseAds() {
    HouseState& s = S();
    s.pending.clear();
    // This only empties the list: units still held elsewhere live on but are no longer ticked. The
    // copy source, the listener and the ticker are kept.
    s.units.clear();
    s.covering = 0;
    s.nextCopy = 0;
    s.failLoads = false;
}

}  // namespace ads
