/*
 * Supplies the two counts that CellCounter's timed refresh chooses between for its label.
 */
#include "ui/block_counter.h"

#include <algorithm>

#include "board/block.h"
#include "core/level_profile.h"

long BlockCounter::LevelCount(const LevelProfile& profile) const {
    const auto& cells = profile.block;
    // Cell values 1 to 3 count as blocks: cells 0, 1, 3, 4 give 2.
    return std::count_if(cells.begin(), cells.end(), [](int b) { return b >= 1 && b <= 3; });
}

long BlockCounter::BoardCount() const { return static_cast<long>(host::Scene::FindAll<Block>().size()); }
