/*
 * Builds the default level and gives access to its per-cell grids. Every accessor turns a column
 * and row into a flat index through Index, so the range check lives there alone. The shared
 * current level starts out empty and must be assigned before it is dereferenced.
 */
#include "core/level_profile.h"

#include <stdexcept>
#include <string>

CurrentLevel LevelProfile::main;

LevelProfile::LevelProfile() {
    // Covers all 144 cells, so a level wider or taller than the default 9 x 9 already has its
    // slots.
    slot.fill(true);
    for (int x = 0; x < maxSize; ++x) {
        generator[Index(x, 0)] = true;
        sugarDrop[Index(x, maxSize - 1)] = true;
    }
}

std::size_t LevelProfile::Index(int x, int y) {
    // A column past the edge runs into the next row: (12, 0) gives 12, the same cell as (0, 1),
    // while (0, 12) gives 144 and throws.
    const int i = x + maxSize * y;
    if (i < 0 || i >= cellCount) {
        throw std::out_of_range("level profile cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") has index " + std::to_string(i) + ", outside 0..143");
    }
    return static_cast<std::size_t>(i);
}

bool LevelProfile::GetSlot(int x, int y) const { return slot[Index(x, y)]; }
void LevelProfile::SetSlot(int x, int y, bool v) { slot[Index(x, y)] = v; }
bool LevelProfile::GetGenerator(int x, int y) const { return generator[Index(x, y)]; }
void LevelProfile::SetGenerator(int x, int y, bool v) { generator[Index(x, y)] = v; }
int LevelProfile::GetTeleport(int x, int y) const { return teleport[Index(x, y)]; }
bool LevelProfile::GetSugarDrop(int x, int y) const { return sugarDrop[Index(x, y)]; }
void LevelProfile::SetSugarDrop(int x, int y, bool v) { sugarDrop[Index(x, y)] = v; }
int LevelProfile::GetChip(int x, int y) const { return chip[Index(x, y)]; }
int LevelProfile::GetJelly(int x, int y) const { return jelly[Index(x, y)]; }
int LevelProfile::GetBlock(int x, int y) const { return block[Index(x, y)]; }
int LevelProfile::GetPowerup(int x, int y) const { return powerup[Index(x, y)]; }
bool LevelProfile::GetWallV(int x, int y) const { return wallV[Index(x, y)]; }
bool LevelProfile::GetWallH(int x, int y) const { return wallH[Index(x, y)]; }
