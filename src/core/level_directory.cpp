/*
 * Keeps the list of known levels and the callback that opens one, both shared by the whole
 * program. Install replaces the two together, and lookups rely on the order it sets up.
 */
#include "core/level_directory.h"

#include <algorithm>
#include <utility>

std::vector<int>& LevelDirectory::Numbers() {
    static std::vector<int> numbers;
    return numbers;
}

LevelDirectory::Opener& LevelDirectory::CurrentOpener() {
    static Opener opener;
    return opener;
}

void LevelDirectory::Install(std::vector<int> levels, Opener opener) {
    std::sort(levels.begin(), levels.end());
    // Only adjacent repeats are dropped, so sorting must come first: 3, 1, 3 becomes 1, 3.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    Numbers() = std::move(levels);
    CurrentOpener() = std::move(opener);
}

void LevelDirectory::Clear() { Install({}, nullptr); }

bool LevelDirectory::Has(int level) {
    const std::vector<int>& numbers = Numbers();
    return std::binary_search(numbers.begin(), numbers.end(), level);
}

const std::vector<int>& LevelDirectory::Levels() { return Numbers(); }

bool LevelDirectory::Open(int level) {
    if (!Has(level)) return false;
    // A copy: the opener may install another directory while it runs.
    const Opener opener = CurrentOpener();
    // An empty opener gives false instead of being called.
    return opener && opener(level);
}
