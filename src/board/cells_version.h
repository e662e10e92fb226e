#pragma once

#include <cstdint>

// Counts every coming and going of a board cell or of a cell's chip holder: a member of both,
// raised by its construction (a copy too), its assignment and its destruction. While the count
// stands, every cell and holder read before still lives where it was, so a reader that kept
// them may read their chips again without looking the cells up.
class CellsVersion {
public:
    CellsVersion() { ++count_; }
    CellsVersion(const CellsVersion&) { ++count_; }
    CellsVersion& operator=(const CellsVersion&) {
        ++count_;
        return *this;
    }
    ~CellsVersion() { ++count_; }

    static std::uint64_t Now() { return count_; }
    // A cell took up its holder (or a holder its cell) after it was made.
    static void Touch() { ++count_; }

private:
    static inline std::uint64_t count_ = 1;
};
