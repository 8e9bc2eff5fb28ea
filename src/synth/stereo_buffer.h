#pragma once
// A floating-point stereo mix bus and the finishing steps that turn it into a clip:
// soft clipping, peak normalising, edge fades and conversion to 16-bit samples.
#include <string>
#include <vector>

#include "platform/audio_clip.h"

namespace synth {

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;

    explicit Stereo(int frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    [[nodiscard]] int Frames() const { return static_cast<int>(left.size()); }

    // Adds a mono signal at frame `at`, panned with equal power (-1 left .. +1 right).
    // With wrap set, samples past the end continue at the start (for music loops);
    // otherwise they are dropped.
    void AddMono(const std::vector<float>& mono, int at, float gain, float pan, bool wrap = false);
};

// Gains for an equal-power pan position.
void PanGains(float pan, float& left, float& right);

// Smooth saturation after a gain of `drive`; keeps the signal inside [-1, 1] without hard edges.
void SoftClip(Stereo& bus, float drive);
// Scales so the larger channel peak equals `peak`; silence stays silent.
void Normalise(Stereo& bus, float peak);
// Linear fade-in and fade-out so a one-shot starts and ends at zero.
void FadeEdges(Stereo& bus, float inSeconds, float outSeconds);
// Drops trailing frames that are quieter than `floor` (after a final short fade).
void TrimTail(Stereo& bus, float floor);

engine::AudioClip ToClip(const Stereo& bus, std::string name, bool loop);

}  // namespace synth
