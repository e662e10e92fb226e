#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "editor/level_document.h"

// Which level `chipfall edit` and `chipfall run --edit` open: a file, a level of the assets
// by number, or a new one of a size.
struct EditTarget {
    std::optional<std::filesystem::path> file;
    std::optional<int> levelNumber;
    std::optional<std::pair<int, int>> newSize;

    bool Given() const { return file || levelNumber || newSize; }
    // Reads "WxH" (1..12 each) into newSize; false when it is not such a size.
    bool ReadSize(const std::string& text);
};

// The level to edit; none with `error` when its file cannot be edited.
std::optional<LevelDocument> OpenEditTarget(const EditTarget& target, const std::filesystem::path& assets,
                                            std::string& error);

// Puts the editor page over the game screen just built and shows it; `blockingMeasure` makes a
// measure finish within the press that starts it (headless runs).
bool ShowEditor(LevelDocument document, const std::filesystem::path& assets, bool blockingMeasure,
                std::string& error);
