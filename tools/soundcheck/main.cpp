// Writes every synthesised clip as a WAV file so the sounds can be listened to, and prints
// a short line per clip (length, peak, loudness, edge levels) for a quick sanity check.
//   soundcheck <output-directory>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "synth/sound_bank.h"

namespace {

// Writes the low byte first whatever the host's byte order, as RIFF needs: 0x1234 goes out as 34
// 12.
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make 36.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 2);  // stereo
    Put32(out, engine::AudioClip::kSampleRate);
    // Bytes per second: a frame is two channels of 2 bytes, hence the 4 here and in the block size
    // below.
    Put32(out, engine::AudioClip::kSampleRate * 4);
    Put16(out, 4);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
    return static_cast<bool>(out);
}

void Describe(const engine::AudioClip& clip, double ms) {
    int peak = 0;
    double sum = 0;
    for (int16_t s : clip.samples) {
        // A sample of -32768 gives 32768, which fits an int but not an int16_t, so full scale
        // prints as 0.0 dBFS.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    const size_t n = clip.samples.size();
    const double rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    // Left channel of the first and last frame: for a loop these two meet.
    const int first = n ? clip.samples[0] : 0;
    // Samples are interleaved left, right, so n - 2 is the last frame's left one; a clip that
    // isn't empty must hold at least one whole frame.
    const int last = n ? clip.samples[n - 2] : 0;
    // Peak and rms are raised to at least 1 because log10(0) is minus infinity; silence prints as
    // -90.3 dBFS.
    std::printf("%-12s %7.3f s  peak %5d (%5.1f dBFS)  rms %5.1f dBFS  first %5d  last %5d  %s  %.1f ms\n",
                clip.name.c_str(), clip.Seconds(), peak, 20.0 * std::log10(std::max(peak, 1) / 32768.0),
                20.0 * std::log10(std::max(rms, 1.0) / 32768.0), first, last, clip.loop ? "loop" : "once",
                ms);
}

template <typename Make>
bool Export(const std::filesystem::path& dir, const std::string& prefix, int index, Make make) {
    auto t0 = std::chrono::steady_clock::now();
    engine::AudioClip clip = make(index);
    // Taken before Describe and WriteWav, so the time covers synthesis alone.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Describe(clip, ms);
    char file[96];
    // Index 3 with prefix "sfx" gives "sfx03_" and the clip's name; snprintf cuts anything beyond
    // 95 characters.
    std::snprintf(file, sizeof file, "%s%02d_%s.wav", prefix.c_str(), index, clip.name.c_str());
    if (!WriteWav(dir / file, clip)) {
        std::fprintf(stderr, "could not write %s\n", (dir / file).string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With ec passed, a failure doesn't throw; it shows up when WriteWav can't open its file.
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (int i = 0; i < static_cast<int>(synth::EffectNames().size()); ++i) {
        // Export stands left of && so that it still runs after an earlier clip has failed.
        ok = Export(dir, "sfx", i, synth::MakeEffect) && ok;
    }
    for (int i = 0; i < static_cast<int>(synth::MusicNames().size()); ++i) {
        ok = Export(dir, "music", i, synth::MakeMusic) && ok;
    }
    return ok ? 0 : 1;
}
