/*
 * Keeps blocks of bytes on disk between runs, one file per key, in a folder that belongs to one
 * build of the program. Store writes a temporary file and renames it into place; Load gives the
 * bytes back only if header, file size, key and content hash all agree, and otherwise reports
 * nothing, so that the caller makes them again. Both find the file through a hash of the key. The
 * first Store measures the folder, and a running byte count then holds later ones to the limit.
 * RemoveStale clears the folders of other builds and abandoned temporary files.
 */
#include "platform/disk_cache.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/log.h"

#if defined(__GLIBC__)
#include <elf.h>
#include <link.h>
#endif
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file: this header, the key, then the bytes. The numbers are in the machine's own order;
// a file from a machine of the other order fails the format check.
constexpr char kMagic[8] = {'T', 'o', 'r', 'C', 'a', 'c', 'h', 'e'};
constexpr uint32_t kFormat = 1;
struct Header {
    char magic[8];
    uint32_t format;
    uint32_t keyBytes;
    uint64_t payloadBytes;
    uint64_t hash;  // ContentHash of the payload
};
// The struct goes to disk as raw memory, so padding would change the file layout: 8 + 4 + 4 + 8 +
// 8 = 32. A changed layout needs a new kFormat.
static_assert(sizeof(Header) == 32);

constexpr uint64_t kP1 = 11400714785074694791ULL;
constexpr uint64_t kP2 = 14029467366897019727ULL;
constexpr uint64_t kP3 = 1609587929392839161ULL;
constexpr uint64_t kP4 = 9650029242287828579ULL;
constexpr uint64_t kP5 = 2870177450012600261ULL;

// `r` must lie between 1 and 63: at 0 the right shift would be by the full 64 bits, which is
// undefined.
uint64_t Rotl(uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}
// Copied rather than read through a cast pointer, since `p` may have any alignment.
uint64_t Read64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
uint64_t Round(uint64_t acc, uint64_t word) {
    return Rotl(acc + word * kP2, 31) * kP1;
}
uint64_t Merge(uint64_t h, uint64_t lane) {
    return (h ^ Round(0, lane)) * kP1 + kP4;
}

std::string Hex(const uint8_t* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        s += kDigits[data[i] >> 4];
        s += kDigits[data[i] & 15];
    }
    return s;
}

// Accepts just the lower-case digits that Hex writes, and at least 16 of them. RemoveStale deletes
// whole folders on the strength of this test, so a folder named "cafe" or "screenshots" is left
// alone.
bool IsHexName(const std::string& name) {
    if (name.size() < 16) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Store puts this in temporary names and RemoveStale searches for it. A finished entry is hex
// digits and ".bin", so it can't match.
constexpr const char* kTempMark = ".tmp-";

// Only logs; the file stays where it is until a later Store of the same key renames a new one over
// it.
void PassOver(const std::string& path, const std::string& why) {
    Log::Write("Cache: passed over " + path + " (" + why + "); made again");
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

#if defined(__GLIBC__)
// The build id note among the main program's loaded notes.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        // The loader gives the program's load address as a number: the notes lie at it plus
        // their segment's address.
        const ElfW(Addr) address = info->dlpi_addr + ph.p_vaddr;
        const auto* at = reinterpret_cast<const uint8_t*>(address);  // NOLINT(performance-no-int-to-ptr)
        const uint8_t* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const uint8_t* name = at + sizeof note;
            // Name and description are each padded to four bytes: a length of 5 takes 8, a length
            // of 20 stays 20.
            const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
            const uint8_t* next = desc + ((note.n_descsz + 3) & ~3u);
            // A note that claims to reach past its segment ends the walk before its name or
            // description is read.
            if (next > end) break;
            // The name's length counts its closing zero, hence 4 for "GNU".
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                note.n_descsz > 0) {
                id = Hex(desc, note.n_descsz);
                // Any non-zero return stops dl_iterate_phdr.
                return 1;
            }
            at = next;
        }
    }
    return 1;  // only the first object (the program itself) is looked at
}
#endif

}  // namespace

// Built like XXH64 with seed zero, except that the tail goes from 8-byte words straight to single
// bytes, so the two differ when four or more bytes are left over. 45 bytes are taken as one block
// of 32, one word of 8 and five single bytes. The result both names files and checks payloads, so
// after any change here existing entries are no longer found.
uint64_t ContentHash(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    uint64_t h;
    if (size >= 32) {
        uint64_t a = kP1 + kP2, b = kP2, c = 0, d = 0 - kP1;
        for (; p + 32 <= end; p += 32) {
            a = Round(a, Read64(p));
            b = Round(b, Read64(p + 8));
            c = Round(c, Read64(p + 16));
            d = Round(d, Read64(p + 24));
        }
        h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18);
        h = Merge(Merge(Merge(Merge(h, a), b), c), d);
    } else {
        h = kP5;
    }
    // Mixing in the length sets apart inputs that differ only in how many bytes they have.
    h += size;
    for (; p + 8 <= end; p += 8) h = Rotl(h ^ Round(0, Read64(p)), 27) * kP1 + kP4;
    for (; p < end; ++p) h = Rotl(h ^ (*p * kP5), 11) * kP1;
    // The last shifts and multiplications spread each input bit over the whole result.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

// `folder_` is built from the members, not the moved-from parameters, so the class must declare
// `dir_` and `program_` before it.
DiskCache::DiskCache(std::string dir, std::string program, uint64_t maxBytes)
    : dir_(std::move(dir)),
      program_(std::move(program)),
      folder_(dir_ + "/" + program_),
      maxBytes_(maxBytes) {}

// Two keys with the same hash share a path: the later Store replaces the earlier entry, and Load
// tells them apart by the key kept in the file.
std::string DiskCache::PathOf(const std::string& key) const {
    const uint64_t h = ContentHash(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    uint8_t bytes[8];
    // Highest byte first (shift 56 down to 0), so the name reads as the number does in hex, 16
    // digits long.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(h >> (56 - 8 * i));
    return folder_ + "/" + Hex(bytes, 8) + ".bin";
}

std::optional<std::vector<uint8_t>> DiskCache::Load(const std::string& key) const {
    const std::string path = PathOf(key);
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;  // not stored yet
    // The size of the file opened, not of the path: a store may rename another into place meanwhile.
    const long end = std::fseek(f.get(), 0, SEEK_END) == 0 ? std::ftell(f.get()) : -1;
    const uintmax_t size = end < 0 ? 0 : static_cast<uintmax_t>(end);
    Header header;
    if (end < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0 || size < sizeof header ||
        std::fread(&header, sizeof header, 1, f.get()) != 1) {
        PassOver(path, "shorter than its header");
        return std::nullopt;
    }
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        PassOver(path, "not a cache file");
        return std::nullopt;
    }
    if (header.format != kFormat) {
        PassOver(path, "of another format");
        return std::nullopt;
    }
    if (header.keyBytes != key.size()) {
        PassOver(path, "of another entry");
        return std::nullopt;
    }
    const uintmax_t expected = sizeof header + uintmax_t{header.keyBytes} + header.payloadBytes;
    // With a 10-byte key and a 100-byte payload the file must be 32 + 10 + 100 = 142 bytes. The
    // first test is needed because a huge payloadBytes could wrap the sum round to the real size;
    // it also bounds the allocation below.
    if (header.payloadBytes > size || size != expected) {
        PassOver(path, size < expected ? "cut short" : "longer than its entry");
        return std::nullopt;
    }
    std::string stored(key.size(), '\0');
    if (!key.empty() && std::fread(stored.data(), 1, stored.size(), f.get()) != stored.size()) {
        PassOver(path, "cut short");
        return std::nullopt;
    }
    if (stored != key) {
        PassOver(path, "of another entry");
        return std::nullopt;
    }
    std::vector<uint8_t> payload(header.payloadBytes);
    if (!payload.empty() && std::fread(payload.data(), 1, payload.size(), f.get()) != payload.size()) {
        PassOver(path, "cut short");
        return std::nullopt;
    }
    if (ContentHash(payload.data(), payload.size()) != header.hash) {
        PassOver(path, "damaged: its bytes do not match their check");
        return std::nullopt;
    }
    return payload;
}

bool DiskCache::Store(const std::string& key, const std::vector<uint8_t>& bytes) {
    if (program_.empty() || dir_.empty()) return false;
    const uint64_t size = sizeof(Header) + key.size() + bytes.size();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Measured once, by the first Store; a folder that does not exist yet sets `ec`, ends the
        // loop and counts as zero.
        if (!sized_) {
            sized_ = true;
            std::error_code ec;
            uint64_t held = 0;
            for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code sizeError;
                if (it->is_regular_file(sizeError)) held += it->file_size(sizeError);
            }
            bytes_ = held;
        }
    }
    if (bytes_.load() + size > maxBytes_) {
        // The exchange returns the old value, so one message is logged however many stores are
        // refused.
        if (!full_.exchange(true))
            Log::Write("Cache: " + folder_ + " holds " + std::to_string(maxBytes_ >> 20) +
                       " MiB already; nothing more is kept in this run");
        return false;
    }
    const std::string path = PathOf(key);
    std::error_code ec;
    // An error here needs no check of its own: without the folder, the fopen below fails and is
    // reported.
    fs::create_directories(folder_, ec);
#if !defined(_WIN32)
    const long long pid = static_cast<long long>(getpid());
#else
    const long long pid = 0;
#endif
    // The process id and the counter keep writers of the same key off each other's temporary file.
    // It lies beside its target because a rename can't cross file systems.
    const std::string temp = path + kTempMark + std::to_string(pid) + "-" + std::to_string(nextTemp_++);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFormat;
    header.keyBytes = static_cast<uint32_t>(key.size());
    header.payloadBytes = bytes.size();
    header.hash = ContentHash(bytes.data(), bytes.size());
    bool written = false;
    if (File f{std::fopen(temp.c_str(), "wb")}) {
        written = std::fwrite(&header, sizeof header, 1, f.get()) == 1 &&
                  (key.empty() || std::fwrite(key.data(), 1, key.size(), f.get()) == key.size()) &&
                  (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
        // Closing flushes the last buffered bytes, so its result counts too. It stands before the
        // `&&` so that the file is closed even after a failed write, and release() keeps
        // FileCloser from closing it again.
        written = std::fclose(f.release()) == 0 && written;
    }
    if (written) {
        // Readers find the old entry or the complete new one under this name, never a half-written
        // file.
        fs::rename(temp, path, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(temp, ec);
        if (!failed_.exchange(true)) Log::Write("Cache: cannot write " + path + "; made again next run");
        return false;
    }
    bytes_ += size;
    return true;
}

void DiskCache::RemoveStale() const {
    if (program_.empty() || dir_.empty()) return;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // Spares this build's own folder and whatever does not look like a build's folder.
        if (name == program_ || !IsHexName(name) || !it->is_directory(typeError)) continue;
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
        if (!removeError) Log::Write("Cache: removed what another build kept in " + it->path().string());
    }
    // A younger temporary file may still be in use by another running copy of the game; one
    // untouched for a minute is taken as left behind.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().find(kTempMark) == std::string::npos) continue;
        std::error_code timeError;
        // The error is tested after the call: on failure last_write_time returns the earliest
        // possible time, which would pass for old.
        if (it->last_write_time(timeError) < old && !timeError) fs::remove(it->path(), timeError);
    }
}

// The build id in hex, 40 digits for one of 20 bytes. It is empty where the C library is not glibc
// or the program has no such note, and a cache given an empty id stores and removes nothing.
std::string DiskCache::ProgramId() {
    std::string id;
#if defined(__GLIBC__)
    dl_iterate_phdr(FindBuildId, &id);
#endif
    return id;
}

}  // namespace engine
