/*
 * Keeps the invitation's texts in public fields and turns button presses into share requests.
 * Start fills the fields, so it has to run before onShareTouched or Generalshare, which send them.
 * onShareTouched hands them to ShareInvitation, while the other operations fill a ShareIntent and
 * start it on the sheet.
 */
#include "services/native_share.h"

#include <filesystem>

#include "platform/log.h"
#include "services/share.h"

using engine::Log;

void NativeShare::Start() {
    const services::ShareFields f = services::MakeShareFields();
    subject = f.subject;
    shareText = f.shareText;
    Sharelink = f.Sharelink;
    gameLink = f.gameLink;
}

void NativeShare::onShareTouched() {
    services::ShareInvitation({Sharelink, shareText, gameLink, subject});
}

void NativeShare::ShareScreenshotWithText() {
    Log::Write("ShareScreenshotWithText");
    Generalshare("");
}

void NativeShare::Generalshare(const std::string& shareSubject) {
    services::ShareIntent intent;
    intent.type = "text/plain";
    intent.extras = {{"EXTRA_SUBJECT", shareSubject}, {"EXTRA_TEXT", Sharelink}};
    services::Sheet().StartActivity(intent);
}

void NativeShare::Share(const std::string& text, const std::string&, const std::string& url,
                        const std::string& shareSubject) {
    services::ShareIntent intent;
    intent.type = "image/png";
    intent.stream = url;
    intent.extras = {{"EXTRA_TEXT", text}};
    intent.chooserTitle = shareSubject;
    services::Sheet().StartActivity(intent);
}

// The strings are taken by value because the coroutine suspends until the end of the frame, when a
// reference to a caller's temporary would already be dead.
engine::Task NativeShare::ShareAndroidText(std::string text, std::string imagePath, std::string url) {
    (void)text;
    Log::Write("ShareAndroidText");
    co_await engine::WaitForEndOfFrame();
    services::ShareIntent intent;
    intent.type = "image/*";
    intent.extras = {{"EXTRA_SUBJECT", "Share game"},
                     {"EXTRA_TITLE", "Hey install game :)"},
                     {"EXTRA_TEXT", "Play game Quillon Drift its amazing!! @ \n" + url}};
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    // Without a picture the text is still shared, just with no stream.
    const bool exists = !imagePath.empty() && std::filesystem::exists(imagePath, ec);
    Log::Write(std::string("File exist : ") + (exists ? "true" : "false"));
    if (exists) intent.stream = imagePath;
    services::Sheet().StartActivity(intent);
}
