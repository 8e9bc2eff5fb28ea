/*
 * Turns the clip event named DisableAnimator into switching the animator off, ignoring other
 * names.
 */
#include "presentation/glass.h"

void glass::DisableAnimator() {
    if (amin) amin->enabled = false;
}

void glass::OnAnimationEvent(const std::string& name) {
    if (name == "DisableAnimator") DisableAnimator();
}
