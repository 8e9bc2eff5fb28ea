#include "rules/timer.h"

void Timer::Awake() { timer = this; }

void Timer::OnDestroy() {
    if (timer == this) timer = nullptr;
}
