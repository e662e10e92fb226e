#pragma once

#include <span>
#include <string_view>

#include "editor/level_document.h"

// What a palette entry does to a cell it is used on.
enum class EditorTool {
    Paint,     // sets the entry's code in its layer
    Teleport,  // the first cell picked sends its chips to the second
    Erase,     // gives the cell back its empty codes in every layer
};

// One entry of the editor's palette: its button's name, what it paints and how it looks.
struct PaletteEntry {
    std::string_view name;   // the button's name, as `press` takes it
    std::string_view label;  // the word under its picture
    EditorTool tool = EditorTool::Paint;
    EditorLayer layer = EditorLayer::Chip;
    int code = 0;
    std::string_view sprite;  // art of data/art; empty for a drawn mark
    char key = 0;             // the keyboard shortcut, 0 for none
};

// Every entry, in the palette's order: cells, chips, power-ups, blocks, jelly.
std::span<const PaletteEntry> Palette();
// The entry of that name, or none.
const PaletteEntry* FindPaletteEntry(std::string_view name);
// The art of a chip code (1..6 a colour, 9 a stone), or "" for none and random.
std::string_view ChipSprite(int chipCode);
// The art of a power-up code on a chip of that code.
std::string_view PowerupSprite(int powerupCode, int chipCode);
