// Fuzzes the script interface: any text runs line by line against a headless engine and ends
// with 0 or with one error line, never a crash. Screenshots go to a backend that writes no
// file, and long waits are cut from the input so that one run stays short.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/script.h"

namespace {

class SilentAudio : public engine::AudioOut {
  public:
    void PlayOneShot(const std::shared_ptr<const engine::AudioClip>&, float) override {}
    void PlayMusic(int, const std::shared_ptr<const engine::AudioClip>&, float) override {}
    void StopMusic(int) override {}
    void SetMusicVolume(int, float) override {}
};

class NullBackend : public engine::Backend {
  public:
    void PollEvents() override {}
    void Draw(engine::DrawList&&) override {}
    bool SaveScreenshot(const engine::DrawList&, const std::string&) override { return false; }
    [[nodiscard]] bool Headless() const override { return true; }
    engine::AudioOut& Audio() override { return audio_; }

  private:
    SilentAudio audio_;
};

// Drops the lines that would step more than a few frames: they are valid, only slow.
std::string WithoutLongWaits(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string command, count;
        words >> command >> count;
        double amount = 0;
        if ((command == "frames" || command == "seconds") && engine::ParseFloat(count, amount) &&
            !(amount <= 20))
            continue;
        out += line + "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullBackend backend;
    static bool ready = [] {
        engine::Log::SetQuiet(true);
        engine::TheEngine().SetBackend(&backend);
        return true;
    }();
    (void)ready;
    engine::ResetEngine();
    engine::TheEngine().SetBackend(&backend);
    engine::Input::Reset();

    const std::string script = WithoutLongWaits(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    engine::ScriptRunner runner(engine::TheEngine(), backend, out);
    runner.AddCommand("echo", [](const std::vector<std::string>& args) {
        return args.size() > 3 ? std::string("echo takes at most three words") : std::string();
    });
    std::istringstream in(script);
    const int status = runner.Run(in);
    FUZZ_CHECK(status == 0 || status == 2);
    (void)engine::Log::TakeRecent();
    return 0;
}
