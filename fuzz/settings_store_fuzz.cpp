// Fuzzes the settings store. The first byte chooses what the rest is:
//  - even: the bytes of a settings file as found on a player's disk. The store must open
//    (moving a damaged file aside byte for byte), read every key as every type and take writes;
//  - odd: values of any SQLite type (integer, float, text, blob, null) stored under keys by
//    another writer; every typed read must give the documented conversion or the default.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "fuzz_check.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// The directory is made once, on the first call, and shared by every input the process runs, so
// inputs stay independent only because Clear empties it.
const fs::path& Dir() {
    static const fs::path dir = [] {
        // Memory-backed when the machine has it: every store write syncs to disk.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tormalin-fuzz-XXXXXX").string();
        // mkdtemp overwrites the X's inside pattern, so the path returned below has to be built
        // from pattern after this call.
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        engine::Log::SetQuiet(true);
        return fs::path(pattern);
    }();
    return dir;
}

// Runs before and after each input. It removes the directory's contents but keeps the directory
// itself, because Dir never makes it again.
void Clear() {
    for (const auto& entry : fs::directory_iterator(Dir())) fs::remove_all(entry.path());
    (void)engine::Log::TakeRecent();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every key read as every type; the reads agree with what Get finds.
void ReadEverything(const SettingsStore& store) {
    // A key whose stored value is NULL must not be listed by All: StoredValues expects HasKey to
    // be false for such a key, and the check here would then fail.
    for (const auto& [key, value] : store.All()) {
        FUZZ_CHECK(store.HasKey(key));
        FUZZ_CHECK(store.Get(key).has_value());
        (void)store.GetInt(key, 7);
        (void)store.GetFloat(key, 7.0f);
        (void)store.GetString(key, "default");
    }
}

void FoundFile(const std::string& bytes) {
    const fs::path path = Dir() / "settings.db";
    {
        // The inner scope closes the stream, which flushes it, before the store opens the same
        // path.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    {
        // This store is destroyed at the end of the scope, so the checks that follow look at files
        // no longer held open by it.
        SettingsStore store(path.string());
        FUZZ_CHECK(store.Ok());
        ReadEverything(store);
        store.SetInt("fuzz.int", 41);
        store.SetMany({{"fuzz.text", engine::SettingValue{std::string("after")}}});
        FUZZ_CHECK(store.GetInt("fuzz.int") == 41);
        FUZZ_CHECK(store.GetString("fuzz.text") == "after");
    }
    // A file the store could not use is kept as it was found.
    const fs::path aside = Dir() / "settings.db.broken-1";
    // The file exists only if the store gave up on the input, hence the condition. The suffix is 1
    // because Clear left no earlier broken file. The comparison covers length and embedded zero
    // bytes.
    if (fs::exists(aside)) FUZZ_CHECK(ReadFile(aside) == bytes);
    // Opening the path a second time proves that 41 reached the file and was not merely remembered
    // by the first store.
    FUZZ_CHECK(SettingsStore(path.string()).GetInt("fuzz.int") == 41);
}

// Reads one value of the stored-values script.
struct Reader {
    // Borrowed from the fuzzer's buffer, not owned. The position never passes size, so size - at
    // in Bytes cannot wrap around.
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    // Reading past the end gives 0, and Bytes gives a shorter string, so a script cut off anywhere
    // still decodes to some value.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, size - at);
        std::string out(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return out;
    }
};

struct Stored {
    // Says which of the other fields counts. Starting as NULL lets the default branch of the
    // decoding switch do nothing.
    int type = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string bytes;
};

// Decodes the script into rows written with plain SQLite calls, keeping the same values in a map,
// then opens the file through the store and compares each typed read with the map.
void StoredValues(const uint8_t* data, size_t size) {
    const fs::path path = Dir() / "values.db";
    std::map<std::string, Stored> expected;
    {
        sqlite3* db = nullptr;
        FUZZ_CHECK(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
        // The value column has no declared type, so SQLite keeps each value in the type it was
        // bound with; text "12" stays text. BEGIN puts all inserts in one transaction instead of
        // committing each row.
        FUZZ_CHECK(sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID; BEGIN",
                                nullptr, nullptr, nullptr) == SQLITE_OK);
        sqlite3_stmt* put = nullptr;
        // OR REPLACE makes the last record for a repeated key win, just as the assignment to
        // expected does.
        FUZZ_CHECK(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2)", -1, &put, nullptr) ==
                   SQLITE_OK);
        Reader in{data, size};
        while (in.More()) {
            const uint8_t tag = in.Byte();
            // The high four bits give the key length, 0 to 15, and the remainder by 5 gives the
            // type. Tag 0x32 (50) means a 3-byte key and, as 50 % 5 is 0, an integer.
            const std::string key = in.Bytes(tag >> 4);
            Stored v;
            switch (tag % 5) {
                case 0: {
                    v.type = SQLITE_INTEGER;
                    // The eight added zeros keep memcpy inside the string when fewer than eight
                    // bytes are left.
                    const std::string raw = in.Bytes(8) + std::string(8, '\0');
                    std::memcpy(&v.i, raw.data(), 8);
                    break;
                }
                case 1: {
                    v.type = SQLITE_FLOAT;
                    const std::string raw = in.Bytes(8) + std::string(8, '\0');
                    std::memcpy(&v.d, raw.data(), 8);
                    if (std::isnan(v.d)) v.type = SQLITE_NULL;  // SQLite keeps a NaN as NULL
                    break;
                }
                case 2:
                case 3:
                    v.type = tag % 5 == 2 ? SQLITE_TEXT : SQLITE_BLOB;
                    // A single length byte limits the value to 255 bytes.
                    v.bytes = in.Bytes(in.Byte());
                    break;
                default:
                    break;
            }
            // Explicit lengths keep zero bytes inside keys and values. data() of a std::string is
            // not null even when empty, so an empty text or blob is bound as empty, not as NULL.
            sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (v.type == SQLITE_INTEGER) sqlite3_bind_int64(put, 2, v.i);
            if (v.type == SQLITE_FLOAT) sqlite3_bind_double(put, 2, v.d);
            if (v.type == SQLITE_TEXT)
                sqlite3_bind_text(put, 2, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
            if (v.type == SQLITE_BLOB)
                sqlite3_bind_blob(put, 2, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
            if (v.type == SQLITE_NULL) sqlite3_bind_null(put, 2);
            FUZZ_CHECK(sqlite3_step(put) == SQLITE_DONE);
            // A statement must be reset before it can be bound again, and a reset alone keeps the
            // old bindings.
            sqlite3_reset(put);
            sqlite3_clear_bindings(put);
            expected[key] = v;
        }
        // sqlite3_close refuses to close a connection that still has an open statement, so the
        // finalize comes first.
        sqlite3_finalize(put);
        FUZZ_CHECK(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK);
        sqlite3_close(db);
    }

    SettingsStore store(path.string());
    FUZZ_CHECK(store.Ok());
    // Neither default is zero, so returning the default can't be confused with the 0 that SQLite
    // gives when it casts non-numeric text.
    constexpr int kIntDefault = -12345;
    constexpr float kFloatDefault = -0.5f;
    for (const auto& [key, v] : expected) {
        const int asInt = store.GetInt(key, kIntDefault);
        const float asFloat = store.GetFloat(key, kFloatDefault);
        const std::string asText = store.GetString(key, "default");
        FUZZ_CHECK(store.HasKey(key) == (v.type != SQLITE_NULL));
        switch (v.type) {
            case SQLITE_INTEGER:
                // Out-of-range integers saturate: 3000000000 must read as 2147483647.
                FUZZ_CHECK(asInt == std::clamp<int64_t>(v.i, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
                FUZZ_CHECK(asFloat == static_cast<float>(v.i));
                FUZZ_CHECK(asText == std::to_string(v.i));
                break;
            case SQLITE_FLOAT: {
                // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. The limits are
                // tested before the cast, since casting an out-of-range double to int is
                // undefined; infinities end in those branches too.
                const double nearest = std::round(v.d);
                if (nearest >= std::numeric_limits<int>::max()) {
                    FUZZ_CHECK(asInt == std::numeric_limits<int>::max());
                } else if (nearest <= std::numeric_limits<int>::min()) {
                    FUZZ_CHECK(asInt == std::numeric_limits<int>::min());
                } else {
                    FUZZ_CHECK(asInt == static_cast<int>(nearest));
                }
                FUZZ_CHECK(asFloat == static_cast<float>(v.d));
                double back = 0;
                const auto r = std::from_chars(asText.data(), asText.data() + asText.size(), back);
                // The whole text must parse. from_chars ignores the locale, so a decimal comma
                // would fail here.
                FUZZ_CHECK(r.ec == std::errc() && r.ptr == asText.data() + asText.size());
                FUZZ_CHECK(back == v.d);  // the text gives the stored number exactly
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                // Text is not parsed as a number: a stored "42" still gives the integer default.
                FUZZ_CHECK(asInt == kIntDefault);
                FUZZ_CHECK(asFloat == kFloatDefault);
                FUZZ_CHECK(asText == v.bytes);
                break;
            default:
                FUZZ_CHECK(asInt == kIntDefault && asText == "default");
        }
    }
    ReadEverything(store);
}

}  // namespace

// An input of one byte is valid and gives an empty settings file or an empty table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Clear();
    if (data[0] % 2 == 0) {
        FoundFile(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        StoredValues(data + 1, size - 1);
    }
    Clear();
    return 0;
}
