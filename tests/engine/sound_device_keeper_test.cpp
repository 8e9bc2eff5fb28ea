// The sound device's keeper: a quiet run closes the device, the next sound heard opens it again,
// a device that will not open is told once and tried again, and a slow close never holds up a
// reopening. Most cases step the keeper on the test's thread (`Helper::Caller`).
#include "platform/sound_device_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

using namespace engine;

namespace {

constexpr int kQuiet = 5;  // buffers in a row with nothing heard before the device closes

// Counts what is opened and closed; can refuse to open, and can hold a close until let go.
class FakeDevice final : public SoundDevice {
  public:
    int Open() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++openTries;
        changed_.notify_all();
        if (refusals > 0) {
            --refusals;
            return 0;
        }
        open.push_back(++lastId);
        return lastId;
    }
    std::string Why() override { return "the card is gone"; }
    void Close(int id) override {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !holdCloses; });
        open.erase(std::remove(open.begin(), open.end(), id), open.end());
        ++closes;
        changed_.notify_all();
    }
    void LetClosesGo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            holdCloses = false;
        }
        changed_.notify_all();
    }
    // Wait until `n` closes have finished or `n` openings were tried (or give up after ten
    // seconds, so that a fault fails the test instead of hanging it).
    bool WaitForCloses(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return closes >= n; });
    }
    bool WaitForOpenTries(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return openTries >= n; });
    }
    int OpenCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(open.size());
    }

    int openTries = 0;
    int refusals = 0;
    int closes = 0;
    int lastId = 0;
    bool holdCloses = false;
    std::vector<int> open;  // ids opened and not yet closed

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

void Quiet(SoundDeviceKeeper& keeper, int buffers) {
    for (int i = 0; i < buffers; ++i) keeper.BufferMixed(false);
}

int CountLines(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

}  // namespace

TEST(SoundDeviceKeeper, OnlyAWholeQuietRunClosesTheDeviceAndASoundHeardOpensItAgain) {
    FakeDevice device;
    {
        SoundDeviceKeeper keeper(device, kQuiet, SoundDeviceKeeper::Helper::Caller);
        ASSERT_TRUE(keeper.Start());
        EXPECT_EQ(device.OpenCount(), 1);

        // A heard buffer in the middle starts the run again.
        Quiet(keeper, kQuiet - 1);
        keeper.BufferMixed(true);
        Quiet(keeper, kQuiet - 1);
        keeper.Tend();
        keeper.Settle();
        EXPECT_TRUE(keeper.WantedOpen());
        EXPECT_EQ(device.closes, 0);

        // A sound started on the game's thread also ends the run before the device's next buffer.
        keeper.Heard();
        Quiet(keeper, kQuiet - 1);
        keeper.Tend();
        EXPECT_TRUE(keeper.WantedOpen());

        Quiet(keeper, 1);
        keeper.Tend();
        EXPECT_FALSE(keeper.WantedOpen());
        keeper.Settle();
        ASSERT_TRUE(device.WaitForCloses(1));
        EXPECT_EQ(device.OpenCount(), 0);

        // Closed, the quiet run goes on counting without closing anything more.
        keeper.Tend();
        keeper.Settle();
        EXPECT_EQ(device.closes, 1);

        keeper.Heard();
        EXPECT_TRUE(keeper.WantedOpen());
        keeper.Settle();
        EXPECT_EQ(device.OpenCount(), 1);
        EXPECT_EQ(device.lastId, 2);

        // The count began again at the opening: the old run does not close the new device.
        keeper.Tend();
        keeper.Settle();
        EXPECT_EQ(device.OpenCount(), 1);
    }
    EXPECT_EQ(device.OpenCount(), 0) << "the keeper closes what is open when it goes";
}

TEST(SoundDeviceKeeper, ASoundHeardBeforeTheKeeperActsKeepsTheDeviceOpen) {
    FakeDevice device;
    SoundDeviceKeeper keeper(device, kQuiet, SoundDeviceKeeper::Helper::Caller);
    ASSERT_TRUE(keeper.Start());
    Quiet(keeper, kQuiet);
    keeper.Tend();
    keeper.Heard();
    keeper.Settle();
    EXPECT_EQ(device.closes, 0);
    EXPECT_EQ(device.openTries, 1);
}

TEST(SoundDeviceKeeper, ADeviceThatWillNotOpenAgainIsToldOnceAndTriedAtTheNextSound) {
    Log::SetQuiet(true);
    (void)Log::TakeRecent();
    FakeDevice device;
    SoundDeviceKeeper keeper(device, kQuiet, SoundDeviceKeeper::Helper::Caller);
    ASSERT_TRUE(keeper.Start());
    const std::string told = "Sound device did not open again (the card is gone)";

    int closes = 0;
    auto closeThenTryToOpen = [&] {
        Quiet(keeper, kQuiet);
        keeper.Tend();
        keeper.Settle();
        ASSERT_TRUE(device.WaitForCloses(++closes));
        keeper.Heard();
        keeper.Settle();
    };
    device.refusals = 1;
    closeThenTryToOpen();
    EXPECT_EQ(device.OpenCount(), 0);
    EXPECT_FALSE(keeper.WantedOpen()) << "a failed opening is not retried over and over";
    keeper.Tend();
    keeper.Tend();
    EXPECT_EQ(CountLines(Log::TakeRecent(), told), 1);

    keeper.Heard();  // the next sound tries again, and this time the device opens
    keeper.Settle();
    EXPECT_EQ(device.OpenCount(), 1);
    keeper.Tend();
    EXPECT_EQ(CountLines(Log::TakeRecent(), told), 0);

    device.refusals = 1;  // a later failure is told again
    closeThenTryToOpen();
    keeper.Tend();
    EXPECT_EQ(CountLines(Log::TakeRecent(), told), 1);
    Log::SetQuiet(false);
}

TEST(SoundDeviceKeeper, ASlowCloseDoesNotHoldUpOpeningANewDevice) {
    FakeDevice device;
    device.holdCloses = true;
    SoundDeviceKeeper keeper(device, kQuiet, SoundDeviceKeeper::Helper::Caller);
    ASSERT_TRUE(keeper.Start());
    Quiet(keeper, kQuiet);
    keeper.Tend();
    keeper.Settle();  // returns while the close is held
    keeper.Heard();
    keeper.Settle();
    EXPECT_EQ(device.openTries, 2);
    EXPECT_EQ(device.OpenCount(), 2) << "the new device opened while the old one was still closing";
    EXPECT_EQ(device.closes, 0);
    device.LetClosesGo();
    ASSERT_TRUE(device.WaitForCloses(1));
    EXPECT_EQ(device.open, std::vector<int>{2});
}

TEST(SoundDeviceKeeper, OnItsOwnThreadTheKeeperClosesAndOpensWhenAsked) {
    FakeDevice device;
    {
        SoundDeviceKeeper keeper(device, kQuiet);
        ASSERT_TRUE(keeper.Start());
        Quiet(keeper, kQuiet);
        keeper.Tend();
        ASSERT_TRUE(device.WaitForCloses(1));
        keeper.Heard();
        ASSERT_TRUE(device.WaitForOpenTries(2));
    }
    EXPECT_EQ(device.closes, 2);
    EXPECT_EQ(device.OpenCount(), 0);
}

TEST(SoundDeviceKeeper, ADeviceThatCannotOpenAtStartLeavesTheGameSilent) {
    FakeDevice device;
    device.refusals = 1;
    {
        SoundDeviceKeeper keeper(device, kQuiet);
        EXPECT_FALSE(keeper.Start());
    }
    EXPECT_EQ(device.closes, 0);
}
