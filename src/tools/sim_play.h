#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/level_profile.h"
#include "tools/sim_options.h"

// The outcome of one simulated play of one level.
struct SimPlayResult {
    bool won = false;
    // The play hit the simulated-time cap before a result page showed; it counts as not won.
    bool capped = false;
    int score = 0;
    // Stars the level map shows after this play from a fresh save: 0 unless the play was won.
    int stars = 0;
    // Successful player swaps.
    int movesUsed = 0;
    // Simulated seconds from the level's start to its result page (or to the cap).
    double seconds = 0;
};

// The seed of play `play` (0-based) of level `level` in a simulation seeded with `seed`: each
// play gets its own stream, whatever the order or the process it runs in.
std::uint64_t SimPlaySeed(std::uint64_t seed, int level, int play);

// The stars the level map gives a best score of `score` on `profile`: every star score strictly
// exceeded earns its star.
int SimStars(const LevelProfile& profile, int score);

// Plays `profile` once headless with the bot: a fresh game world seeded with `seed`, settings in
// memory, the level started as its play button starts it; before each move the bot waits for a
// quiet board, then presses and drags through the scripted input as a player's hand would. Ends
// on the win or lose page, or after `limit` simulated seconds. Leaves the scene cleared.
// On the out-of-moves offer the bot declines, or with `offer` Watch presses the video button,
// watches the video to its end and closes it (declining when no video comes up). The advert
// networks are those of `adverts`.
// `watch`, when given, looks at the live game: after every frame the loop steps, and once more
// when the play is over, before the scene is cleared.
struct SimPlayWatch {
    std::function<void()> afterFrame;
    std::function<void()> atTheEnd;
};
SimPlayResult PlaySimLevel(std::shared_ptr<LevelProfile> profile, SimBotKind bot, std::uint64_t seed, double limit,
                           SimOfferAnswer offer = SimOfferAnswer::Decline, const AdvertSettings& adverts = {},
                           const SimPlayWatch* watch = nullptr);

// PlaySimLevel in two halves, so that one screen serves many plays: the simulator builds it once
// and forks every play from it.
//
// The first half: settings in memory, a fresh game world seeded with `seed`, the log captured,
// the game screen built for a level started on the board, with no level yet and no frame run.
// `drewChance` tells whether building it drew a random number: when it did not, the screen is
// the same whatever the seed, and a play of any seed may start from it. False with the reason
// when the screen cannot be built (what was built is left in the scene).
struct SimScene {
    bool built = false;
    std::string error;
    bool drewChance = false;
};
SimScene BuildSimScene(const AdvertSettings& adverts, std::uint64_t seed);

// The second half, on a screen BuildSimScene built and nothing has played on yet: `profile`
// becomes the level, the random numbers are seeded with `seed` as a fresh world seeds them, and
// the play goes as PlaySimLevel's. `clear`: tear the scene down at the end (a process about to
// exit may leave it).
SimPlayResult PlayOnSimScene(std::shared_ptr<LevelProfile> profile, SimBotKind bot, std::uint64_t seed, double limit,
                             SimOfferAnswer offer = SimOfferAnswer::Decline, const SimPlayWatch* watch = nullptr,
                             bool clear = true);

// PlayOnSimScene in two halves once more, so that the plays of one level share its first frame
// and its cells. The first half, on a screen BuildSimScene built and nothing has played on yet:
// `profile` becomes the level, the screen's first frame runs and the level's start builds the
// board's cells (BuildCurrentLevelCells). True when neither drew a random number: the screen then
// stands as it stands for any seed, and the second half plays a seed on it exactly as
// PlayOnSimScene plays it. When one did, the frame belongs to each play's own seed and the screen
// serves none.
bool PrepareSimLevel(std::shared_ptr<LevelProfile> profile);
// The second half, on a screen PrepareSimLevel prepared for `profile` (and returned true for):
// the random numbers are seeded with `seed`, the level's start goes on from its cells
// (FinishCurrentLevelStart) and the play goes on as PlayOnSimScene's.
SimPlayResult PlayPreparedSimLevel(const LevelProfile& profile, SimBotKind bot, std::uint64_t seed, double limit,
                                   SimOfferAnswer offer = SimOfferAnswer::Decline, const SimPlayWatch* watch = nullptr,
                                   bool clear = true);

// What PlaySimLevel leaves at the end: an empty scene, no current level, the log released.
void ClearSimScene();

// The advert settings of a simulation: both networks empty, network B ready with --continue, then
// the advert options given.
AdvertSettings SimAdvertSettings(const SimOptions& options);
