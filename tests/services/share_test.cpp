// Sharing: the invitation's text, the desktop's share panel and its three actions, the
// return from the sheet, a share whose picture is missing, and the links the game may open.
#include <filesystem>
#include <fstream>

#include "platform/backend.h"
#include "services/native_share.h"
#include "services/safe_links.h"
#include "services/share.h"
#include "services/share_panel.h"
#include "services/toast.h"
#include "services_fixture.h"

namespace services_test {
namespace {

namespace fs = std::filesystem;

// Keeps what was sent instead of showing a sheet.
class RecordingSheet final : public services::ShareSheet {
  public:
    void StartActivity(const services::ShareIntent& intent) override { sent.push_back(intent); }
    // In order of sending, so back() is the newest.
    std::vector<services::ShareIntent> sent;
};

// The headless backend, but links open (and are remembered).
class LinkBackend final : public engine::Backend {
  public:
    LinkBackend() : inner_(engine::MakeSdlBackend(true, 480, 800, "test")) {}
    void PollEvents() override {}
    void Draw(engine::DrawList&&) override {}
    bool SaveScreenshot(const engine::DrawList& list, const std::string& path) override {
        return inner_->SaveScreenshot(list, path);
    }
    // The inner backend is headless, but this one says it is not, so code that asks is told there
    // is a window.
    [[nodiscard]] bool Headless() const override { return false; }
    engine::AudioOut& Audio() override { return inner_->Audio(); }
    // The reason is left untouched, as the link counts as opened. Nothing leaves the test.
    bool OpenLink(const std::string& url, std::string&) override {
        opened.push_back(url);
        return true;
    }
    bool SetClipboardText(const std::string& text, std::string& why) override {
        return inner_->SetClipboardText(text, why);
    }
    [[nodiscard]] std::string ClipboardText() const override { return inner_->ClipboardText(); }
    std::vector<std::string> opened;

  private:
    std::unique_ptr<engine::Backend> inner_;
};

// Compared character for character, so the two spaces before the link belong to the text.
constexpr char kInvitation[] =
    "Play with me with new free game Tormalin! Download the game on play store at  "
    "https://play.google.com/store/apps/details?id=com.tormalin.match3";

class Sharing : public AdScene {
  protected:
    void SetUp() override {
        AdScene::SetUp();
        engine::TheEngine().SetBackend(&backend);
        share = engine::TheEngine().scene().CreateRoot("NativeShare")->AddComponent<NativeShare>();
        Run(1);
    }
    void TearDown() override {
        services::CloseSharePanel();
        // A test's RecordingSheet is a local and is already gone here, so the pointer to it must
        // be dropped before anything shares again.
        services::OverrideShareSheet(nullptr);
        AdScene::TearDown();
        // The backend is a member of this fixture. It stays in place while the engine is reset,
        // and the engine must let go of it before the fixture is destroyed.
        engine::TheEngine().SetBackend(nullptr);
    }
    LinkBackend backend;
    NativeShare* share = nullptr;
};

TEST_F(Sharing, TheShareButtonSendsTheInvitationThroughTheChooser) {
    RecordingSheet sheet;
    services::OverrideShareSheet(&sheet);
    share->onShareTouched();
    // No frame has run since the touch: this path sends at once, while ShareAndroidText waits for
    // the end of the frame.
    ASSERT_EQ(sheet.sent.size(), 1u);
    const services::ShareIntent& i = sheet.sent[0];
    EXPECT_EQ(i.action, "ACTION_SEND");
    EXPECT_EQ(i.type, "text/plain");
    EXPECT_EQ(i.chooserTitle, "Share Via");
    EXPECT_EQ(i.Extra("EXTRA_TEXT"), kInvitation);
    EXPECT_EQ(i.Extra("EXTRA_SUBJECT"), "Tormalin");
}

TEST_F(Sharing, AShareWithAMissingPictureStillSendsTheText) {
    RecordingSheet sheet;
    services::OverrideShareSheet(&sheet);
    // The process id in the name keeps test runs at the same time from using each other's file.
    const fs::path picture =
        fs::temp_directory_path() / ("tormalin-share-" + std::to_string(::getpid()) + ".png");
    fs::remove(picture);
    // One sheet serves both passes, so the counts add up: 0 then 1 without the picture, 1 then 2
    // with it.
    for (bool exists : {false, true}) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the share looks for it.
        if (exists) std::ofstream(picture) << "png";
        // The coroutine runs up to its first wait inside this call, which is why its log line can
        // be checked before a frame. The first argument does not appear in the expected text or
        // subject.
        share->StartCoroutine(share->ShareAndroidText("unused", picture.string(), "https://example.org/t"));
        EXPECT_TRUE(Has(TakeLog(), "ShareAndroidText"));
        EXPECT_EQ(sheet.sent.size(), exists ? 1u : 0u);  // sent at the end of the frame
        Run(1);
        ASSERT_EQ(sheet.sent.size(), exists ? 2u : 1u);
        const services::ShareIntent& i = sheet.sent.back();
        // The type stays that of an image even when there is no picture; only the stream is then
        // empty.
        EXPECT_EQ(i.type, "image/*");
        EXPECT_EQ(i.Extra("EXTRA_TEXT"), "Play game Quillon Drift its amazing!! @ \nhttps://example.org/t");
        EXPECT_EQ(i.Extra("EXTRA_SUBJECT"), "Share game");
        EXPECT_EQ(i.stream, exists ? picture.string() : "");
        EXPECT_TRUE(Has(TakeLog(), exists ? "File exist : true" : "File exist : false"));
    }
    fs::remove(picture);
}

TEST_F(Sharing, AReturnFromTheShareSheetShowsNoInterstitialAndTheNextReturnDoes) {
    MakeController();
    // The share ends in one of two ways: the player leaves the window and returns, or only closes
    // the panel. Both must pass as a return without an interstitial, and both must use up
    // onShareTouch, or the next real return would be skipped too.
    for (bool wentOut : {true, false}) {
        SCOPED_TRACE(wentOut);
        share->onShareTouched();
        ASSERT_TRUE(services::SharePanelOpen());
        EXPECT_TRUE(ctl->onShareTouch);
        if (wentOut) {  // to the mail program and back
            Focus(false);
            Focus(true);
        }
        // After a trip outside, closing the panel must not act as one more ordinary return, as
        // that would show the interstitial and fail the Loaded check below.
        services::CloseSharePanel();
        Run(2);
        EXPECT_TRUE(Has(TakeLog(), "GameResumed in if returns"));
        EXPECT_FALSE(ctl->onShareTouch);
        EXPECT_EQ(StateOf(ctl->interstitialAdMob), ads::AdState::Loaded);
        Focus(false);
        Focus(true);
        EXPECT_EQ(StateOf(ctl->interstitialAdMob), ads::AdState::Shown);
        ASSERT_TRUE(ads::CloseShownAdvert());
        // Time for the next interstitial to load, so the second pass also starts from Loaded.
        RunSeconds(1);
    }
}

TEST_F(Sharing, ThePanelCopiesSavesAPictureAndOpensAMailDraftAndSaysSo) {
    // Removed before the test, so the one file found later must be the one the action saved. The
    // action also has to create the directory, since listing a missing one throws.
    const fs::path pictures = fs::temp_directory_path() / ("tormalin-pictures-" + std::to_string(::getpid()));
    fs::remove_all(pictures);
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    share->onShareTouched();
    ASSERT_TRUE(services::SharePanelOpen());

    // An empty string means success; otherwise the action returns the text of what went wrong.
    EXPECT_EQ(services::RunShareAction("copy"), "");
    EXPECT_EQ(backend.ClipboardText(), kInvitation);
    EXPECT_EQ(services::ToastText(), std::optional<std::string>("Copied the invitation to the clipboard"));

    EXPECT_EQ(services::RunShareAction("picture"), "");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(pictures)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with the prefix.
    EXPECT_EQ(files[0].filename().string().rfind("Tormalin-", 0), 0u);
    // A low bound that catches an empty or cut-off file without fixing the picture's exact size.
    EXPECT_GT(fs::file_size(files[0]), 100u);
    EXPECT_EQ(services::LastShareResult(), "Saved a picture in " + files[0].string());

    EXPECT_EQ(services::RunShareAction("mail"), "");
    ASSERT_EQ(backend.opened.size(), 1u);
    // The draft names no recipient. Encoding the body matters because the invitation holds
    // characters such as ? and =, which have a meaning of their own in a link.
    EXPECT_EQ(backend.opened[0], "mailto:?subject=Tormalin&body=" + services::PercentEncode(kInvitation));
    EXPECT_EQ(services::LastShareResult(), "Opened an e-mail draft");

    // An unknown action returns the list of known ones. Once the panel is closed, even a known
    // action is refused.
    EXPECT_EQ(services::RunShareAction("print"), "share copy|picture|mail");
    services::CloseSharePanel();
    EXPECT_EQ(services::RunShareAction("copy"), "no share panel is open");
    ::unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(pictures);
}

TEST(SafeLinks, OnlyHttpsAndMailtoWithoutSpacesOpen) {
    // An allowed scheme is not enough: a space or a line break anywhere refuses the link, as in
    // the two https cases that fail. The empty link is refused as well.
    const std::pair<const char*, bool> cases[] = {{"https://play.google.com/store/apps/details?id=x", true},
                                                  {"mailto:?subject=a&body=b", true},
                                                  {"http://example.org", false},
                                                  {"market://details?id=x", false},
                                                  {"javascript:alert(1)", false},
                                                  {"file:///etc/passwd", false},
                                                  {"https://a b", false},
                                                  {"https://a\nb", false},
                                                  {"; rm -rf ~", false},
                                                  {"", false}};
    for (auto [url, allowed] : cases) {
        std::string why;
        EXPECT_EQ(services::AllowedLink(url, why), allowed) << url;
        // The reason is filled in exactly when the link is refused, so a caller can show it as it
        // stands.
        EXPECT_EQ(why.empty(), allowed) << url;
    }
    // Encoding goes byte by byte, so one letter of two UTF-8 bytes becomes %C3%BC. The tilde is
    // kept, while & and = are encoded so that they cannot split a query.
    EXPECT_EQ(services::PercentEncode("a b&c=\xC3\xBC~"), "a%20b%26c%3D%C3%BC~");
}

}  // namespace
}  // namespace services_test
