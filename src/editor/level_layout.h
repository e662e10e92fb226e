#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/level_profile.h"

// How a level file is laid out besides its values: the order of its fields and of its grids,
// whether its title is one string, and the designers' notes ("name", "comment") that the
// profile does not hold. Kept from the file a level was read from, so that writing the level
// back without a change gives the same bytes.
struct LevelLayout {
    // Field names in the order the file gave them ("title", "width", ..., "cells").
    std::vector<std::string> fields;
    // Grid names under "cells", in the file's order.
    std::vector<std::string> grids;
    // The title was one string for both languages.
    bool titleIsText = false;
    // "name" and "comment", when the file has them.
    std::string name;
    std::string comment;

    // The layout of a level file's text; empty for text that is not a JSON object.
    static LevelLayout Of(std::string_view text);
};

// The per-cell grids of a level file, in the order a new grid is written.
inline constexpr std::string_view levelGridNames[] = {"slot",  "generator", "teleport", "sugarDrop", "chip",
                                                      "jelly", "block",     "powerup",  "wallV",     "wallH"};

// The text of a level file for `profile`, in the form the shipped levels are written: two
// spaces of indent, one field a line, every grid row a line. Fields and grids the layout names
// come in its order and are always written; a field the profile needs beyond them (a grid that
// differs from the new-profile default, the seconds of a Time level, ...) is put where it
// belongs among them.
std::string WriteLevelText(const LevelProfile& profile, const LevelLayout& layout);

// The codes of one grid at profile cell (x, row), as a level file writes them.
int GridCode(const LevelProfile& profile, std::string_view grid, int x, int row);
