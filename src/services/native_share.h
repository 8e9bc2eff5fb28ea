#pragma once
// The share component of the menus: the invitation's fields and the share operations the
// scenes bind to buttons.
#include <string>

#include "platform/coroutine.h"
#include "platform/game_object.h"

class NativeShare : public engine::Script<NativeShare> {
  public:
    std::string Sharelink, shareText, gameLink, subject;

    void Start() override;
    // The share button.
    void onShareTouched();
    void ShareScreenshotWithText();
    // A plain-text share straight to the sheet, carrying the store link.
    void Generalshare(const std::string& shareSubject);
    // An image share through a chooser titled `shareSubject`.
    void Share(const std::string& text, const std::string& imagePath, const std::string& url,
               const std::string& shareSubject);
    // A timed sequence: the text (and the picture, when its file exists) straight to the sheet
    // at the end of the frame.
    engine::Task ShareAndroidText(std::string text, std::string imagePath, std::string url);
};
