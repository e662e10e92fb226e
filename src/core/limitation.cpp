/*
 * Converts limits to and from their names through one table, kept in enumeration order: Moves 0,
 * Time 1.
 */
#include "core/limitation.h"

#include <array>

#include "core/enum_names.h"

namespace {

constexpr std::array<std::string_view, 2> names{
    "Moves",
    "Time",
};

}  // namespace

std::string_view LimitationName(Limitation value) { return EnumNames::Of(names, value); }

std::optional<Limitation> LimitationFromName(std::string_view name) { return EnumNames::Find<Limitation>(names, name); }
