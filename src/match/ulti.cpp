#include "match/ulti.h"

#include <memory>
#include <vector>

#include "board/cell.h"
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "platform/animation.h"
#include "platform/renderers.h"
#include "platform/time.h"

using namespace engine;

MatchList Ulti::ListPlus(const MatchList& l1, const MatchList& l2, JewelObj* bonus) {
    MatchList out;
    out.reserve(l1.size() + l2.size() + 1);
    for (auto it = l1.rbegin(); it != l1.rend(); ++it) out.push_back(*it);
    if (bonus) out.emplace_back(bonus);
    for (const auto& j : l2) out.push_back(j);
    return out;
}

namespace {
// World height of the top edge of the highest cell in column `x` of the jewel's board
// (no clip when the column has no cell or the jewel has no board).
float ColumnTopEdge(GameObject* jewel, int x) {
    GribManager* gm = GribManager::cell;
    GameObject* board = jewel ? jewel->parent() : nullptr;
    if (!gm || !board || x < 0 || x >= kBoardWidth) return SpriteRenderer::kNoClip;
    for (int y = kBoardHeight - 1; y >= 0; --y)
        if (gm->GribCellObj[x][y])
            return board->WorldMatrix().Apply({static_cast<float>(x), static_cast<float>(y) + 0.5f}).y;
    return SpriteRenderer::kNoClip;
}

void ClipAbove(GameObject* obj, float worldY) {
    if (!obj) return;
    std::vector<SpriteRenderer*> renderers;
    obj->GetComponentsInChildren(renderers);
    for (SpriteRenderer* r : renderers) r->clipAboveY = worldY;
}

void PlayMove(GameObject* obj, Vector2 from, Vector2 to, float duration, const float* z) {
    if (!obj) return;
    auto* anim = obj->GetComponent<Animation>();
    if (!anim) anim = obj->AddComponent<Animation>();
    // A fresh clip for every move: a new move replaces the one still playing.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Moveto";
    clip->Curve("", "localPosition.x", {{0, from.x}, {duration, to.x}});
    clip->Curve("", "localPosition.y", {{0, from.y}, {duration, to.y}});
    if (z) clip->Curve("", "localPosition.z", {{0, *z}, {duration, *z}});
    anim->enabled = true;
    anim->AddClip(clip, "Moveto");
    anim->Play("Moveto");
}
}  // namespace

void Ulti::MoveTo(GameObject* obj, Vector2 NewPos, float duration) {
    if (!obj) return;
    obj->SetActive(true);
    PlayMove(obj, obj->localPosition.xy(), NewPos, duration, nullptr);
}

void Ulti::MoveTo(GameObject* obj, Vector2 NewPos, float duration, float z) {
    if (!obj) return;
    PlayMove(obj, obj->localPosition.xy(), NewPos, duration, &z);
}

void Ulti::MoveTo(GameObject* obj, Vector2 startpos, Vector2 NewPos, float duration, float z) {
    PlayMove(obj, startpos, NewPos, duration, &z);
}

Task Ulti::IEDrop(Ref<GameObject> obj, Vector2 NewPos, float speed) {
    if (!obj) co_return;
    JewelObj* j = obj->GetComponent<JewelObj>();
    if (auto* c = obj->GetComponent<BoxCollider2D>()) c->enabled = false;
    if (j) j->isMove = true;
    // New jewels come in from behind the board's frame: nothing of them shows above the top
    // edge of their column's highest cell (a hole at the top of a column included).
    const float edge = ColumnTopEdge(obj.get(), static_cast<int>(NewPos.x));
    // A jewel given a lower cell while it falls has a newer fall of its own, which takes over:
    // this one neither pulls it back to the old cell nor lands it there.
    auto retargeted = [&] {
        JewelObj* k = obj ? obj->GetComponent<JewelObj>() : nullptr;
        return k && !k->isRemoved && k->jewel.JewelPosition.x == NewPos.x &&
               k->jewel.JewelPosition.y < NewPos.y;
    };
    while (obj && obj->localPosition.y > NewPos.y + 0.1f && !retargeted()) {
        // Again every frame: a look switched on meanwhile (a power mark) is cut too.
        ClipAbove(obj.get(), edge);
        obj->localPosition.y -= Time::smoothDeltaTime * speed;
        co_await WaitForFrame();
    }
    if (!obj) co_return;
    if (retargeted()) co_return;  // the newer fall cuts and lands it
    ClipAbove(obj.get(), SpriteRenderer::kNoClip);
    obj->localPosition = Vector3(NewPos.x, NewPos.y, 0);
    j = obj->GetComponent<JewelObj>();
    if (j) {
        j->Bounce();
        j->RuleChecker();
    }
    co_await WaitForSeconds(0.2f);
    if (!obj) co_return;
    // A jewel removed during its landing stays untouchable.
    j = obj->GetComponent<JewelObj>();
    if (auto* c = obj->GetComponent<BoxCollider2D>()) c->enabled = !(j && j->isRemoved);
    if (j) j->isMove = false;
}
