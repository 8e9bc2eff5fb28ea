#include "sound/clip_bank.h"

#include "synth/sound_bank.h"

namespace clips {
namespace {
bool g_synthesise = true;

ClipPtr Named(const std::string& name, bool loop) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->loop = loop;
    return c;
}
}  // namespace

void SetSynthesise(bool on) {
    g_synthesise = on;
}

const std::vector<ClipPtr>& Effects() {
    static std::vector<ClipPtr> effects;
    if (effects.empty()) {
        const auto& names = synth::EffectNames();
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            effects.push_back(g_synthesise ? std::make_shared<engine::AudioClip>(synth::MakeEffect(i))
                                           : Named(names[static_cast<size_t>(i)], false));
    }
    return effects;
}

const std::vector<ClipPtr>& Music() {
    static std::vector<ClipPtr> music;
    if (music.empty()) {
        const auto& names = synth::MusicNames();
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            music.push_back(g_synthesise ? std::make_shared<engine::AudioClip>(synth::MakeMusic(i))
                                         : Named(names[static_cast<size_t>(i)], true));
    }
    return music;
}

}  // namespace clips
