#pragma once
// The game's sound effects, each rendered raw onto a stereo bus. The sound bank levels
// and fades them into clips.
#include "synth/stereo_buffer.h"

namespace synth {

Stereo ClickEffect();       // a soft tick for buttons and taps
Stereo JewelCrashEffect();  // crystalline burst when jewels are removed
Stereo LockCrashEffect();   // metal clank of a lock springing open
Stereo IceCrashEffect();    // crackle of ice splitting
Stereo WinEffect();         // rising fanfare
Stereo LoseEffect();        // sagging descending phrase
Stereo StarInEffect();      // magical shimmer as the star arrives
Stereo FireEffect();        // whoosh of a row or column blast
Stereo GunEffect();         // zap of a lightning bolt
Stereo BoomEffect();        // bomb explosion
Stereo GlassBreakEffect();  // the boss shattering the screen glass

// Frames for a given length in seconds.
int FramesFor(float seconds);

}  // namespace synth
