#pragma once
// The social network's app-event service: initialise (with a callback once ready), report
// the application's activation, and log an app event with parameters.
#include <functional>
#include <optional>
#include <string>

#include "services/event_log.h"

namespace services {

class SocialService {
  public:
    virtual ~SocialService() = default;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const EventParams& parameters) = 0;
};

// The desktop's social service: it gets ready a moment after its initialisation starts and
// keeps its events in the settings store's events table.
class LocalSocial final : public SocialService {
  public:
    static constexpr float kInitSeconds = 0.3f;
    [[nodiscard]] bool IsInitialized() const override { return ready_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const EventParams& parameters) override;
    [[nodiscard]] int InitCalls() const { return initCalls_; }

  private:
    bool ready_ = false;
    bool starting_ = false;
    int initCalls_ = 0;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace services
