/*
 * Empty definitions that satisfy the linker: each one takes an art list and leaves it unchanged.
 */
#include "presentation/art/painters.h"
namespace art {
void AddPowerArt(ArtList&) {}
void AddCellArt(ArtList&) {}
void AddFrameArt(ArtList&) {}
void AddEffectArt(ArtList&) {}
void AddInterfaceArt(ArtList&) {}
void AddIconArt(ArtList&) {}
void AddMapArt(ArtList&) {}
void AddBackgroundArt(ArtList&) {}
}
