/*
 * Translates level goals to and from text through one shared table.
 */
#include "core/field_target.h"

#include <array>

#include "core/enum_names.h"

namespace {

// The order must follow the enumeration's values, because the position is the value.
constexpr std::array<std::string_view, 5> names{
    "Score",
    "Jelly",
    "Block",
    "Color",
    "SugarDrop",
};

}  // namespace

std::string_view FieldTargetName(FieldTarget value) { return EnumNames::Of(names, value); }

std::optional<FieldTarget> FieldTargetFromName(std::string_view name) {
    return EnumNames::Find<FieldTarget>(names, name);
}
