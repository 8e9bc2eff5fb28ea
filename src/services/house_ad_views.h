#pragma once
// The house adverts on screen: canvases of their own above the game's, made from the
// interface pictures and texts.
#include <functional>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "services/ad_network.h"
#include "services/house_ads.h"

namespace ads {

// A banner or a native advert at its position; a touch on it calls `onTouch`. A native
// advert stands over the pause and end panels, so it carries a close control (`onClose`).
engine::Ref<engine::GameObject> BuildPlacard(const HouseCopy& copy, AdPosition position, engine::Vector2 size,
                                             bool native, std::function<void()> onTouch,
                                             std::function<void()> onClose);
// A full-screen interstitial whose close control ("AdClose") shows with SetCloseShown.
engine::Ref<engine::GameObject> BuildInterstitial(const HouseCopy& copy, std::function<void()> onClose);
// The page a touched banner opens: an interstitial with its close control shown at once.
engine::Ref<engine::GameObject> BuildPage(const HouseCopy& copy, std::function<void()> onClose);
void SetCloseShown(engine::GameObject* view, bool shown);
// The rewarded clip: jewels dancing, a bar and a countdown; the close control is always there.
engine::Ref<engine::GameObject> BuildRewardClip(std::function<void()> onClose);
// Poses the clip `t` seconds into its `length`.
void UpdateClip(engine::GameObject* view, float t, float length, bool finished);

}  // namespace ads
