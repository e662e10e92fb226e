#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/field_target.h"
#include "core/limitation.h"
#include "host/watched.h"

class LevelProfile;

// The level being played, held like a shared pointer to its profile. Every assignment wakes
// the behaviours watching it (a display of the level's number or star scores sleeps until
// then, watching those fields too).
class CurrentLevel {
public:
    CurrentLevel() = default;
    CurrentLevel(std::shared_ptr<LevelProfile> profile) : profile_(std::move(profile)) {}  // NOLINT: like the pointer
    // A copy holds the same profile, without the watchers.
    CurrentLevel(const CurrentLevel& other) : profile_(other.profile_) {}
    CurrentLevel& operator=(const CurrentLevel& other) { return *this = other.profile_; }

    CurrentLevel& operator=(std::shared_ptr<LevelProfile> profile) {
        profile_ = std::move(profile);
        changes_ += 1;
        return *this;
    }
    void reset() { *this = nullptr; }
    LevelProfile* get() const { return profile_.get(); }
    LevelProfile* operator->() const { return profile_.get(); }
    LevelProfile& operator*() const { return *profile_; }
    explicit operator bool() const { return profile_ != nullptr; }
    operator const std::shared_ptr<LevelProfile>&() const { return profile_; }  // NOLINT: reads like the pointer
    friend bool operator==(const CurrentLevel& a, std::nullptr_t) { return !a.profile_; }
    friend bool operator==(const CurrentLevel& a, const CurrentLevel& b) { return a.profile_ == b.profile_; }
    friend bool operator==(const CurrentLevel& a, const std::shared_ptr<LevelProfile>& b) { return a.profile_ == b; }

    // Wakes `sleeper` at the next assignment.
    void Watch(host::Behaviour* sleeper) const { changes_.Watch(sleeper); }

private:
    std::shared_ptr<LevelProfile> profile_;
    host::Watched<std::uint64_t> changes_;
};

// One level: board size and shape, what starts on every cell, target, limit and star scores.
// Per-cell arrays cover the full 12 x 12 grid in profile coordinates: x is the column from the
// left, the row counts from the top, and cell (x, row) lives at index x + 12 * row.
class LevelProfile {
public:
    static constexpr int maxSize = 12;
    static constexpr int cellCount = maxSize * maxSize;

    // The level being played; set by the level map when the player picks a level.
    static CurrentLevel main;

    int levelID = 0;
    // The number and the star scores wake the displays watching them when they change.
    host::Watched<int> level = 0;
    int width = 9;
    int height = 9;
    int chipCount = 6;
    int targetColorCount = 30;
    int targetSugarDropsCount = 0;
    host::Watched<int> firstStarScore = 100;
    host::Watched<int> secondStarScore = 200;
    host::Watched<int> thirdStarScore = 300;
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
