// Level files as a careless designer or a broken disk might leave them: the loader and
// checker must refuse or accept every text with faults that print as one clean line each, and
// what they accept must be a board the game can build.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/level_fault.h"
#include "core/level_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelFileResult result = ParseLevelText(text, "levels/001.json");
    fuzz::Check(result.Ok() == result.faults.empty(), "a level loads exactly when it has no fault");
    for (const std::string& line : FormatLevelFaults(result.faults)) fuzz::CheckPrintable(line);
    for (const std::string& line : FormatLevelFaults(result.warnings, true)) fuzz::CheckPrintable(line);
    if (!result.Ok()) return 0;
    const LevelProfile& p = *result.profile;
    fuzz::Check(p.width >= 1 && p.width <= LevelProfile::maxSize, "width");
    fuzz::Check(p.height >= 1 && p.height <= LevelProfile::maxSize, "height");
    fuzz::Check(p.chipCount >= 1 && p.chipCount <= 6, "chipCount");
    fuzz::Check(p.level >= 0 && p.level <= 999, "level");
    fuzz::Check(p.moveCount >= 0 && p.moveCount <= 1000000 && p.duraction >= 0 && p.duraction <= 1000000, "limit");
    fuzz::Check(p.stonePortion >= 0 && p.stonePortion <= 1, "stonePortion");
    for (int row = 0; row < p.height; ++row)
        for (int x = 0; x < p.width; ++x) {
            const int teleport = p.GetTeleport(x, row);
            fuzz::Check(teleport >= 0 && teleport <= LevelProfile::cellCount, "teleport code");
            fuzz::Check(p.GetJelly(x, row) >= 0 && p.GetJelly(x, row) <= maxJellyLevel, "jelly level");
        }
    return 0;
}
