/*
 * Draws a picture number on each enable and shows that picture; a number past the list's end
 * leaves the image unchanged.
 */
#include "rules/cracked_glass.h"

#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui.h"

void CrackedGlass::OnEnable() {
    const int r = engine::Random::Range(0, 3);
    engine::Log::Write("rNumber" + std::to_string(r));
    shown = r;
    if (auto* img = gameObject()->GetComponent<engine::UIImage>())
        if (r < static_cast<int>(CrackedGlasses.size())) img->sprite = CrackedGlasses[r];
}
