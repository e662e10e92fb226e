/*
 * Pins the number and the text name of each value of three level enums, in both directions, by
 * walking one table per enum.
 */
#include <gtest/gtest.h>

#include "core/field_target.h"
#include "core/limitation.h"
#include "core/powerup.h"

namespace {

// The table must list the values in order from 0 without gaps, since the expected number is simply
// counted up. A reordered enum fails here even if its names are right.
template <typename E>
void ExpectNames(std::initializer_list<std::pair<E, const char*>> table, std::string_view (*name)(E),
                 std::optional<E> (*fromName)(std::string_view)) {
    int expected = 0;
    for (const auto& [value, text] : table) {
        EXPECT_EQ(static_cast<int>(value), expected++) << text;
        EXPECT_EQ(name(value), text);
        EXPECT_EQ(fromName(text), value) << text;
    }
    // After the loop `expected` is one past the last value, and such a value has an empty name.
    // The next line shows that the empty name does not lead back to a value.
    EXPECT_EQ(name(static_cast<E>(expected)), "");
    EXPECT_EQ(fromName(""), std::nullopt);
}

TEST(LevelEnumsTest, NamesAndValues) {
    ExpectNames<FieldTarget>({{FieldTarget::Score, "Score"},
                              {FieldTarget::Jelly, "Jelly"},
                              {FieldTarget::Block, "Block"},
                              {FieldTarget::Color, "Color"},
                              {FieldTarget::SugarDrop, "SugarDrop"}},
                             &FieldTargetName, &FieldTargetFromName);
    ExpectNames<Limitation>({{Limitation::Moves, "Moves"}, {Limitation::Time, "Time"}}, &LimitationName,
                            &LimitationFromName);
    ExpectNames<Powerup>({{Powerup::SimpleBomb, "SimpleBomb"},
                          {Powerup::CrossBomb, "CrossBomb"},
                          {Powerup::ColorBomb, "ColorBomb"}},
                         &PowerupName, &PowerupFromName);
}

TEST(LevelEnumsTest, NamesAreCaseSensitive) {
    EXPECT_EQ(FieldTargetFromName("jelly"), std::nullopt);
    EXPECT_EQ(LimitationFromName("MOVES"), std::nullopt);
    EXPECT_EQ(PowerupFromName("Colorbomb"), std::nullopt);
}

}  // namespace
