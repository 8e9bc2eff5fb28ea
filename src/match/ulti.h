#pragma once
// Shared helpers of the match engine: the list join of match lists, straight-line moves of
// board objects and the fall of one jewel.
#include "match/jewel_obj.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"

class Ulti {
  public:
    // l1 from last to first, then bonus (when given and alive), then l2 in order.
    static MatchList ListPlus(const MatchList& l1, const MatchList& l2, JewelObj* bonus);

    // Slides obj's local x, y to NewPos in `duration` seconds; switches obj on.
    static void MoveTo(engine::GameObject* obj, engine::Vector2 NewPos, float duration);
    // The same, holding local z at `z`, without switching obj on.
    static void MoveTo(engine::GameObject* obj, engine::Vector2 NewPos, float duration, float z);
    // The same, starting from `startpos`.
    static void MoveTo(engine::GameObject* obj, engine::Vector2 startpos, engine::Vector2 NewPos,
                       float duration, float z);

    // The fall of one jewel to NewPos at `speed` units a second; run on any behaviour.
    static engine::Task IEDrop(engine::Ref<engine::GameObject> obj, engine::Vector2 NewPos, float speed);
};
