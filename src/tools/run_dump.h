#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

class Chip;

// The state line of `chipfall run`'s `dump`: frame, time, page, session counters, every
// existing cell of the board (in board coordinates, rows from the bottom), the sounds heard
// since the previous dump and the settings store.
nlohmann::ordered_json RunDump();

// The class name of the chip's kind behaviour ("SimpleChip", "CrossBomb", a mix effect's
// class), or "" when it has none.
std::string ChipKindName(const Chip& chip);
