// Writes a contact sheet of every picture in the art library to a PNG, for looking at the art.
// Usage: artsheet [out.png] [name-prefix]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "platform/png_file.h"

namespace {

constexpr int kSheetWidth = 1600;
constexpr int kGap = 8;
// Extra height added below each shelf when a new one starts; at 0 only kGap separates the shelves.
constexpr int kLabel = 0;

// A checkered backdrop shows transparency; the plain dark tone matches the board.
engine::Rgba Backdrop(int x, int y) {
    // Integer division makes squares of 8 by 8 pixels: (0, 0) gets the lighter 58, (8, 0) the
    // darker 44.
    bool check = ((x / 8) + (y / 8)) % 2 == 0;
    uint8_t v = check ? 58 : 44;
    return {v, v, static_cast<uint8_t>(v + 12), 255};
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "art-sheet.png";
    std::string prefix = argc > 2 ? argv[2] : "";
    std::vector<std::pair<std::string, engine::SpriteImage>> pics;
    // rfind with position 0 tests only the start of the name; an empty prefix matches every name.
    for (const std::string& name : art::AllNames())
        if (name.rfind(prefix, 0) == 0) pics.emplace_back(name, art::Draw(name));

    // Shelf packing, in the library's order.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, shelf = 0;
    for (auto& [name, pic] : pics) {
        int w = pic.image.width, h = pic.image.height;
        // A new shelf starts when the picture and its right gap no longer fit: at x = 1200 a width
        // of 400 needs 1608 of 1600 pixels.
        if (x + w + kGap > kSheetWidth) {
            x = kGap;
            y += shelf + kGap + kLabel;
            shelf = 0;
        }
        places.push_back({x, y});
        x += w + kGap;
        shelf = std::max(shelf, h);
    }
    // The last shelf has not been added to y yet. With no pictures the sheet is 8 + 0 + 8 = 16
    // pixels high.
    int height = y + shelf + kGap;

    engine::Image sheetImage(kSheetWidth, height);
    std::vector<engine::Rgba>& sheet = sheetImage.pixels;
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < kSheetWidth; ++xx)
            sheet[static_cast<size_t>(yy) * kSheetWidth + xx] = Backdrop(xx, yy);
    for (size_t i = 0; i < pics.size(); ++i) {
        const engine::Image& img = pics[i].second.image;
        for (int yy = 0; yy < img.height; ++yy) {
            for (int xx = 0; xx < img.width; ++xx) {
                const engine::Rgba s = img.At(xx, yy);
                engine::Rgba& d =
                    sheet[static_cast<size_t>(places[i].y + yy) * kSheetWidth + places[i].x + xx];
                // Blends by the picture's alpha: 200 at alpha 128 over 58 gives 129. The sheet's
                // own alpha stays at the backdrop's 255.
                float a = s.a / 255.0f;
                d.r = static_cast<uint8_t>(s.r * a + d.r * (1 - a));
                d.g = static_cast<uint8_t>(s.g * a + d.g * (1 - a));
                d.b = static_cast<uint8_t>(s.b * a + d.b * (1 - a));
            }
        }
    }

    std::string whyNot;
    if (!engine::SavePng(sheetImage, out, whyNot)) {
        std::fprintf(stderr, "artsheet: %s\n", whyNot.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu pictures, %dx%d)\n", out.c_str(), pics.size(), kSheetWidth, height);
    return 0;
}
