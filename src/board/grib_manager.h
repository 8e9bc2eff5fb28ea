#pragma once
// Builds the board of a level: reads the level file, makes the cells, draws the frame around
// the board's outline and prepares the crash-effect objects, then hands over to the jewels.
#include <array>
#include <string>
#include <vector>

#include "board/cell_obj.h"
#include "board/level_file.h"
#include "board/play_session.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/sprite.h"

template <class T>
using BoardGrid = std::array<std::array<T, kBoardHeight>, kBoardWidth>;

// One frame piece as it was made, for tests and dumps.
struct FramePiece {
    bool corner;
    int index;
    int x, y;  // anchor
};

class GribManager : public engine::Script<GribManager> {
  public:
    static inline GribManager*& cell = playSession.grib;

    BoardGrid<engine::Ref<engine::GameObject>> GribCell{};
    BoardGrid<engine::Ref<CellObj>> GribCellObj{};
    engine::Ref<engine::GameObject> GribParent;
    engine::GameObject* CellTemplate = nullptr;  // "cell template"
    std::vector<engine::SpritePtr> CellSprite;
    std::vector<engine::GameObject*> border;  // 4 templates
    std::vector<engine::GameObject*> corner;  // 8 templates
    engine::Ref<engine::GameObject> BorderParent;
    CodeGrid Map{};
    engine::Ref<engine::GameObject> ObjTmp;
    engine::Ref<CellObj> cellscript;

    // Set when the level file was refused; the play scene then leaves safely.
    std::string LoadError;
    std::vector<FramePiece> FramePieces;

    void Awake() override;
    void OnDestroy() override;

    engine::Task GribMapCreate(std::string MapName);
    // Reads and decodes the level; on a broken file returns an empty grid and sets LoadError.
    CodeGrid MapReader(const std::string& mapName);
    void GribCreate(const CodeGrid& map);
    void CellInstantiate(int x, int y, int type);
    Cell SetCell(int type, int x, int y);
    void EffectCrash(const CodeGrid& map);

    // The frame.
    void BorderCreate(const CodeGrid& map);
    void borderins(engine::GameObject* parent, bool left, bool right, bool top, bool bot);
    void CornerOutChecker(engine::GameObject* parent, bool topleft, bool topright, bool botleft,
                          bool botright, int x, int y);
    void boderInChecker(const CodeGrid& map, int x, int y);
    [[nodiscard]] bool left(int x, int y) const;
    [[nodiscard]] bool right(int x, int y) const;
    [[nodiscard]] bool top(int x, int y) const;
    [[nodiscard]] bool bot(int x, int y) const;
    [[nodiscard]] bool topleft(int x, int y) const;
    [[nodiscard]] bool topright(int x, int y) const;
    [[nodiscard]] bool botleft(int x, int y) const;
    [[nodiscard]] bool botright(int x, int y) const;

  private:
    void MakePiece(engine::GameObject* tmpl, bool isCorner, int index, int ax, int ay);
    [[nodiscard]] bool Open(int x, int y) const;
};
