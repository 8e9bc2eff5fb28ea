/*
 * Runs the desktop push service: EndInit starts a repeating Poll, which reads the inbox files,
 * checks each one and passes it to Deliver. Deliver shows a toast or a desktop notification and
 * then calls the received handler. The handlers, the display mode and the inbox should be set
 * before EndInit, because its first poll runs at once and may already deliver.
 */
#include "services/push_service.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/backend.h"
#include "platform/desktop_notify.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "services/service_clock.h"
#include "services/toast.h"

namespace fs = std::filesystem;
using engine::Log;

namespace services {

void LocalPush::SetLogLevel(PushLogLevel logLevel, PushLogLevel) {
    // On-screen log alerts are never shown by the desktop service.
    verbose_ = logLevel == PushLogLevel::Verbose || logLevel == PushLogLevel::Debug;
}

void LocalPush::StartInit(const std::string& appId) {
    appId_ = appId;
}

void LocalPush::EndInit() {
    // A second call must not get further, or two polling chains would run side by side.
    if (started_) return;
    started_ = true;
    if (verbose_) Log::Write("push: started for " + appId_);
    Poll();
}

void LocalPush::Poll() {
    CheckInbox();
    // The next poll is queued only after this check ends, so checks never overlap. The callback
    // holds this object's pointer, so the object must outlive it or the service clock must be
    // reset.
    AfterRealSeconds(kInboxSeconds, [this] { Poll(); });
}

void LocalPush::CheckInbox() {
    if (inbox_.empty()) return;
    std::error_code ec;
    fs::create_directories(inbox_, ec);
    // The paths are gathered first because the loop below removes and renames files in the same
    // folder.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(inbox_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // A refused file ends in ".json.bad", whose extension is ".bad", so this test passes over
        // it from then on.
        if (it->path().extension() == ".json" && it->is_regular_file(fileEc)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes delivery follow the names as text, so
    // "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string why;
        std::error_code sizeEc;
        const auto size = fs::file_size(f, sizeEc);
        std::string text;
        // The limit is 65536 bytes, and a file of exactly that size is still read.
        if (sizeEc || size > kMaxFileBytes) {
            why = "too large or unreadable";
        } else {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        bool delivered = false;
        if (why.empty()) {
            // The last argument turns exceptions off, so broken JSON comes back as a discarded
            // value.
            const nlohmann::json n = nlohmann::json::parse(text, nullptr, false);
            if (n.is_discarded() || !n.is_object()) {
                why = "not a JSON object";
            } else if (!n.contains("body") || !n["body"].is_string()) {
                // These type checks must come before the reads below, since get and value throw
                // when a field has another type.
                why = "no \"body\" text";
            } else if (n.contains("title") && !n["title"].is_string()) {
                why = "\"title\" is not text";
            } else if (n.contains("additionalData") && !n["additionalData"].is_object() &&
                       !n["additionalData"].is_null()) {
                why = "\"additionalData\" is not an object";
            } else {
                const std::string title = n.value("title", std::string("Tormalin"));
                // A null "additionalData" is treated like a missing one and becomes the empty
                // string.
                const std::string data = n.contains("additionalData") && n["additionalData"].is_object()
                                             ? n["additionalData"].dump()
                                             : "";
                delivered = Deliver(title, n["body"].get<std::string>(), data, why);
            }
        }
        std::error_code moveEc;
        if (delivered) {
            fs::remove(f, moveEc);
        } else {
            // A bad file is kept for the player to look at, renamed so it is not read again.
            Log::Write("push: " + f.filename().string() + " is not a notification (" + why +
                       "); renamed to " + f.filename().string() + ".bad");
            fs::rename(f, fs::path(f.string() + ".bad"), moveEc);
        }
        if (moveEc)
            Log::Write("push: cannot move " + f.filename().string() +
                       " out of the inbox: " + moveEc.message());
    }
}

bool LocalPush::Deliver(const std::string& title, const std::string& body, const std::string& additionalData,
                        std::string& whyNot) {
    PushNotification n;
    n.title = title;
    n.body = body;
    if (!additionalData.empty()) {
        // Checked here as well, since direct callers do not come through CheckInbox.
        const nlohmann::json data = nlohmann::json::parse(additionalData, nullptr, false);
        if (data.is_discarded() || !data.is_object()) {
            whyNot = "the additional data is not a JSON object";
            return false;
        }
        n.additionalData = data.dump();
    }
    const bool inFront = engine::Input::HasFocus();
    // The toast needs both focus and the InAppAlert mode; the default mode uses the desktop
    // notification even in front.
    if (inFront && display_ == InFocusDisplay::InAppAlert) {
        n.displayType = "InAppAlert";
        // The toast may be touched long after this call has returned, so it carries its own copies
        // of the handler and the notification.
        Handler opened = opened_;
        PushNotification copy = n;
        ShowToast(title + ": " + body, [opened, copy] {
            if (opened) opened(copy);
        });
    } else {
        n.displayType = "Notification";
        engine::Backend* b = engine::TheEngine().backend();
        // This reason stands when there is no backend or a headless one, because the notification
        // call is then skipped.
        std::string why = "headless";
        if (!b || b->Headless() || !engine::ShowDesktopNotification(title, body, why))
            Log::Write("push: no desktop notification (" + why + ")");
    }
    // Runs whichever way the notification was shown, and even if the desktop could not show it.
    // The result reports only whether the data was accepted.
    if (received_) received_(n);
    return true;
}

}  // namespace services
