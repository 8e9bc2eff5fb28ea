#pragma once
// Links and files the outside services hand to the system. Text from configuration files and
// notifications is outside input: a link is opened only with an allowed scheme (https:,
// mailto:) through the backend's link opener (never a shell), e-mail fields are
// percent-encoded, and picture file names are made by the game.
#include <string>

namespace services {

// True for an https: or mailto: link without spaces or control characters.
[[nodiscard]] bool AllowedLink(const std::string& url, std::string& whyNot);
// Opens an allowed link through the backend. False, with the reason, when it was not opened
// (refused, a headless run, no browser).
bool OpenSafeLink(const std::string& url, std::string& whyNot);
// Every byte but the unreserved characters of a URL as %XX.
[[nodiscard]] std::string PercentEncode(const std::string& text);
// An e-mail draft with this subject and body and no recipient.
[[nodiscard]] std::string MailtoDraft(const std::string& subject, const std::string& body);
// The user's pictures folder: XDG_PICTURES_DIR (from the environment or
// ~/.config/user-dirs.dirs), else ~/Pictures.
[[nodiscard]] std::string PicturesFolder();
// A picture's file name built from the date and time: "Tormalin-20261223-204512.png".
[[nodiscard]] std::string PictureFileName();

}  // namespace services
