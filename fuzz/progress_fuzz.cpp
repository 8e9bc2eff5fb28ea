// Fuzzes the stored-progress reader: any text reads as the 720 records with every value in
// range, and what the reader makes of it is stored text that reads back unchanged and intact.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "progress/player_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProgressReadReport report;
    const PlayerList list = PlayerUtils().Parse(text, &report);
    FUZZ_CHECK(list.size() == 720);
    for (size_t n = 0; n < list.size(); ++n) {
        const Player& p = *list[n];
        FUZZ_CHECK(p.Level == static_cast<int>(n) + 1 && p.Name == std::to_string(n + 1));
        FUZZ_CHECK(p.Stars >= 0 && p.Stars <= 3);
        FUZZ_CHECK(p.HightScore >= 0);
        FUZZ_CHECK(p.Background >= 0 && p.Background <= 3);
    }
    if (report.unreadableFields > 0 || report.trailingText) FUZZ_CHECK(report.damaged);
    FUZZ_CHECK(!report.Summary().empty());

    // The repaired text is what Load stores: it must read back as itself, undamaged.
    const std::string repaired = PlayerUtils::ToSaveString(list);
    ProgressReadReport again;
    const PlayerList reread = PlayerUtils().Parse(repaired, &again);
    FUZZ_CHECK(!again.damaged);
    FUZZ_CHECK(PlayerUtils::ToSaveString(reread) == repaired);
    return 0;
}
