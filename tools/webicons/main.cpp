// Draws the web page's icons (the home-screen and install icons of the manifest) with the
// game's own art: the title emblem on the night-purple of the game's panels.
// Usage: webicons OUT_DIR   writes icon-192.png, icon-512.png and icon-maskable-512.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "art/art_library.h"
#include "platform/image.h"

namespace {

// Bilinear sample of `img` at (x, y) in its own pixels, edges clamped.
engine::Rgba Sample(const engine::Image& img, float x, float y) {
    x = std::clamp(x - 0.5f, 0.0f, img.width - 1.0f);
    y = std::clamp(y - 0.5f, 0.0f, img.height - 1.0f);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
    const float fx = x - x0, fy = y - y0;
    auto mix = [&](auto get) {
        const float top = get(img.At(x0, y0)) * (1 - fx) + get(img.At(x1, y0)) * fx;
        const float bottom = get(img.At(x0, y1)) * (1 - fx) + get(img.At(x1, y1)) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    // Colours are mixed premultiplied so that clear pixels do not darken the edges.
    const float a = mix([](const engine::Rgba& p) { return p.a / 255.0f; });
    if (a <= 0) return {0, 0, 0, 0};
    auto channel = [&](auto get) { return static_cast<uint8_t>(std::clamp(mix(get) / a, 0.0f, 255.0f)); };
    return {channel([](const engine::Rgba& p) { return p.r * (p.a / 255.0f); }),
            channel([](const engine::Rgba& p) { return p.g * (p.a / 255.0f); }),
            channel([](const engine::Rgba& p) { return p.b * (p.a / 255.0f); }),
            static_cast<uint8_t>(std::lround(a * 255))};
}

// `size` square: a rounded tile (or, maskable, the whole square) with the emblem filling
// `share` of it.
bool WriteIcon(const engine::Image& emblem, int size, float share, bool fullBleed, const std::string& path) {
    engine::Image out(size, size);
    const float radius = fullBleed ? 0 : size * 0.18f, emblemSize = size * share;
    const float offset = (size - emblemSize) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Tile: a vertical ramp from the panels' violet to the night's deep blue.
            const float t = static_cast<float>(y) / size;
            float r = 74 + (28 - 74) * t, g = 42 + (18 - 42) * t, b = 128 + (64 - 128) * t, a = 255;
            if (!fullBleed) {
                const float cx = std::clamp(x + 0.5f, radius, size - radius);
                const float cy = std::clamp(y + 0.5f, radius, size - radius);
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
                a = 255 * std::clamp(0.5f - d, 0.0f, 1.0f);
            }
            const engine::Rgba e = Sample(emblem, (x + 0.5f - offset) / emblemSize * emblem.width,
                                          (y + 0.5f - offset) / emblemSize * emblem.height);
            const bool inside =
                x >= offset && y >= offset && x < offset + emblemSize && y < offset + emblemSize;
            const float k = inside ? e.a / 255.0f : 0;
            out.At(x, y) = {static_cast<uint8_t>(r + (e.r - r) * k), static_cast<uint8_t>(g + (e.g - g) * k),
                            static_cast<uint8_t>(b + (e.b - b) * k), static_cast<uint8_t>(a)};
        }
    return stbi_write_png(path.c_str(), size, size, 4, out.pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: webicons OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const engine::Image emblem = art::Draw("ui/logo").image;
    // A maskable icon keeps what matters inside the middle 80 %, since launchers crop it.
    const bool ok = WriteIcon(emblem, 192, 0.86f, false, dir + "/icon-192.png") &&
                    WriteIcon(emblem, 512, 0.86f, false, dir + "/icon-512.png") &&
                    WriteIcon(emblem, 512, 0.66f, true, dir + "/icon-maskable-512.png");
    if (!ok) {
        std::fprintf(stderr, "webicons: cannot write the icons into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
