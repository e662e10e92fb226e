/*
 * Holds the editor's fixed palette table and turns level codes into art names. Palette hands out a
 * view of the table and FindPaletteEntry a pointer into it, so callers may keep both and compare
 * entries by address. ChipSprite and PowerupSprite are pure lookups that answer an empty name for
 * codes without art.
 */
#include "editor/editor_palette.h"

#include <array>

namespace {

using L = EditorLayer;
using T = EditorTool;

// The order is the order on screen, and the first entry is the one selected when the editor opens.
// WallRight and WallBelow are also looked up by name from the board's press handler, so renaming
// them breaks that lookup. Code 0 entries clear their layer, except on the chip layer, where 0 is
// a random chip and -1 is none.
constexpr std::array<PaletteEntry, 33> entries{{
    {"Cell", "cell", T::Paint, L::Slot, 1, "slot", 'c'},
    {"Hole", "hole", T::Paint, L::Slot, 0, "", 'h'},
    {"Generator", "generator", T::Paint, L::Generator, 1, "", 'g'},
    {"NoGenerator", "no gen.", T::Paint, L::Generator, 0, "", 0},
    {"SugarExit", "sugar exit", T::Paint, L::SugarDrop, 1, "sugar_exit", 'x'},
    {"Teleport", "teleport", T::Teleport, L::Teleport, 0, "", 't'},
    {"WallRight", "wall right", T::Paint, L::WallV, 1, "wall", 'v'},
    {"WallBelow", "wall below", T::Paint, L::WallH, 1, "wall", 'w'},
    {"NoChip", "no chip", T::Paint, L::Chip, -1, "", 0},
    {"Random", "random", T::Paint, L::Chip, 0, "", 'r'},
    {"Red", "red", T::Paint, L::Chip, 1, "chip_red", '1'},
    {"Green", "green", T::Paint, L::Chip, 2, "chip_green", '2'},
    {"Blue", "blue", T::Paint, L::Chip, 3, "chip_blue", '3'},
    {"Yellow", "yellow", T::Paint, L::Chip, 4, "chip_yellow", '4'},
    {"Purple", "purple", T::Paint, L::Chip, 5, "chip_purple", '5'},
    {"Orange", "orange", T::Paint, L::Chip, 6, "chip_orange", '6'},
    {"Stone", "stone", T::Paint, L::Chip, 9, "stone", 's'},
    {"CrossBomb", "cross bomb", T::Paint, L::Powerup, 1, "crossbomb_red", 0},
    {"AreaBomb", "area bomb", T::Paint, L::Powerup, 2, "bomb_red", 0},
    {"ColorBomb", "colour bomb", T::Paint, L::Powerup, 3, "colorbomb_red", 0},
    {"NoPowerup", "no power-up", T::Paint, L::Powerup, 0, "", 0},
    {"Block1", "block 1", T::Paint, L::Block, 1, "block_1", 'b'},
    {"Block2", "block 2", T::Paint, L::Block, 2, "block_2", 0},
    {"Block3", "block 3", T::Paint, L::Block, 3, "block_3", 0},
    {"Weed", "weed", T::Paint, L::Block, 4, "weed", 0},
    {"Branch", "branch", T::Paint, L::Block, 5, "branch", 0},
    {"NoBlock", "no block", T::Paint, L::Block, 0, "", 0},
    {"Jelly1", "jelly 1", T::Paint, L::Jelly, 1, "jelly_1", 'j'},
    {"Jelly2", "jelly 2", T::Paint, L::Jelly, 2, "jelly_2", 0},
    {"Jelly3", "jelly 3", T::Paint, L::Jelly, 3, "jelly_3", 0},
    {"NoJelly", "no jelly", T::Paint, L::Jelly, 0, "", 0},
    {"NoSugarExit", "no exit", T::Paint, L::SugarDrop, 0, "", 0},
    {"Erase", "erase", T::Erase, L::Slot, 1, "", 'e'},
}};


}  // namespace

std::span<const PaletteEntry> Palette() { return entries; }

// Compares the exact name, case included, against each entry in turn.
const PaletteEntry* FindPaletteEntry(std::string_view name) {
    for (const PaletteEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::string_view ChipSprite(int chipCode) {
    static const std::array<std::string_view, 6> chips{"chip_red", "chip_green", "chip_blue", "chip_yellow",
                                                       "chip_purple", "chip_orange"};
    // Colour codes start at 1 and the array at 0, so code 3 reads index 2, "chip_blue".
    if (chipCode >= 1 && chipCode <= 6) return chips[static_cast<std::size_t>(chipCode - 1)];
    if (chipCode == 9) return "stone";
    return "";
}

std::string_view PowerupSprite(int powerupCode, int chipCode) {
    static const std::array<std::array<std::string_view, 6>, 3> art{{
        {"crossbomb_red", "crossbomb_green", "crossbomb_blue", "crossbomb_yellow", "crossbomb_purple", "crossbomb_orange"},
        {"bomb_red", "bomb_green", "bomb_blue", "bomb_yellow", "bomb_purple", "bomb_orange"},
        {"colorbomb_red", "colorbomb_green", "colorbomb_blue", "colorbomb_yellow", "colorbomb_purple",
         "colorbomb_orange"},
    }};
    // A code outside the three rows must stop here, before it is used as an index.
    if (powerupCode < 1 || powerupCode > 3) return "";
    // A power-up on a chip without a colour, such as random (0) or stone (9), falls back to the
    // red column. Codes 2 and 3 give art[1][2], "bomb_blue"; codes 2 and 9 give art[1][0],
    // "bomb_red".
    const int colour = chipCode >= 1 && chipCode <= 6 ? chipCode - 1 : 0;
    return art[static_cast<std::size_t>(powerupCode - 1)][static_cast<std::size_t>(colour)];
}
