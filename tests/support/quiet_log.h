#pragma once
// For tests that feed the game bad input on purpose: the log's lines stay off the terminal while
// the test runs, and what earlier tests wrote is cleared first, so the lines the test takes are
// its own.
#include "platform/log.h"

namespace testsupport {

class QuietLog {
  public:
    QuietLog() {
        engine::Log::SetQuiet(true);
        (void)engine::Log::TakeRecent();
    }
    ~QuietLog() {
        engine::Log::SetQuiet(false);
        (void)engine::Log::TakeRecent();
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace testsupport
