#pragma once
// Helpers shared by the test programs: a private temporary directory, and a harness that kills
// a writing child process at many moments.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tormalin-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// What a writing child tells its parent through shared memory: the write it is about to make
// and the last write that returned. After a kill the store must hold the state after either.
struct WriteMarks {
    std::atomic<int64_t> announced;
    std::atomic<int64_t> committed;
};

// Runs `rounds` rounds: forks a child that calls `child(firstSeq, marks)` (which writes
// forever), kills it with SIGKILL after a delay that differs from round to round (counted,
// in four rounds of five, from the child's first finished write), then calls
// `verify(marks)`, which returns the last write it found in the store; the next round starts
// after it. The parent must hold no open connection to the database while this runs.
// Gives the total number of writes that were found committed.
inline int64_t KillRounds(int rounds, const std::function<void(int64_t, WriteMarks&)>& child,
                          const std::function<int64_t(const WriteMarks&)>& verify) {
    void* memory =
        mmap(nullptr, sizeof(WriteMarks), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) std::abort();
    auto* marks = new (memory) WriteMarks{};
    int64_t next = 1;
    for (int round = 0; round < rounds; ++round) {
        marks->announced = next - 1;
        marks->committed = next - 1;
        const pid_t pid = fork();
        if (pid < 0) std::abort();
        if (pid == 0) {
            child(next, *marks);
            _exit(0);
        }
        // Most rounds wait for the child's first write to return, so that a slow or loaded
        // machine still kills it in the middle of its writing; every fifth round kills it
        // without waiting, which may land while it is still opening the store.
        if (round % 5 != 0) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (marks->committed.load() < next && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // 3 to 60 ms, spread unevenly over the rounds so kills land at many points of the loop.
        const int delayUs = 3000 + static_cast<int>((static_cast<int64_t>(round) * 7919 + 1237) % 57000);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        next = verify(*marks) + 1;
    }
    munmap(memory, sizeof(WriteMarks));
    return next - 1;
}

}  // namespace testsupport
