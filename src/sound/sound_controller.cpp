#include "sound/sound_controller.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "sound/clip_bank.h"

using engine::GameObject;

void SoundController::Awake() {
    originalPosition = gameObject()->localPosition;
    if (!Sound) {
        Sound = this;
        engine::TheEngine().DontDestroyOnLoad(gameObject());
    } else if (Sound != this) {
        engine::Destroy(gameObject());
    }
}

void SoundController::OnDestroy() {
    if (Sound == this) Sound = nullptr;
}

void SoundController::PlayClip(int index) {
    if (index < 0 || index >= static_cast<int>(SoundClips.size())) return;
    if (auto* src = audiosource.get()) src->PlayOneShot(SoundClips[static_cast<size_t>(index)], 1.0f);
}

void SoundController::Click() {
    PlayClip(0);
}
void SoundController::JewelCrash() {
    PlayClip(1);
}
void SoundController::LockCrash() {
    PlayClip(2);
}
void SoundController::IceCrash() {
    PlayClip(3);
}
void SoundController::Win() {
    PlayClip(4);
}
void SoundController::Lose() {
    PlayClip(5);
}
void SoundController::StarIn() {
    PlayClip(6);
}
void SoundController::Fire() {
    PlayClip(7);
}
void SoundController::Gun() {
    PlayClip(8);
}
void SoundController::Boom() {
    PlayClip(9);
}
void SoundController::GlassBreak() {
    PlayClip(10);
}

void SoundController::SoundON() {
    if (auto* src = audiosource.get()) src->SetMute(false);
}
void SoundController::SoundOFF() {
    if (auto* src = audiosource.get()) src->SetMute(true);
}
void SoundController::resetPosition() {
    gameObject()->localPosition = originalPosition;
}

void MusicController::Awake() {
    originalPosition = gameObject()->localPosition;
    if (!Music) {
        Music = this;
        engine::TheEngine().DontDestroyOnLoad(gameObject());
    } else if (Music != this) {
        engine::Destroy(gameObject());
    }
}

void MusicController::OnDestroy() {
    if (Music == this) Music = nullptr;
}

void MusicController::Update() {
    if (Music != this) return;
    for (const auto& clip : clips::Collect()) {
        auto* src = audiosource.get();
        if (src && src->isPlaying() && src->clip == clip) src->Play();
    }
}

void MusicController::PlayTrack(int index) {
    auto* src = audiosource.get();
    if (!src || index < 0 || index >= static_cast<int>(MusicClips.size())) return;
    // Changing the clip always restarts it; a muted source changes clip silently. A track
    // not yet synthesised starts when its samples arrive (Update); the one it replaces gives
    // its samples back.
    src->clip = MusicClips[static_cast<size_t>(index)];
    clips::Want(src->clip);
    src->Play();
    // Every other track gives its samples back: the one replaced, and the menu's, made at
    // start, when play began without the home screen.
    for (const auto& other : MusicClips) {
        if (other == src->clip) continue;
        engine::AudioSource::Forget(other);
        clips::Release(other);
    }
}

void MusicController::BG_menu() {
    PlayTrack(0);
}

void MusicController::BG_play(bool bossLevel) {
    PlayTrack(bossLevel ? 2 : 1);
}

void MusicController::MusicON() {
    if (auto* src = audiosource.get()) src->SetMute(false);
}
void MusicController::MusicOFF() {
    if (auto* src = audiosource.get()) src->SetMute(true);
}
void MusicController::resetPosition() {
    gameObject()->localPosition = originalPosition;
}

int MusicController::CurrentClip() const {
    auto* src = audiosource.get();
    if (!src || !src->clip) return -1;
    for (size_t i = 0; i < MusicClips.size(); ++i)
        if (MusicClips[i] == src->clip) return static_cast<int>(i);
    return -1;
}

namespace scenes {
void AddAudioPlayers(engine::Scene& scene) {
    // Every scene has its players; when the first ones are alive the new copies remove
    // themselves at the end of the frame.
    {
        GameObject* s = scene.CreateRoot("Sound");
        auto* src = s->AddComponent<engine::AudioSource>();
        auto* sc = s->AddComponent<SoundController>();
        sc->SoundClips = clips::Effects();
        sc->audiosource = src;
    }
    {
        GameObject* m = scene.CreateRoot("Music");
        auto* src = m->AddComponent<engine::AudioSource>();
        src->channel = 0;
        auto* mc = m->AddComponent<MusicController>();
        mc->MusicClips = clips::Music();
        mc->audiosource = src;
    }
}
}  // namespace scenes
