#pragma once
// What the engine needs from the machine: input events, drawing and sound. The windowed
// backend opens an SDL window; the headless one draws only when a screenshot is asked for
// and plays sound into a recorder.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/render_list.h"

namespace engine {

// Sound output. Channels play one clip each; one-shots mix on free channels.
class AudioOut {
  public:
    virtual ~AudioOut() = default;
    virtual void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
    // Plays `clip` on the numbered music channel, replacing what played there.
    virtual void PlayMusic(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
    virtual void StopMusic(int channel) = 0;
    virtual void SetMusicVolume(int channel, float volume) = 0;
    // Lets go of everything kept for `clip` (stopping a channel that plays it), so that its
    // samples can be freed; played again, it is taken up afresh.
    virtual void Forget(const AudioClip* /*clip*/) {}
    // Every clip started since the last call (effects and music), oldest first.
    [[nodiscard]] std::vector<std::string> TakePlayed();

  protected:
    void Record(const std::string& name) { played_.push_back(name); }

  private:
    std::vector<std::string> played_;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual void PollEvents() = 0;
    // Shows a frame; the backend keeps the list (to find what changed next time).
    virtual void Draw(DrawList&& list) = 0;
    // Makes ahead what drawing `list` will need (a new scene's sprite forms, while its first
    // drawing waits anyway), so that the drawing itself is quicker; how many things it made.
    virtual size_t PrepareDrawing(const DrawList& list) {
        (void)list;
        return 0;
    }
    // Draws `list` off screen and writes it as a PNG.
    virtual bool SaveScreenshot(const DrawList& list, const std::string& path) = 0;
    [[nodiscard]] virtual bool Headless() const = 0;
    // Puts a plain frame of `colour` on screen at once, before any art exists, so that the
    // window shows something the moment it opens; the game's own first frame follows.
    virtual void ShowFirstFrame(Color colour) { (void)colour; }
    // Asks for a new window size; the game sees it from the next frame's input on. Without a
    // window the screen simply takes the new size.
    virtual void Resize(int width, int height);
    // Fullscreen on the desktop's own resolution, or back to the window; false when the
    // backend has no window to change.
    [[nodiscard]] virtual bool CanSwitchFullscreen() const { return false; }
    virtual bool SetFullscreen(bool on) {
        (void)on;
        return false;
    }
    [[nodiscard]] virtual bool Fullscreen() const { return false; }
    // The window's size when not fullscreen, to be remembered (the screen's size otherwise).
    virtual void WindowedSize(int& width, int& height) const;
    [[nodiscard]] virtual bool WantsEveryFrame() const { return false; }
    virtual AudioOut& Audio() = 0;
    // Window: wait so frames come at most 60 times a second (vsync does it when available).
    // With `idleWait` above 0 (a calm or still screen), wait that long instead, or until an
    // event arrives, and say whether one did: game time is then caught up in several steps
    // at once.
    virtual bool PaceFrame(double idleWait) {
        (void)idleWait;
        return false;
    }
    // Hands a web or store link to the system's browser. False, with the reason in `whyNot`,
    // when it could not (or this backend has no browser to hand it to).
    virtual bool OpenLink(const std::string& url, std::string& whyNot) {
        (void)url;
        whyNot = "no browser on this backend";
        return false;
    }
    // Puts text on the system's clipboard. False, with the reason, when there is none. The
    // headless backend keeps a clipboard of its own, which ClipboardText reads back.
    virtual bool SetClipboardText(const std::string& text, std::string& whyNot) {
        (void)text;
        whyNot = "no clipboard on this backend";
        return false;
    }
    [[nodiscard]] virtual std::string ClipboardText() const { return ""; }
};

// Opens the SDL window (or the headless stand-in). Never fails for lack of a display or a
// sound device in headless mode; a window that cannot be opened returns null with a log line.
std::unique_ptr<Backend> MakeSdlBackend(bool headless, int width, int height, const std::string& title);

}  // namespace engine

namespace engine {
// True when the user closed the window.
bool BackendWantsQuit(Backend& backend);
}  // namespace engine
