// The frame cost of play at a phone's size, natively, for comparison with the same figure in
// the browser (tests/web/browser_test.mjs --figures): the autoplay bot plays level 1 on a
// 412 x 915 screen drawn at 2.625 canvas pixels to the unit through the same partial redraw;
// every frame that drew something is timed (game step, draw list and compositing).
// Usage: framecost [seed [pixel-ratio]]   prints {"frames":N,"median":ms,"p99":ms}
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "match/game_controller/game_controller.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/screen_canvas.h"
#include "platform/settings_store.h"
#include "platform/time.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "shell/autoplay/autoplay.h"
#include "shell/game_setup.h"
#include "sound/clip_bank.h"

using namespace engine;

namespace {

constexpr int kWidth = 412, kHeight = 915;

class SilentAudio final : public AudioOut {
  public:
    void PlayOneShot(const std::shared_ptr<const AudioClip>&, float) override {}
    void PlayMusic(int, const std::shared_ptr<const AudioClip>&, float) override {}
    void StopMusic(int) override {}
    void SetMusicVolume(int, float) override {}
};

// Draws into a phone-sized canvas the way the browser's backend does, without a page.
class PhoneCanvasBackend final : public Backend {
  public:
    explicit PhoneCanvasBackend(double pixelRatio) {
        Screen::width = kWidth;
        Screen::height = kHeight;
        screen_.Resize(static_cast<int>(kWidth * pixelRatio + 0.5),
                       static_cast<int>(kHeight * pixelRatio + 0.5));
    }
    void PollEvents() override {}
    void Draw(DrawList&& list) override { (void)screen_.Update(std::move(list)); }
    bool SaveScreenshot(const DrawList&, const std::string&) override { return false; }
    bool Headless() const override { return false; }
    AudioOut& Audio() override { return audio_; }

  private:
    ScreenCanvas screen_;
    SilentAudio audio_;
};

}  // namespace

int main(int argc, char** argv) {
    const unsigned long long seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 7;
    Log::SetQuiet(true);
    Random::Seed(seed);
    clips::SetSynthesise(false);
    InstallSettings(std::make_unique<SettingsStore>(":memory:"));
    PhoneCanvasBackend backend(argc > 2 ? std::strtod(argv[2], nullptr) : 2.625);
    Engine& eng = TheEngine();
    eng.SetBackend(&backend);
    shell::InstallGame(eng, backend);
    DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
    PLayerInfo::ChooseArcade(DataLoader::MyData[0]);
    eng.LoadSceneNow("PlayScene");
    eng.scene().CreateRoot("Autoplay")->AddComponent<autoplay::AutoplayDriver>();
    std::vector<double> ms;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        eng.Frame(1.0f / 60);
        const double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (eng.FrameWasDrawn()) ms.push_back(spent);
        GameController* gc = GameController::action;
        if (gc && gc->GameState >= 2) break;
    }
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return 1;
    auto at = [&](double q) { return ms[static_cast<size_t>(q * (ms.size() - 1))]; };
    std::printf("{\"frames\":%zu,\"median\":%.2f,\"p99\":%.2f}\n", ms.size(), at(0.5), at(0.99));
    ResetEngine();
    InstallSettings(nullptr);
    return 0;
}
