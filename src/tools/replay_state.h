#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/replay_file.h"

// Where the play stands now, as a replay's check line records it.
ReplayCheck CurrentReplayCheck();

// The first difference between what was recorded and what is, as "score 120 against 100";
// "" when they agree.
std::string ReplayCheckDifference(const ReplayCheck& recorded, const ReplayCheck& now);

// The hash a replay records for a level file ("fnv1a64:" and 16 hex digits, over its bytes);
// none when the file cannot be read.
std::optional<std::string> LevelFileHash(const std::filesystem::path& file);
