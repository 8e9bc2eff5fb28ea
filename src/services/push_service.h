#pragma once
// The push-notification service: started with an application identifier, two handlers
// (a notification received, a notification opened by the player), how a notification that
// arrives while the game is in front is shown, and log levels.
#include <functional>
#include <optional>
#include <string>

namespace services {

struct PushNotification {
    std::string title;
    std::string body;
    std::string displayType;                    // "InAppAlert" in front, "Notification" behind
    std::optional<std::string> additionalData;  // a JSON object, when the notification has one
};

enum class PushLogLevel { None, Error, Warn, Info, Debug, Verbose };
enum class InFocusDisplay { None, InAppAlert, Notification };

class PushService {
  public:
    using Handler = std::function<void(const PushNotification&)>;
    virtual ~PushService() = default;
    virtual void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) = 0;
    virtual void StartInit(const std::string& appId) = 0;
    virtual void HandleNotificationReceived(Handler handler) = 0;
    virtual void HandleNotificationOpened(Handler handler) = 0;
    virtual void InFocusDisplaying(InFocusDisplay display) = 0;
    virtual void EndInit() = 0;
};

// The desktop's push service. Notifications come from JSON files dropped in an inbox folder
// under the data directory ({"body": text, "title": text, "additionalData": object}; read and
// removed about once a second) and from the script's `notify`. In front they show as the
// in-app alert (a toast; touching it opens the notification); behind, through the desktop's
// notification service when there is one.
class LocalPush final : public PushService {
  public:
    static constexpr float kInboxSeconds = 1.0f;
    static constexpr size_t kMaxFileBytes = size_t{64} * 1024;

    void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) override;
    void StartInit(const std::string& appId) override;
    void HandleNotificationReceived(Handler handler) override { received_ = std::move(handler); }
    void HandleNotificationOpened(Handler handler) override { opened_ = std::move(handler); }
    void InFocusDisplaying(InFocusDisplay display) override { display_ = display; }
    void EndInit() override;

    // The inbox folder (made when missing); empty: no inbox.
    void SetInbox(const std::string& folder) { inbox_ = folder; }
    // Reads every notification file in the inbox now.
    void CheckInbox();
    // Delivers one notification; `additionalData` must be a JSON object or empty. False, with
    // the reason, when it is not one.
    bool Deliver(const std::string& title, const std::string& body, const std::string& additionalData,
                 std::string& whyNot);
    [[nodiscard]] bool Started() const { return started_; }

  private:
    void Poll();
    Handler received_, opened_;
    InFocusDisplay display_ = InFocusDisplay::Notification;
    std::string appId_, inbox_;
    bool started_ = false;
    bool verbose_ = false;
};

}  // namespace services
