#include "match/jewel_spawner.h"

#include "platform/random.h"

void JewelSpawner::Awake() { spawn = this; }

void JewelSpawner::OnDestroy() {
    if (spawn == this) spawn = nullptr;
}

engine::SpritePtr JewelSpawner::SpriteOf(int type) const {
    int index = type;
    if (type == 8) index = 7;
    if (type == 99) index = 8;
    if (index < 0 || index >= static_cast<int>(JewelSprite.size())) return nullptr;
    return JewelSprite[index];
}

JewelObj* JewelSpawner::JewelInstantiate(int x, int y, int type, int power) {
    if (!JewelObject || !JewelParent) return nullptr;
    engine::GameObject* o = engine::Instantiate(*JewelObject, JewelParent.get());
    o->localPosition = engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0);
    JewelObj* j = o->GetComponent<JewelObj>();
    j->jewel.JewelType = type;
    j->jewel.JewelPower = power;
    j->jewel.JewelPosition = engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    if (j->render) j->render->sprite = SpriteOf(type);
    JewelGrib[x][y] = o;
    JewelGribScript[x][y] = j;
    return j;
}

void JewelSpawner::JewelMapCreate(const CodeGrid& map) {
    JewelGrib = {};
    JewelGribScript = {};
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (map[x][y] > 0) JewelInstantiate(x, y, engine::Random::Range(0, 6), 0);
}

void JewelSpawner::EnableAllJewel() {}
