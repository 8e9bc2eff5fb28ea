#include "match/ulti.h"

#include <memory>
#include <vector>

#include "board/cell.h"
#include "match/game_controller.h"
#include "platform/animation.h"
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
    // New jewels queue up above the board, behind the scenery; those queued higher than the
    // scenery reaches stay out of sight until they come down to it.
    constexpr float kShownBelow = kBoardHeight + 1.5f;
    // Only what this drop switched off is switched on again.
    std::vector<Ref<SpriteRenderer>> hidden;
    auto showAbove = [&](bool show) {
        if (!obj) return;
        if (!show) {
            // Again every frame: a look switched on meanwhile (a power mark) stays hidden too.
            std::vector<SpriteRenderer*> renderers;
            obj->GetComponentsInChildren(renderers);
            for (SpriteRenderer* r : renderers)
                if (r->enabled) {
                    r->enabled = false;
                    hidden.emplace_back(r);
                }
        } else {
            for (auto& r : hidden)
                if (r) r->enabled = true;
            hidden.clear();
        }
    };
    // A jewel given a lower cell while it falls has a newer fall of its own, which takes over:
    // this one neither pulls it back to the old cell nor lands it there.
    auto retargeted = [&] {
        JewelObj* k = obj ? obj->GetComponent<JewelObj>() : nullptr;
        return k && !k->isRemoved && k->jewel.JewelPosition.x == NewPos.x &&
               k->jewel.JewelPosition.y < NewPos.y;
    };
    while (obj && obj->localPosition.y > NewPos.y + 0.1f && !retargeted()) {
        showAbove(obj->localPosition.y <= kShownBelow);
        obj->localPosition.y -= Time::smoothDeltaTime * speed;
        co_await WaitForFrame();
    }
    if (!obj) co_return;
    showAbove(true);
    if (retargeted()) co_return;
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
