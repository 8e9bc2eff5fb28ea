#pragma once
// Small stand-ins the engine tests share: an audio output that plays nothing, and a filled
// rectangle as the draw list carries it.
#include <memory>

#include "platform/backend.h"
#include "platform/render_list.h"

namespace enginetest {

// Takes every sound and music call and plays nothing, for test backends that only draw.
struct SilentAudio final : engine::AudioOut {
    void PlayOneShot(const std::shared_ptr<const engine::AudioClip>&, float) override {}
    void PlayMusic(int, const std::shared_ptr<const engine::AudioClip>&, float) override {}
    void StopMusic(int) override {}
    void SetMusicVolume(int, float) override {}
};

// A filled rectangle at (x, y), w by h, turned by `angle` degrees.
inline engine::DrawItem RectItem(float x, float y, float w, float h, engine::Color color = {},
                                 float angle = 0) {
    engine::DrawItem it;
    it.kind = engine::DrawItem::Kind::Rect;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.color = color;
    it.angle = angle;
    return it;
}

}  // namespace enginetest
