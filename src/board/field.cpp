#include "board/field.h"

#include <utility>

#include "host/random.h"

namespace {

template <typename T>
Field::Grid<T> MakeGrid(int w, int h) {
    return Field::Grid<T>(static_cast<std::size_t>(w), std::vector<T>(static_cast<std::size_t>(h), T{}));
}

}  // namespace

Field::Field(int w, int h)
    : width(w),
      height(h),
      slots(MakeGrid<bool>(w, h)),
      teleport(MakeGrid<int>(w, h)),
      generator(MakeGrid<bool>(w, h)),
      sugarDrop(MakeGrid<bool>(w, h)),
      chips(MakeGrid<int>(w, h)),
      powerUps(MakeGrid<int>(w, h)),
      blocks(MakeGrid<int>(w, h)),
      jellies(MakeGrid<int>(w, h)),
      wallsH(MakeGrid<bool>(w, h)),
      wallsV(MakeGrid<bool>(w, h)) {}

bool Field::GetSlot(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return slots[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

int Field::GetChip(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return chips[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

bool Field::MatchesNeighbour(int x, int y, int code) const {
    return code == GetChip(x, y + 1) || code == GetChip(x + 1, y) || code == GetChip(x, y - 1) ||
           code == GetChip(x - 1, y);
}

// The draw repeats until the colour differs from every neighbour. Authored chips, holes or few
// colours can leave no colour free, and then it would repeat for ever; the level validator refuses
// boards where the file shows that, and here the redraws are bounded as well: when no colour is
// free the first draw stands (a repeated colour beats a frozen game), and after maxRedraws draws
// the first free colour is taken. While a free colour exists and the draws find it in time, the
// random sequence is exactly that of the unbounded loop.
void Field::NewRandomChip(int x, int y, bool unmatching) {
    int& code = chips[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    if (code == -1) return;
    code = host::Random::Range(1, chipCount + 1);
    if (!unmatching) return;
    int firstFree = 0;
    for (int c = 1; c <= chipCount && firstFree == 0; ++c) {
        if (!MatchesNeighbour(x, y, c)) firstFree = c;
    }
    if (firstFree == 0) return;
    for (int draws = 1; MatchesNeighbour(x, y, code); ++draws) {
        if (draws >= maxRedraws) {
            code = firstFree;
            return;
        }
        code = host::Random::Range(1, chipCount + 1);
    }
}

void Field::FirstChipGeneration() {
    auto forEachCell = [this](auto f) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) f(x, y);
        }
    };
    auto chipAt = [this](int x, int y) -> int& {
        return chips[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    };

    // Cells that cannot start with a chip; a branch without an authored chip gets a random one
    // (the slot flag is not looked at here).
    forEachCell([&](int x, int y) {
        const int block = blocks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        if (!slots[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] || (block > 0 && block != 5)) {
            chipAt(x, y) = -1;
        }
        if (block == 5 && chipAt(x, y) == -1) chipAt(x, y) = 0;
    });

    forEachCell([&](int x, int y) {
        if (chipAt(x, y) == 0) NewRandomChip(x, y, true);
    });

    // Codes 1..6 become level colours 0..5.
    forEachCell([&](int x, int y) {
        int& code = chipAt(x, y);
        if (code > 0 && code != 9) --code;
    });

    // j < i always, so the mask is a single six-cycle: no colour keeps its place.
    colorMask = {0, 1, 2, 3, 4, 5};
    for (int i = 5; i >= 1; --i) {
        const int j = host::Random::Range(0, i);
        std::swap(colorMask[static_cast<std::size_t>(i)], colorMask[static_cast<std::size_t>(j)]);
    }

    forEachCell([&](int x, int y) {
        int& code = chipAt(x, y);
        if (code >= 0 && code != 9) code = colorMask[static_cast<std::size_t>(code)];
    });
}
