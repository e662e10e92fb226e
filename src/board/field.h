#pragma once

#include <array>
#include <vector>

// The board's layout as plain grids in board coordinates (x from the left, y from the bottom),
// indexed [x][y]. The builder fills it from the level profile and keeps it in step with the board
// during play; before any chip exists it decides the colours of the level's first chips.
class Field {
public:
    template <typename T>
    using Grid = std::vector<std::vector<T>>;

    int width = 0;
    int height = 0;
    int chipCount = 0;

    Grid<bool> slots;
    Grid<int> teleport;
    Grid<bool> generator;
    Grid<bool> sugarDrop;
    Grid<int> chips;
    Grid<int> powerUps;
    Grid<int> blocks;
    Grid<int> jellies;
    Grid<bool> wallsH;
    Grid<bool> wallsV;

    // Level colour k shows as colour colorMask[k]; drawn by FirstChipGeneration for the session.
    std::array<int, 6> colorMask{0, 1, 2, 3, 4, 5};

    // Redraws of one random chip before NewRandomChip stops leaving it to chance.
    static constexpr int maxRedraws = 64;

    // Allocates every grid at w x h; chipCount is set by the builder afterwards.
    Field(int w, int h);

    // Whether (x, y) is a cell of the board; false outside it.
    bool GetSlot(int x, int y) const;
    // The chip code of (x, y); 0 outside the board, so an off-board neighbour never matches.
    int GetChip(int x, int y) const;

    // Draws a chip code 1..chipCount for (x, y), unless the cell holds no chip (-1). With
    // `unmatching` the draw differs from the four orthogonal neighbours as they stand now.
    void NewRandomChip(int x, int y, bool unmatching);

    // Turns the profile's chip codes into the first colours: clears cells that cannot hold a chip,
    // draws the random ones, makes codes 1..6 level colours 0..5, draws colorMask and maps every
    // colour through it. Stones stay 9, empty cells -1.
    void FirstChipGeneration();

private:
    bool MatchesNeighbour(int x, int y, int code) const;
};
