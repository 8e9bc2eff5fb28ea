// The frame around the board's outline: straight borders on every open side of a cell, outer
// corners where two open sides meet at an open diagonal, inner corners inside holes.
#include "board/grib_manager.h"

using engine::GameObject;

// Positions off the board count as open, so cells on its edge get a frame and callers may pass
// neighbours without checking them.
bool GribManager::Open(int x, int y) const {
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return true;
    return Map[x][y] == 0;
}

bool GribManager::left(int x, int y) const {
    return x == 0 || Open(x - 1, y);
}
bool GribManager::right(int x, int y) const {
    return x == kBoardWidth - 1 || Open(x + 1, y);
}
bool GribManager::top(int x, int y) const {
    // Rows are numbered upward, so the cell above is y + 1.
    return y == kBoardHeight - 1 || Open(x, y + 1);
}
bool GribManager::bot(int x, int y) const {
    return y == 0 || Open(x, y - 1);
}
bool GribManager::topleft(int x, int y) const {
    return Open(x - 1, y + 1);
}
bool GribManager::topright(int x, int y) const {
    return Open(x + 1, y + 1);
}
bool GribManager::botleft(int x, int y) const {
    return Open(x - 1, y - 1);
}
bool GribManager::botright(int x, int y) const {
    return Open(x + 1, y - 1);
}

void GribManager::MakePiece(GameObject* tmpl, bool isCorner, int index, int ax, int ay) {
    // The piece is recorded before the template and parent are checked, so FramePieces holds the
    // whole layout even when no object can be created.
    FramePieces.push_back({isCorner, index, ax, ay});
    if (!tmpl || !BorderParent) return;
    GameObject* piece = engine::Instantiate(*tmpl, BorderParent.get());
    // The template's own position acts as an offset within the cell and is added to the anchor.
    piece->localPosition =
        tmpl->localPosition + engine::Vector3(static_cast<float>(ax), static_cast<float>(ay), 0);
    ObjTmp = piece;
}

// The map argument decides which squares are cells, but the side tests read the member Map, so
// both must describe the same board.
void GribManager::BorderCreate(const CodeGrid& map) {
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            if (map[x][y] < 1) {
                boderInChecker(map, x, y);
            } else {
                GameObject* c = GribCell[x][y].get();
                borderins(c, left(x, y), right(x, y), top(x, y), bot(x, y));
                CornerOutChecker(c, topleft(x, y), topright(x, y), botleft(x, y), botright(x, y), x, y);
            }
        }
    }
}

namespace {
// Fractions are cut off, so cells need whole-number positions; a missing parent anchors at (0, 0).
void AnchorOf(GameObject* parent, int& x, int& y) {
    x = parent ? static_cast<int>(parent->localPosition.x) : 0;
    y = parent ? static_cast<int>(parent->localPosition.y) : 0;
}
}  // namespace

void GribManager::borderins(GameObject* parent, bool l, bool r, bool t, bool b) {
    int x, y;
    AnchorOf(parent, x, y);
    auto piece = [&](int i) {
        // Index 0 is the bottom border, 1 top, 2 left and 3 right. An index beyond the list passes
        // null, which MakePiece still records.
        MakePiece(i < static_cast<int>(border.size()) ? border[i] : nullptr, false, i, x, y);
    };
    if (l) piece(2);
    if (r) piece(3);
    if (t) piece(1);
    if (b) piece(0);
}

void GribManager::CornerOutChecker(GameObject* parent, bool tl, bool tr, bool bl, bool br, int x, int y) {
    // x and y are grid coordinates for the side tests, while ax and ay come from the cell object
    // and place the piece.
    const bool t = top(x, y), b = bot(x, y), l = left(x, y), r = right(x, y);
    int ax, ay;
    AnchorOf(parent, ax, ay);
    auto piece = [&](int i) {
        MakePiece(i < static_cast<int>(corner.size()) ? corner[i] : nullptr, true, i, ax, ay);
    };
    // If the diagonal square is a cell, no outer corner is made even with both sides open.
    if (tl && t && l) piece(0);
    if (tr && t && r) piece(1);
    if (bl && b && l) piece(2);
    if (br && b && r) piece(3);
}

void GribManager::boderInChecker(const CodeGrid& map, int x, int y) {
    auto isCell = [&](int cx, int cy) {
        return cx >= 0 && cx < kBoardWidth && cy >= 0 && cy < kBoardHeight && map[cx][cy] >= 1;
    };
    auto piece = [&](int i, int ax, int ay) {
        MakePiece(i < static_cast<int>(corner.size()) ? corner[i] : nullptr, true, i, ax, ay);
    };
    const bool l = isCell(x - 1, y), r = isCell(x + 1, y), up = isCell(x, y + 1), down = isCell(x, y - 1);
    // An inner corner needs cells on two adjacent sides of the hole; the diagonal is not tested.
    // The anchor is the lower-left square of the two-by-two block around that corner. A hole at
    // (4, 4) with cells on all four sides gets pieces at (3, 3), (3, 4), (4, 3) and (4, 4).
    if (l && down) piece(6, x - 1, y - 1);
    if (l && up) piece(4, x - 1, y);
    if (r && down) piece(7, x, y - 1);
    if (r && up) piece(5, x, y);
}
