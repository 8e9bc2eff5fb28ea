/*
 * Checks the art library by drawing pictures by name and examining their pixels. Several tests
 * walk art::AllNames(), so a newly listed picture is covered at once and must agree with
 * ExpectedFor. The others pick out pictures that have to work together on screen: jewels that must
 * be told apart, overlays, frame pieces and the map strip. Colour and coverage checks use
 * tolerances instead of stored images, so the artwork can change a little without breaking them.
 */
#include "art/art_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "platform/log.h"

namespace {

// Size in pixels, pixels per world unit, and the pivot as a fraction of the width and height.
struct Expected {
    int width, height;
    float ppu, pivotX, pivotY;
};

// The documented size, scale and pivot of every picture.
Expected ExpectedFor(const std::string& name) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    static const std::map<std::string, Expected> exact = {
        {"fx/crash", {128, 128, 96, 0.5f, 0.5f}},        {"fx/spark", {32, 32, 96, 0.5f, 0.5f}},
        {"fx/blast", {192, 192, 96, 0.5f, 0.5f}},        {"fx/arrow_h", {96, 32, 96, 0.5f, 0.5f}},
        {"fx/arrow_v", {32, 96, 96, 0.5f, 0.5f}},        {"fx/bolt", {32, 192, 96, 0.5f, 0.0f}},
        {"fx/timeplus", {64, 64, 96, 0.5f, 0.5f}},       {"fx/redglass", {480, 800, 80, 0.5f, 0.5f}},
        {"fx/crackedglass", {480, 800, 80, 0.5f, 0.5f}}, {"ui/select", {96, 96, 96, 0.5f, 0.5f}},
        {"ui/panel", {400, 300, 1, 0.5f, 0.5f}},         {"ui/button", {180, 64, 1, 0.5f, 0.5f}},
        {"ui/button_small", {64, 64, 1, 0.5f, 0.5f}},    {"ui/star_gold", {64, 64, 1, 0.5f, 0.5f}},
        {"ui/star_empty", {64, 64, 1, 0.5f, 0.5f}},      {"ui/bar_bg", {300, 24, 1, 0.5f, 0.5f}},
        {"ui/bar_fill", {300, 24, 1, 0.5f, 0.5f}},       {"ui/bar_fill_boss", {300, 24, 1, 0.5f, 0.5f}},
        {"ui/clock", {40, 40, 1, 0.5f, 0.5f}},           {"ui/logo", {200, 200, 1, 0.5f, 0.5f}},
        {"map/starpoint", {48, 64, 1, 0.5f, 0.0f}},      {"map/path_dot", {16, 16, 1, 0.5f, 0.5f}},
        {"bg/map", {480, 1600, 80, 0.5f, 0.5f}},         {"border/0", {96, 16, 96, 0.5f, 0.5f}},
        {"border/1", {96, 16, 96, 0.5f, 0.5f}},          {"border/2", {16, 96, 96, 0.5f, 0.5f}},
        {"border/3", {16, 96, 96, 0.5f, 0.5f}},
    };
    // Exact names go before the prefix rules. Otherwise bg/map, 1600 pixels high, would be taken
    // for an ordinary 800-pixel background by the bg/ rule.
    if (auto it = exact.find(name); it != exact.end()) return it->second;
    if (starts("corner/")) return {16, 16, 96, 0.5f, 0.5f};
    if (starts("ui/icon_")) return {48, 48, 1, 0.5f, 0.5f};
    if (starts("map/button")) return {72, 72, 1, 0.5f, 0.5f};
    if (starts("bg/")) return {480, 800, 80, 0.5f, 0.5f};
    if (starts("char/stage/")) return {464, 200, 80, 0.5f, 0.5f};
    if (starts("char/bubble/")) return {112, 112, 80, 0.5f, 0.1f};
    if (starts("char/") && name.ends_with("/body")) return {96, 96, 80, 0.5f, 4.0f / 96};
    // The pivot is one minus a distance over the height: 56 + 23.8 = 79.8 of 96 pixels gives about
    // 0.169.
    if (starts("char/") && name.ends_with("/head")) return {96, 96, 80, 0.5f, 1.0f - (56 + 0.85f * 28) / 96};
    if (starts("char/") && name.ends_with("/arm")) return {32, 64, 80, 0.5f, 1.0f - 9.0f / 64};
    // An unmatched name lands here too, so a new picture of another size or scale needs its own
    // entry above.
    return {96, 96, 96, 0.5f, 0.5f};  // jewels, powers, cells, hint and the small effects
}

TEST(ArtLibrary, ListsEveryRequiredName) {
    // The set drops repeats, so a smaller size than the list's reveals a duplicate. The two
    // iterators come from separate calls, which requires AllNames to return a reference to one
    // list.
    std::set<std::string> names(art::AllNames().begin(), art::AllNames().end());
    EXPECT_EQ(names.size(), art::AllNames().size()) << "duplicate names";
    // These names are the minimum; further names in the list do not fail the test.
    std::vector<std::string> required = {
        "jewel/8", "jewel/99",   "ui/select",  "fx/hint",           "bg/map",
        "bg/home", "bg/loading", "map/button", "map/button_locked", "ui/icon_video"};
    for (int k = 0; k < 7; ++k) required.push_back("jewel/" + std::to_string(k));
    for (int k = 1; k <= 4; ++k) required.push_back("power/" + std::to_string(k));
    for (int k = 0; k <= 9; ++k) required.push_back("cell/" + std::to_string(k));
    for (int k = 0; k < 4; ++k) required.push_back("border/" + std::to_string(k));
    for (int k = 0; k < 8; ++k) required.push_back("corner/" + std::to_string(k));
    for (int k = 0; k < 4; ++k) required.push_back("bg/play" + std::to_string(k));
    for (const std::string& n : required) EXPECT_TRUE(names.count(n)) << n;
}

TEST(ArtLibrary, EveryPictureHasItsDocumentedSizeAndIsNotBlank) {
    for (const std::string& name : art::AllNames()) {
        SCOPED_TRACE(name);
        engine::SpriteImage s = art::Draw(name);
        Expected e = ExpectedFor(name);
        EXPECT_EQ(s.image.width, e.width);
        EXPECT_EQ(s.image.height, e.height);
        // This one is an assertion because the pixel count is relied on below; a mismatch ends the
        // test, while the checks around it go on to the next picture.
        ASSERT_EQ(s.image.pixels.size(), static_cast<size_t>(e.width) * e.height);
        EXPECT_FLOAT_EQ(s.pixelsPerUnit, e.ppu);
        EXPECT_FLOAT_EQ(s.pivotX, e.pivotX);
        EXPECT_FLOAT_EQ(s.pivotY, e.pivotY);
        size_t visible = 0;
        // Counts pixels that are more than faintly opaque. Over 2% must be: a 96 by 96 picture has
        // 9216 pixels and needs at least 185.
        for (const engine::Rgba& p : s.image.pixels) visible += p.a > 16;
        EXPECT_GT(visible, s.image.pixels.size() / 50);
    }
}

TEST(ArtLibrary, DrawingIsDeterministic) {
    for (const std::string& name : art::AllNames()) {
        engine::SpriteImage a = art::Draw(name), b = art::Draw(name);
        bool same = a.image.pixels.size() == b.image.pixels.size();
        // Testing same first stops at the first difference, and also keeps the loop from indexing
        // b when the sizes differ.
        for (size_t i = 0; same && i < a.image.pixels.size(); ++i) {
            const engine::Rgba &p = a.image.pixels[i], &q = b.image.pixels[i];
            same = p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
        }
        EXPECT_TRUE(same) << name;
    }
}

// Overlays must leave the jewel or cell under them visible.
TEST(ArtLibrary, OverlaysAreTransparentSomewhere) {
    for (const char* name : {"power/1", "power/2", "power/3", "power/4", "cell/4", "cell/6", "fx/redglass",
                             "fx/crackedglass", "ui/select"}) {
        engine::SpriteImage s = art::Draw(name);
        size_t clear = 0;
        // Nearly transparent pixels must make up more than a quarter of the picture, so over 2304
        // of a 96 by 96 overlay.
        for (const engine::Rgba& p : s.image.pixels) clear += p.a < 8;
        EXPECT_GT(clear, s.image.pixels.size() / 4) << name;
    }
    // The red glass keeps its middle clear and its edges red.
    engine::SpriteImage red = art::Draw("fx/redglass");
    // The glass is 480 by 800, so (240, 400) is its centre and (2, 400) lies just inside the left
    // edge at mid-height.
    EXPECT_LT(red.image.At(240, 400).a, 8);
    EXPECT_GT(red.image.At(2, 400).a, 100);
    EXPECT_GT(red.image.At(2, 400).r, red.image.At(2, 400).g);
}

// The silhouette, one flag per pixel in storage order, and the mean colour of the pixels inside
// it.
struct JewelStats {
    std::vector<bool> mask;
    double r = 0, g = 0, b = 0;
};

JewelStats Stats(int kind) {
    engine::SpriteImage s = art::Draw("jewel/" + std::to_string(kind));
    JewelStats st;
    double weight = 0;
    for (const engine::Rgba& p : s.image.pixels) {
        // The high threshold leaves soft edges and faint glows out of both the shape and the
        // colour.
        st.mask.push_back(p.a > 200);
        if (p.a > 200) {
            st.r += p.r;
            st.g += p.g;
            st.b += p.b;
            weight += 1;
        }
    }
    // A jewel without opaque pixels would divide zero by zero here; the resulting NaN fails the
    // colour comparison.
    st.r /= weight;
    st.g /= weight;
    st.b /= weight;
    return st;
}

TEST(ArtLibrary, JewelKindsDifferInShapeAndColour) {
    std::vector<JewelStats> kinds;
    for (int k = 0; k < 7; ++k) kinds.push_back(Stats(k));
    for (int a = 0; a < 7; ++a) {
        for (int b = a + 1; b < 7; ++b) {
            size_t differ = 0, either = 0;
            // The masks are compared index by index, which needs jewels of equal size; ExpectedFor
            // demands 96 by 96 for them.
            for (size_t i = 0; i < kinds[a].mask.size(); ++i) {
                differ += kinds[a].mask[i] != kinds[b].mask[i];
                either += kinds[a].mask[i] || kinds[b].mask[i];
            }
            // Pixels in just one silhouette over pixels in either: 0 for equal shapes, 1 for
            // shapes that do not overlap. With 4000 pixels covered by the pair, more than 480 must
            // differ.
            EXPECT_GT(static_cast<double>(differ) / either, 0.12) << "silhouettes of " << a << " and " << b;
            double dr = kinds[a].r - kinds[b].r, dg = kinds[a].g - kinds[b].g, db = kinds[a].b - kinds[b].b;
            // Straight-line distance between the mean colours on the 0..255 scale: differences of
            // 30, 20 and 20 give about 41 and just pass.
            EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 40.0) << "colours of " << a << " and " << b;
        }
    }
}

TEST(ArtLibrary, UnknownNameGivesPlaceholderAndLogsOnce) {
    // The log is taken and thrown away first, so the count at the end covers only what the two
    // draws write.
    engine::Log::SetQuiet(true);
    (void)engine::Log::TakeRecent();
    engine::SpriteImage s = art::Draw("no/such-picture");
    engine::SpriteImage again = art::Draw("no/such-picture");
    std::vector<std::string> lines = engine::Log::TakeRecent();
    // Logging is restored before the assertions, since a failed ASSERT returns from the test and
    // would leave it quiet for later ones.
    engine::Log::SetQuiet(false);
    ASSERT_FALSE(s.image.Empty());
    EXPECT_EQ(s.image.width, again.image.width);
    const engine::Rgba p = s.image.At(0, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 255);
    // Two draws, one line. No other test in the same process may draw this name earlier, or the
    // line would already have been used up.
    EXPECT_EQ(lines.size(), 1u);
}

// Pieces that meet along the frame must agree at the seam, so the rim reads as one band.
TEST(ArtLibrary, FramePiecesJoinWithoutSeams) {
    engine::SpriteImage left = art::Draw("border/2"), top = art::Draw("border/1");
    engine::SpriteImage outer = art::Draw("corner/0"), inner = art::Draw("corner/4");
    // Sums the three channel differences and ignores alpha: 29 in each channel gives 87 and
    // passes, 30 gives 90 and fails.
    auto close = [](engine::Rgba a, engine::Rgba b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 90;
    };
    // The outer top-left corner continues the left strip across its top end and the top strip
    // across its left end (the corner's right column meets the top strip's first column).
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(close(outer.image.At(15, i), top.image.At(0, i))) << i;
        EXPECT_TRUE(close(outer.image.At(i, 15), left.image.At(i, 0))) << i;
    }
    // Inner corner 4 sits in a hole to the right of a cell's right strip and below a bottom strip.
    engine::SpriteImage right = art::Draw("border/3"), bottom = art::Draw("border/0");
    for (int i = 0; i < 16; ++i) {
        // Index 95 is the last row of the upright strip and the last column of the flat one; they
        // have to match row 15 and column 15 of the corner.
        EXPECT_TRUE(close(inner.image.At(i, 15), right.image.At(i, 95))) << i;
        EXPECT_TRUE(close(inner.image.At(15, i), bottom.image.At(95, i))) << i;
    }
    art::Offset o = art::FramePieceOffset(false, 0);
    EXPECT_FLOAT_EQ(o.x, 0.0f);
    // Half a cell plus half the strip's thickness, 8 of 96 pixels, which puts the bottom strip
    // just outside its cell, at about -0.583.
    EXPECT_NEAR(o.y, -(0.5f + 8.0f / 96.0f), 1e-6);
    art::Offset c5 = art::FramePieceOffset(true, 5);
    // An inner corner is pulled in by the same half thickness, to about 0.417, so it lies inside
    // the cell's square.
    EXPECT_NEAR(c5.x, 0.5f - 8.0f / 96.0f, 1e-6);
    EXPECT_NEAR(c5.y, 0.5f - 8.0f / 96.0f, 1e-6);
}

// The map scrolls across many screens, so its top row must continue its bottom row.
TEST(ArtLibrary, MapStripTilesVertically) {
    engine::SpriteImage m = art::Draw("bg/map");
    const int h = m.image.height;
    long diff = 0, inner = 0;
    for (int x = 0; x < m.image.width; ++x) {
        // Row 0 is compared with the last row, which it meets when the strip repeats, and with row
        // 1 as a measure of normal change between rows.
        const engine::Rgba a = m.image.At(x, 0), b = m.image.At(x, h - 1), c = m.image.At(x, 1);
        diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        inner += std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b);
    }
    // The seam differs no more than neighbouring rows inside the picture do (with some slack).
    EXPECT_LT(diff, inner * 2 + 500);
}

}  // namespace
