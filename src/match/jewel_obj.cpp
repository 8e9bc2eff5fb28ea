#include "match/jewel_obj.h"

void JewelObj::Awake() {
    // The picture of the kind is on the first child, so that bounces and falls can move the
    // picture apart from the jewel's own place.
    if (engine::GameObject* c = gameObject()->Child(0)) render = c->GetComponent<engine::SpriteRenderer>();
}
