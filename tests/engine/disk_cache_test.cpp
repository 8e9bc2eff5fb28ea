// The cache on disk: what is stored reads back byte for byte under its own key only, a build
// never reads another build's files, and every kind of bad file (short, damaged, foreign, of
// another entry) is passed over with a log line and replaced by the next store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../support/quiet_log.h"
#include "../support/test_support.h"
#include "platform/disk_cache.h"
#include "platform/log.h"

using engine::DiskCache;
namespace fs = std::filesystem;

namespace {

// Entries are stored and loaded through a cache in a temporary folder, and its files are also
// read, cut and altered from outside to see what Load makes of them. A load is judged by the
// optional it returns and by the log lines it leaves, which Logged takes out as it reads them. A
// cache is made from a base folder, a program id and, at times, a bound in bytes; two caches on
// one base folder share files only when their ids are equal. The last two tests cover the content
// hash and the program id.
const std::string kProgram = "0123456789abcdef0123";
const std::string kOtherProgram = "fedcba98765432100123";

// Repeatable data that differs between seeds. The part i * 7 repeats every 256 bytes, and i >> 8
// adds one more for each such block, so neighbouring blocks are not alike: with seed 3, byte 0 is
// 3 and byte 256 is 4.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return b;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next Load.
void Spill(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Taking the lines also clears them, and a call drops even those that do not match, so one set of
// lines can be asked about only once.
bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::TakeRecent())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class DiskCacheTest : public ::testing::Test {
  protected:
    testsupport::QuietLog quiet_;
    testsupport::TempDir dir_;
    // Needs dir_, so it is declared after it: members are built in this order and destroyed in
    // reverse.
    DiskCache cache_{dir_.Path().string(), kProgram};
};

TEST_F(DiskCacheTest, WhatIsStoredReadsBackUnderItsOwnKeyOnly) {
    EXPECT_FALSE(cache_.Load("art/jewel/0@1").has_value()) << "nothing stored yet";
    EXPECT_FALSE(Logged("Cache:")) << "a file not there yet is no fault";
    const auto a = Bytes(100000, 3), b = Bytes(5, 9);
    ASSERT_TRUE(cache_.Store("art/jewel/0@1", a));
    ASSERT_TRUE(cache_.Store("art/jewel/0@1.25", b));
    // An entry of no bytes has to read back as an empty vector, not as the nullopt of a missing
    // one.
    ASSERT_TRUE(cache_.Store("empty", {}));
    EXPECT_EQ(cache_.Load("art/jewel/0@1"), a);
    EXPECT_EQ(cache_.Load("art/jewel/0@1.25"), b);
    EXPECT_EQ(cache_.Load("empty"), std::vector<uint8_t>{});
    EXPECT_FALSE(cache_.Load("art/jewel/1@1").has_value());
    // A store replaces.
    ASSERT_TRUE(cache_.Store("art/jewel/0@1", b));
    EXPECT_EQ(cache_.Load("art/jewel/0@1"), b);
    EXPECT_TRUE(fs::exists(cache_.PathOf("empty")));
    EXPECT_EQ(fs::path(cache_.PathOf("empty")).parent_path(), fs::path(cache_.Folder()));
}

TEST_F(DiskCacheTest, ABuildNeverReadsWhatAnotherBuildKept) {
    ASSERT_TRUE(cache_.Store("key", Bytes(64, 1)));
    // Same base folder and same key as cache_; only the program id keeps the two apart.
    DiskCache other(dir_.Path().string(), kOtherProgram);
    EXPECT_FALSE(other.Load("key").has_value());
    ASSERT_TRUE(other.Store("key", Bytes(64, 2)));
    EXPECT_EQ(other.Load("key"), Bytes(64, 2));
    EXPECT_EQ(cache_.Load("key"), Bytes(64, 1));
    // The newer build removes the older one's folder, and leaves what is not a build's alone.
    fs::create_directories(dir_.Path() / "notes");
    other.RemoveStale();
    EXPECT_FALSE(fs::exists(cache_.Folder()));
    EXPECT_TRUE(fs::exists(other.Folder()));
    EXPECT_TRUE(fs::exists(dir_.Path() / "notes"));
    EXPECT_EQ(other.Load("key"), Bytes(64, 2));
    EXPECT_FALSE(cache_.Load("key").has_value());
}

// Every way a file can be bad: each is passed over with a line that says why, and the next
// store puts a good file in its place.
TEST_F(DiskCacheTest, BadFilesArePassedOverWithALogLineAndReplaced) {
    const std::string key = "art/bg/play0@2.25";
    const auto good = Bytes(4096, 5);
    ASSERT_TRUE(cache_.Store(key, good));
    const std::string path = cache_.PathOf(key);
    const std::string whole = Slurp(path);
    // A file is a 32-byte header, the key and then the data, here 32 + 17 + 4096 = 4145 bytes. The
    // cuts and flips below rely on this: the key is at 32 to 48 and the data starts at 49.
    ASSERT_EQ(whole.size(), 32 + key.size() + good.size());
    // The same key's file made by a cache of another entry whose name hashes alike.
    DiskCache elsewhere((dir_.Path() / "elsewhere").string(), kProgram);
    ASSERT_TRUE(elsewhere.Store("art/bg/play1@2.25", good));
    const std::string otherEntry = Slurp(elsewhere.PathOf("art/bg/play1@2.25"));
    std::string longerKey = "art/bg/play0@2.255";
    ASSERT_TRUE(elsewhere.Store(longerKey, good));
    const std::string otherKeyLength = Slurp(elsewhere.PathOf(longerKey));

    // Changes one bit in a copy, so whole stays good for the other cases.
    auto flipped = [&](size_t at) {
        std::string s = whole;
        s[at] = static_cast<char>(s[at] ^ 0x10);
        return s;
    };
    struct Case {
        const char* what;
        std::string file;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"empty", "", "shorter than its header"},
        {"half a header", whole.substr(0, 16), "shorter than its header"},
        {"header only", whole.substr(0, 32), "cut short"},
        {"cut in the key", whole.substr(0, 32 + 4), "cut short"},
        {"cut in the bytes", whole.substr(0, whole.size() - 1), "cut short"},
        {"a byte too many", whole + "x", "longer than its entry"},
        {"not ours", "PNG and then some other bytes that are not a cache file at all", "not a cache file"},
        {"another format", flipped(8), "of another format"},
        {"a damaged byte", flipped(whole.size() - 100), "damaged"},
        {"a damaged check", flipped(24), "damaged"},
        {"a damaged key", flipped(32 + 3), "of another entry"},
        {"another entry's file", otherEntry, "of another entry"},
        {"a key of another length", otherKeyLength, "of another entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the good file that was stored before this round, so each case meets only its
        // own damage.
        Spill(path, c.file);
        (void)engine::Log::TakeRecent();
        EXPECT_FALSE(cache_.Load(key).has_value());
        const auto lines = engine::Log::TakeRecent();
        // One line per bad file, neither silence nor a second message.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("passed over " + path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        ASSERT_TRUE(cache_.Store(key, good));
        EXPECT_EQ(cache_.Load(key), good);
    }
    // The same key and data give the same file, byte for byte, however often they are stored.
    EXPECT_EQ(Slurp(path), whole);
}

TEST_F(DiskCacheTest, StoresStopAtTheBoundAndAFolderThatCannotBeWrittenIsNoFault) {
    // Each file takes 32 + 1 + 1000 = 1033 bytes, so two make 2066 and a third would make 3099.
    DiskCache small(dir_.Path().string(), kProgram, 3000);
    EXPECT_TRUE(small.Store("a", Bytes(1000, 1)));
    EXPECT_TRUE(small.Store("b", Bytes(1000, 2)));
    EXPECT_FALSE(small.Store("c", Bytes(1000, 3))) << "the third would pass 3000 bytes";
    EXPECT_TRUE(Logged("nothing more is kept"));
    EXPECT_FALSE(small.Load("c").has_value());
    EXPECT_EQ(small.Load("a"), Bytes(1000, 1));
    // A new run counts what the folder holds already.
    DiskCache again(dir_.Path().string(), kProgram, 3000);
    // The 2066 bytes were written by small, so this cache can only know of them from the folder
    // itself.
    EXPECT_FALSE(again.Store("d", Bytes(1000, 4)));

    // A plain file stands where the base folder should be, so no folder can be made in it.
    Spill(dir_.File("plain-file"), "x");
    DiskCache blocked(dir_.File("plain-file"), kProgram);
    EXPECT_FALSE(blocked.Store("a", Bytes(10, 1)));
    EXPECT_TRUE(Logged("cannot write"));
    EXPECT_FALSE(blocked.Load("a").has_value());
    DiskCache nameless(dir_.Path().string(), "");
    EXPECT_FALSE(nameless.Store("a", Bytes(10, 1))) << "no build id, nothing kept";
}

// Threads storing and reading one entry (the sprite workers may paint the same picture) see a
// whole entry or none, never a part.
TEST_F(DiskCacheTest, ReadersSeeAWholeEntryOrNoneWhileOthersStore) {
    // The two differ in length and content, so a mix of them equals neither.
    const auto a = Bytes(300000, 1), b = Bytes(200000, 2);
    std::vector<std::thread> threads;
    std::atomic<int> bad{0}, hits{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                if (t < 2) {
                    // The two writers start with different data and alternate, so the entry keeps
                    // changing under the readers.
                    cache_.Store("shared", (i + t) % 2 ? a : b);
                } else if (auto got = cache_.Load("shared")) {
                    ++hits;
                    if (*got != a && *got != b) ++bad;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_FALSE(Logged("passed over")) << "no reader met a file being written";
    const auto last = cache_.Load("shared");
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(*last == a || *last == b);
    for (const auto& entry : fs::directory_iterator(cache_.Folder()))
        EXPECT_EQ(entry.path().extension(), ".bin") << "no temporary file is left: " << entry.path();
}

TEST(ContentHash, EveryFlippedBitAndEveryLengthGiveAnotherHash) {
    // Lengths around the four-lane block of 32 bytes and its eight-byte tail.
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 31u, 32u, 33u, 63u, 64u, 65u, 200u}) {
        const auto data = Bytes(n, 11);
        const uint64_t h = engine::ContentHash(data.data(), data.size());
        EXPECT_EQ(h, engine::ContentHash(data.data(), data.size()));
        for (size_t i = 0; i < n; ++i)
            for (int bit = 0; bit < 8; ++bit) {
                auto changed = data;
                changed[i] = static_cast<uint8_t>(changed[i] ^ (1 << bit));
                EXPECT_NE(engine::ContentHash(changed.data(), n), h) << "length " << n << " byte " << i;
            }
        // A length of 0 has no shorter one, and n - 1 would wrap.
        if (n > 0) {
            EXPECT_NE(engine::ContentHash(data.data(), n - 1), h) << "length " << n;
        }
    }
    // Both inputs are all zeros, so only the length can tell the hashes apart.
    const std::vector<uint8_t> zeros(64, 0);
    EXPECT_NE(engine::ContentHash(zeros.data(), 32), engine::ContentHash(zeros.data(), 64));
}

TEST(ProgramId, TheBuildIdOfThisProgramInHex) {
    const std::string id = DiskCache::ProgramId();
    ASSERT_GE(id.size(), 16u) << "the toolchain links with a build id";
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(DiskCache::ProgramId(), id);
}

}  // namespace
