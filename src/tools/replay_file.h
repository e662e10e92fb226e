#pragma once

// A recorded play, as `chipfall play --record` writes it and `chipfall run --replay` reads it.
// A text file, one item a line:
//
//   chipfall-replay 1                 the format
//   version 0.1.0                     the program that recorded it
//   commit 1a2b3c4d5e6f
//   seed 812                          the game's random seed
//   screen 540 960                    the drawing surface when the play began, in pixels
//   start-level 3                     --level-number, or "none" (the game chose)
//   settings {"Best_Score_1": 120}    the settings store as the game found it, as JSON
//   adverts players --ad-b empty      the window's adverts ("players", or "quiet": none) and
//                                     the advert options given on the command line
//
// then the play, in the order it happened:
//
//   level 3 fnv1a64:0123456789abcdef  level 3 became the current level; its file's hash
//   pointer 120.5 300.25              input changes, fed before the next step: the pointer
//   button down | button up           moved, the primary button, a finger (touch down|move|up
//   touch down 0 120.5 300.25         FINGER X Y), a key (key Escape|R|N|F1 down|up), the
//   key F1 down                       screen resized (screen W H)
//   step 0.016699999999999999         one frame of that many real seconds
//   check 120 4a1f... 340 12 7 Field  every second: frame, random position, score, moves
//                                     left, event count and page, to find the first desync
//   dump {"frame": 3600, ...}         the state at the end, as `chipfall run` dumps it: the
//                                     replay must arrive at exactly this
//   end 3600                          the play ended after that many frames (a recording cut
//                                     short has no end line and plays up to where it stops)
//
// Numbers are written so that they read back to the same value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/input.h"
#include "tools/window_game.h"

// What a check line holds: where the play stood after a frame.
struct ReplayCheck {
    std::int64_t frame = 0;
    std::uint64_t random = 0;  // the random generator's position
    int score = 0;
    int moves = 0;             // moves left
    int events = 0;            // the session's event count
    std::string page;

    bool operator==(const ReplayCheck&) const = default;
};

// One line of the play.
struct ReplayEntry {
    enum class Kind { Level, Input, Step, Check, Dump, End };
    Kind kind = Kind::Step;
    int line = 0;               // 1-based line in the file
    int level = 0;              // Level
    std::string levelHash;      // Level
    host::InputChange input;    // Input
    double seconds = 0;         // Step
    ReplayCheck check;          // Check
    std::string dump;           // Dump: the dump line's JSON text
    std::int64_t frames = 0;    // End
};

struct Replay {
    std::string version;
    std::string commit;
    std::uint64_t seed = 0;
    int width = 0, height = 0;
    std::optional<int> startLevel;
    SettingsValues settings;
    bool playerAdverts = false;
    std::vector<std::string> advertArgs;
    std::vector<ReplayEntry> entries;
};

// The header lines of `replay` (everything before the play).
std::string FormatReplayHeader(const Replay& replay);
// One line of the play, with its newline.
std::string FormatReplayEntry(const ReplayEntry& entry);

// Reads a whole replay; false with "line N: what is wrong" in `error`.
bool ParseReplay(std::string_view text, Replay& replay, std::string& error);
