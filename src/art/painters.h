#pragma once
// The registry behind art::Draw: each painter file adds its named pictures to the list.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"

namespace art {

struct ArtEntry {
    std::string name;
    std::function<engine::SpriteImage()> draw;
};
using ArtList = std::vector<ArtEntry>;

void AddJewelArt(ArtList& list);       // jewel/*
void AddPowerArt(ArtList& list);       // power/*
void AddCellArt(ArtList& list);        // cell/*
void AddFrameArt(ArtList& list);       // border/*, corner/*
void AddEffectArt(ArtList& list);      // fx/*, ui/select
void AddInterfaceArt(ArtList& list);   // ui/*
void AddIconArt(ArtList& list);        // ui/icon_*
void AddMapArt(ArtList& list);         // map/*, bg/map
void AddBackgroundArt(ArtList& list);  // bg/*
void AddCharacterArt(ArtList& list);   // char/*

// Board pictures are drawn at this many pixels per world unit (one cell).
constexpr float kBoardPixelsPerUnit = 96.0f;

}  // namespace art
