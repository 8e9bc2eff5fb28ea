/*
 * Decides which provider stands behind the two networks and makes it when first needed. First and
 * Second apply the same order on each call: an override, then the provider without adverts if that
 * is forced or stored, then the house adverts. A changed choice therefore takes effect at the next
 * call.
 */
#include "services/ad_providers.h"

#include <memory>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "services/house_ads.h"
#include "services/no_ads.h"

namespace ads {
namespace {
struct Providers {
    std::unique_ptr<HouseAds> house;
    std::unique_ptr<NoAds> none;
    // Kept apart from storedNone, so reading the settings again cannot undo a forced choice.
    bool forcedNone = false;
    bool storedNone = false;
    // The overrides are not owned: whoever sets them must keep them alive until they are replaced
    // or reset.
    FirstAdNetwork* firstOverride = nullptr;
    SecondAdNetwork* secondOverride = nullptr;
};
Providers& P() {
    // Built on first use, so it does not depend on the order in which other statics are set up.
    static Providers p;
    return p;
}
HouseAds& House() {
    if (!P().house) P().house = std::make_unique<HouseAds>();
    return *P().house;
}
NoAds& None() {
    if (!P().none) P().none = std::make_unique<NoAds>();
    return *P().none;
}
}  // namespace

const char* StateName(AdState state) {
    switch (state) {
        case AdState::Hidden:
            return "hidden";
        case AdState::Loading:
            return "loading";
        case AdState::Loaded:
            return "loaded";
        case AdState::Shown:
            return "shown";
        case AdState::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumeration.
    return "hidden";
}

void ChooseProviderFromSettings() {
    const std::string name = engine::Settings().GetString(KEY_AD_PROVIDER, kProviderHouse);
    if (name != kProviderHouse && name != kProviderNone)
        engine::Log::Write("adverts: unknown provider \"" + name + "\"; using the house adverts");
    // An unknown name counts as the house adverts, so only an exact match turns adverts off.
    P().storedNone = name == kProviderNone;
    // Only 1 has an effect; another value does not switch failing loads back off.
    if (engine::Settings().GetInt(KEY_AD_FAIL, 0) == 1) SetHouseLoadsFail(true);
}

void ForceNoAdverts(bool on) {
    P().forcedNone = on;
}

bool NoAdverts() {
    return P().forcedNone || P().storedNone;
}

// Overrides are not considered here, so the name may differ from what First returns.
std::string ProviderName() {
    return NoAdverts() ? kProviderNone : kProviderHouse;
}

// Each network can be overridden alone; null returns it to the normal choice.
void OverrideProviders(FirstAdNetwork* first, SecondAdNetwork* second) {
    P().firstOverride = first;
    P().secondOverride = second;
}

FirstAdNetwork& First() {
    if (P().firstOverride) return *P().firstOverride;
    if (NoAdverts()) return None();
    return House();
}

SecondAdNetwork& Second() {
    if (P().secondOverride) return *P().secondOverride;
    if (NoAdverts()) return None();
    return House();
}

// Destroys the owned providers, so references to them from First or Second must not be used
// afterwards.
void ResetProviders() {
    P().house.reset();
    P().none.reset();
    P().forcedNone = false;
    P().storedNone = false;
    P().firstOverride = nullptr;
    P().secondOverride = nullptr;
    ResetHouseAds();
}

}  // namespace ads
