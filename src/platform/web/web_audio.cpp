/*
 * Plays effects and music through one Web Audio context, with the C++ side handing clips to the
 * page's script by number. The script holds its state in Module.tormalinAudio, which the WebAudio
 * constructor creates, so that must run before any other call here. The context is made on the
 * first unlock, which also starts the music remembered by channel. Samples stay in the program's
 * memory and are copied into an AudioBuffer only when a clip first plays.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, tormalin_audio_init, (int sampleRate), {
    const a = Module.tormalinAudio = {rate: sampleRate, clips: new Map(), buffers: new Map(),
                                      music: [], ctx: null, paused: false};
    // A clip's AudioBuffer is made from its samples on its first play.
    a.buffer = (id) => {
        let b = a.buffers.get(id);
        if (b) return b;
        const c = a.clips.get(id);
        if (!c) return null;
        const frames = c.frames;
        b = a.ctx.createBuffer(2, Math.max(1, frames), a.rate);
        const left = b.getChannelData(0), right = b.getChannelData(1);
        const s = HEAP16.subarray(c.at >> 1, (c.at >> 1) + frames * 2);
        for (let i = 0; i < frames; ++i) {
            // Samples are interleaved left and right; 16384 becomes 0.5 and -32768 becomes -1.
            left[i] = s[2 * i] / 32768;
            right[i] = s[2 * i + 1] / 32768;
        }
        a.buffers.set(id, b);
        return b;
    };
    a.start = (id, loop, volume) => {
        const buffer = a.buffer(id);
        if (!buffer) return null;
        const source = a.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        const gain = a.ctx.createGain();
        gain.gain.value = volume;
        source.connect(gain).connect(a.ctx.destination);
        source.start();
        return {source, gain};
    };
    a.startMusic = (channel) => {
        const m = a.music[channel];
        if (!m || !a.ctx || m.playing) return;
        m.playing = a.start(m.id, m.loop, m.volume);
    };
    a.unlock = () => {
        if (a.ctx) {
            // A gesture must not bring the sound back while the game has it paused.
            if (a.ctx.state === "suspended" && !a.paused) a.ctx.resume();
            return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        a.ctx = new Context();
        if (a.paused) a.ctx.suspend();
        else a.ctx.resume();
        for (let ch = 0; ch < a.music.length; ++ch) a.startMusic(ch);
    };
});
EM_JS(void, tormalin_audio_clip, (int id, const void* samples, int frames), {
    Module.tormalinAudio.clips.set(id, {at: samples, frames: frames});
});
// An effect that cannot sound now is dropped, not queued, so none pile up for the first touch.
EM_JS(void, tormalin_audio_play, (int id, float volume), {
    const a = Module.tormalinAudio;
    if (a.ctx && a.ctx.state === "running") a.start(id, false, volume);
});
// The entry is stored even without a context, for unlock to start later. Asking for the same clip
// again restarts it from the beginning.
EM_JS(void, tormalin_audio_music, (int channel, int id, int loop, float volume), {
    const a = Module.tormalinAudio;
    const old = a.music[channel];
    if (old && old.playing) old.playing.source.stop();
    a.music[channel] = {id: id, loop: loop !== 0, volume: volume, playing: null};
    a.startMusic(channel);
});
EM_JS(void, tormalin_audio_stop, (int channel), {
    const a = Module.tormalinAudio;
    const m = a.music[channel];
    if (m && m.playing) m.playing.source.stop();
    a.music[channel] = null;
});
// The volume is stored as well as applied, so music still waiting for the context starts at the
// latest one.
EM_JS(void, tormalin_audio_volume, (int channel, float volume), {
    const m = Module.tormalinAudio.music[channel];
    if (!m) return;
    m.volume = volume;
    if (m.playing) m.playing.gain.gain.value = volume;
});
EM_JS(void, tormalin_audio_forget, (int id), {
    const a = Module.tormalinAudio;
    for (let ch = 0; ch < a.music.length; ++ch) {
        const m = a.music[ch];
        if (!m || m.id !== id) continue;
        if (m.playing) m.playing.source.stop();
        // Clearing the entry also keeps waiting music from starting after its clip is gone.
        a.music[ch] = null;
    }
    a.clips.delete(id);
    a.buffers.delete(id);
});
EM_JS(void, tormalin_audio_unlock, (), {
    Module.tormalinAudio.unlock();
});
// Before the context exists only the flag is kept; unlock reads it and creates the context
// suspended.
EM_JS(void, tormalin_audio_pause, (int paused), {
    const a = Module.tormalinAudio;
    a.paused = paused !== 0;
    if (!a.ctx) return;
    if (a.paused) a.ctx.suspend();
    else a.ctx.resume();
});
// clang-format on

namespace engine {

namespace {
constexpr int kMusicChannels = 2;
}  // namespace

WebAudio::WebAudio() {
    tormalin_audio_init(AudioClip::kSampleRate);
}

// The shared pointer in keep_ holds the samples in place for the page's later read, and stops
// another clip from getting the same address while ids_ still uses it as a key.
int WebAudio::ClipId(const std::shared_ptr<const AudioClip>& clip) {
    auto it = ids_.find(clip.get());
    if (it != ids_.end()) return it->second;
    const int id = nextId_++;
    keep_.push_back(clip);
    ids_[clip.get()] = id;
    // Two samples make one stereo frame: 2000 samples are 1000 frames.
    tormalin_audio_clip(id, clip->samples.data(), static_cast<int>(clip->samples.size() / 2));
    return id;
}

void WebAudio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip || clip->samples.empty()) return;
    Record(clip->name);
    tormalin_audio_play(ClipId(clip), volume);
}

void WebAudio::PlayMusic(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip || channel < 0 || channel >= kMusicChannels) return;
    Record(clip->name);
    // An empty clip silences the channel instead of leaving the old music on.
    if (clip->samples.empty()) {
        tormalin_audio_stop(channel);
        return;
    }
    tormalin_audio_music(channel, ClipId(clip), clip->loop ? 1 : 0, volume);
}

void WebAudio::Forget(const AudioClip* clip) {
    auto it = ids_.find(clip);
    if (it == ids_.end()) return;
    // The page drops the address first, because erasing from keep_ may free the samples.
    tormalin_audio_forget(it->second);
    ids_.erase(it);
    for (auto k = keep_.begin(); k != keep_.end(); ++k) {
        if (k->get() == clip) {
            keep_.erase(k);
            break;
        }
    }
}

void WebAudio::StopMusic(int channel) {
    if (channel < 0 || channel >= kMusicChannels) return;
    tormalin_audio_stop(channel);
}

void WebAudio::SetMusicVolume(int channel, float volume) {
    if (channel < 0 || channel >= kMusicChannels) return;
    tormalin_audio_volume(channel, volume);
}

void AudioUnlocked() {
    // Every gesture may resume a context the browser suspended; the first one makes it.
    tormalin_audio_unlock();
}

void SetAudioPaused(bool paused) {
    tormalin_audio_pause(paused ? 1 : 0);
}

}  // namespace engine
