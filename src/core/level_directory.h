#pragma once

#include <functional>
#include <vector>

// Which numbered levels the game has, and how to open one as the level map does: the level
// becomes current (`LevelProfile::main`, its number set) and starts as the level popup's play
// button starts it. Whoever knows the levels fills it; until then it is empty and opens nothing.
class LevelDirectory {
public:
    // Opens level `level`; false when it cannot be opened (nothing changes then).
    using Opener = std::function<bool(int level)>;

    // Replaces the known levels (any order, repeats ignored) and the opener.
    static void Install(std::vector<int> levels, Opener opener);
    // Forgets every level and the opener.
    static void Clear();

    // Whether a level of this number exists.
    static bool Has(int level);
    // The numbers of the levels, ascending.
    static const std::vector<int>& Levels();
    // Opens level `level` through the opener; false for an unknown level, without an opener or
    // when the opener fails.
    static bool Open(int level);

private:
    static std::vector<int>& Numbers();
    static Opener& CurrentOpener();
};
