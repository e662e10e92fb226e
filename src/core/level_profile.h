#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/field_target.h"
#include "core/limitation.h"

// One level: board size and shape, what starts on every cell, target, limit and star scores.
// Per-cell arrays cover the full 12 x 12 grid in profile coordinates: x is the column from the
// left, the row counts from the top, and cell (x, row) lives at index x + 12 * row.
class LevelProfile {
public:
    static constexpr int maxSize = 12;
    static constexpr int cellCount = maxSize * maxSize;

    // The level being played; set by the level map when the player picks a level.
    static std::shared_ptr<LevelProfile> main;

    int levelID = 0;
    int level = 0;
    int width = 9;
    int height = 9;
    int chipCount = 6;
    int targetColorCount = 30;
    int targetSugarDropsCount = 0;
    int firstStarScore = 100;
    int secondStarScore = 200;
    int thirdStarScore = 300;
    float stonePortion = 0.0f;
    FieldTarget target = FieldTarget::Score;
    Limitation limitation = Limitation::Moves;
    int moveCount = 30;
    int duraction = 100;
    std::array<int, 6> countOfEachTargetCount{};
    // The level's name as the map and its popup show it, in English and in Russian.
    std::string titleEn;
    std::string titleRu;

    std::array<bool, cellCount> slot{};
    std::array<bool, cellCount> generator{};
    std::array<int, cellCount> teleport{};
    std::array<bool, cellCount> sugarDrop{};
    std::array<int, cellCount> chip{};
    std::array<int, cellCount> jelly{};
    std::array<int, cellCount> block{};
    std::array<int, cellCount> powerup{};
    std::array<bool, cellCount> wallV{};
    std::array<bool, cellCount> wallH{};

    // A full 9 x 9 board of random chips with generators along the top row and sugar exits on
    // profile row 11 (outside a 9-row board).
    LevelProfile();

    // Accessors take the column x and the profile row y. Only the flat index x + 12 * y is
    // checked: outside 0..143 they throw std::out_of_range.
    bool GetSlot(int x, int y) const;
    void SetSlot(int x, int y, bool v);
    bool GetGenerator(int x, int y) const;
    void SetGenerator(int x, int y, bool v);
    int GetTeleport(int x, int y) const;
    bool GetSugarDrop(int x, int y) const;
    void SetSugarDrop(int x, int y, bool v);
    int GetChip(int x, int y) const;
    int GetJelly(int x, int y) const;
    int GetBlock(int x, int y) const;
    int GetPowerup(int x, int y) const;
    bool GetWallV(int x, int y) const;
    bool GetWallH(int x, int y) const;

    // The flat index of (x, row); throws std::out_of_range outside 0..143.
    static std::size_t Index(int x, int y);

    friend bool operator==(const LevelProfile&, const LevelProfile&) = default;
};
