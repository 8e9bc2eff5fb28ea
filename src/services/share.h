#pragma once
// Sharing: send intents to the platform's share sheet. On a phone the sheet is the system's;
// on the desktop it is an in-game panel (services/share_panel.h).
#include <string>
#include <utility>
#include <vector>

namespace services {

struct ShareIntent {
    std::string action = "ACTION_SEND";
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;  // "EXTRA_TEXT", "EXTRA_SUBJECT", ...
    std::string stream;                                       // a file to share ("EXTRA_STREAM"), or empty
    std::string chooserTitle;  // through a chooser with this title, or straight to the sheet
    [[nodiscard]] std::string Extra(const std::string& key) const;
};

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual void StartActivity(const ShareIntent& intent) = 0;
};

// The desktop's sheet: the share panel.
class PanelShareSheet final : public ShareSheet {
  public:
    void StartActivity(const ShareIntent& intent) override;
};

[[nodiscard]] ShareSheet& Sheet();
// Another sheet in its place (null: the panel); it must outlive its use.
void OverrideShareSheet(ShareSheet* sheet);

// The invitation's parts: the store link, the text, the download sentence and the subject.
struct ShareFields {
    std::string Sharelink, shareText, gameLink, subject;
};
[[nodiscard]] ShareFields MakeShareFields();
// The share button: marks the advert controller so that the return from the sheet shows no
// interstitial, then sends the invitation through a chooser titled "Share Via".
void ShareInvitation(const ShareFields& fields);

}  // namespace services
