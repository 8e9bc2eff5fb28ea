#pragma once
// Results of slow work that gives the same bytes every time (pictures painted, sounds
// synthesised), kept in files between runs so that a later start reads them instead of making
// them again. Entries are named by a key and kept in a folder of this very program (named by
// its build id), so a rebuilt game never reads what an older one made; the folders of other
// builds are removed. A file that is short, damaged or not one of ours is passed over with a
// log line, and the caller makes the result again and stores it over the bad file. Stores go
// through a file of their own renamed into place, so a reader (another run, another thread) sees
// a whole entry or none.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DiskCache {
  public:
    // What one program's folder may hold: enough for every picture at a phone's or a 4K
    // screen's scale, with room for a resize or two.
    static constexpr uint64_t kDefaultMaxBytes = uint64_t{256} << 20;

    // Entries under `dir`/`program`/; `program` names this build (ProgramId()).
    DiskCache(std::string dir, std::string program, uint64_t maxBytes = kDefaultMaxBytes);

    // The bytes stored under `key`, or nothing: none stored, or a file passed over (logged).
    // Safe to call from several threads at once, as is Store.
    [[nodiscard]] std::optional<std::vector<uint8_t>> Load(const std::string& key) const;
    // Stores `bytes` under `key`, replacing what was there. False (logged once) when the file
    // cannot be written or the folder holds its bound already.
    bool Store(const std::string& key, const std::vector<uint8_t>& bytes);
    // Removes the folders other builds left under `dir`, and stores this program's runs broke
    // off (a killed game) more than a minute ago.
    void RemoveStale() const;

    // This program's folder.
    [[nodiscard]] const std::string& Folder() const { return folder_; }
    // The file an entry is kept in.
    [[nodiscard]] std::string PathOf(const std::string& key) const;

    // The running program's build id (the linker's hash of the whole program) in hex, or ""
    // where it has none: a cache is then not worth having, since nothing would tell a changed
    // program from this one.
    [[nodiscard]] static std::string ProgramId();

  private:
    std::string dir_, program_, folder_;
    uint64_t maxBytes_;
    std::mutex mutex_;  // the first look at the folder's size
    bool sized_ = false;
    std::atomic<uint64_t> bytes_{0};  // what the folder holds, as far as this run knows
    std::atomic<uint64_t> nextTemp_{0};
    std::atomic<bool> failed_{false};  // a failed store was logged
    std::atomic<bool> full_{false};    // the bound was logged
};

// A 64-bit hash of `size` bytes, four lanes at a time (a few gigabytes a second): the check
// that a cached file reads back as it was written.
[[nodiscard]] uint64_t ContentHash(const uint8_t* data, size_t size);

}  // namespace engine
