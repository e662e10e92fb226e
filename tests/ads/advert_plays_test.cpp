#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/game_run.h"
#include "../support/temp_dir.h"
#include "tools/assets_dir.h"

// Scripted plays of the adverts as a player meets them, through `chipfall run`: the rewarded
// continue's branches, the cut booster, a store purchase and the interstitials' pacing.

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class AdvertPlays : public ::testing::Test {
protected:
    // Runs `script` (lines joined) on `level` (a test level file; none: the title page first).
    game_run::Printed Play(const std::vector<std::string>& lines, const std::string& level,
                           std::vector<std::pair<std::string, std::string>> adverts = {},
                           const fs::path& assets = DefaultAssetsDir()) {
        const fs::path script = tmp.path() / "script.txt";
        std::ofstream out(script);
        for (const std::string& l : lines) out << l << "\n";
        out.close();
        RunOptions o;
        if (!level.empty()) o.levelFile = game_run::testData / "levels" / (level + ".json");
        o.seed = 5;
        o.script = script;
        o.assets = assets;
        for (const auto& [name, value] : adverts) {
            std::string error;
            EXPECT_TRUE(o.adverts.Read(name, value, error)) << error;
        }
        return game_run::Run(o);
    }

    static bool HasButton(const json& dump, const std::string& name) {
        for (const auto& b : dump["buttons"])
            if (b == name) return true;
        return false;
    }

    TempDir tmp{"chipfall-adverts-"};
};

// The opening swap spends the level's only move without meeting its target.
const std::vector<std::string> outOfMoves = {"wait quiet", "swap 3 0 Left", "wait page NoMoreMoves", "dump"};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AdvertPlays, AVideoWatchedToItsEndGivesFiveMovesAndTheBoardBack) {
    const auto p = Play(Then(outOfMoves, {"press Video", "dump", "wait seconds 10.5", "dump", "press AdClose",
                                          "wait page Field", "dump"}),
                        "end_jelly_far", {{"--ad-b", "ready"}});
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 4u);
    const json& offer = p.dumps[0];
    EXPECT_EQ(offer["session"]["movesCount"], 0);
    EXPECT_TRUE(HasButton(offer, "Video"));
    EXPECT_TRUE(HasButton(offer, "GiveUp"));

    const json& video = p.dumps[1];
    ASSERT_TRUE(video.contains("advert"));
    EXPECT_EQ(video["advert"]["network"], "B");
    EXPECT_EQ(video["advert"]["kind"], "RewardedVideo");
    EXPECT_EQ(video["buttons"], json::array({"AdClose"})) << "the advert covers the page";

    const json& end = p.dumps[2];
    EXPECT_EQ(end["advert"]["watched"], true);
    EXPECT_EQ(end["advert"]["secondsLeft"], 0);

    const json& back = p.dumps[3];
    EXPECT_FALSE(back.contains("advert"));
    EXPECT_EQ(back["page"], "Field");
    EXPECT_EQ(back["session"]["movesCount"], 5);
    EXPECT_EQ(back["session"]["isPlaying"], true);
}

TEST_F(AdvertPlays, GivingUpLosesTheLevel) {
    const auto p = Play(Then(outOfMoves, {"press GiveUp", "wait page YouLose", "dump"}), "end_jelly_far",
                        {{"--ad-b", "ready"}});
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 2u);
    EXPECT_EQ(p.dumps[1]["session"]["outOfLimit"], true);
    EXPECT_EQ(p.dumps[1]["session"]["movesCount"], 0);
}

TEST_F(AdvertPlays, AVideoClosedEarlyEarnsNothingAndTheOfferStays) {
    const auto p = Play(Then(outOfMoves, {"press Video", "wait seconds 3", "press AdClose", "wait seconds 1", "dump",
                                          "press GiveUp", "wait page YouLose", "dump"}),
                        "end_jelly_far", {{"--ad-b", "ready"}});
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 3u);
    const json& after = p.dumps[1];
    EXPECT_FALSE(after.contains("advert"));
    EXPECT_EQ(after["page"], "NoMoreMoves");
    EXPECT_EQ(after["session"]["movesCount"], 0);
    EXPECT_EQ(p.dumps[2]["page"], "YouLose");
}

TEST_F(AdvertPlays, NetworkAStandsInWhenNetworkBHasNoVideo) {
    // Network A loads only when asked: the store's purchase asks once before the level ends.
    const auto p = Play({"press StoreBooster", "wait page Store", "press BuyMoves", "wait seconds 2.5",
                         "press Close", "wait page Field", "wait quiet", "swap 3 0 Left", "wait page NoMoreMoves",
                         "press Video", "dump", "wait seconds 10.5", "press AdClose", "wait page Field", "dump"},
                        "end_jelly_far", {{"--ad-a", "ready"}, {"--ad-b", "empty"}});
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 2u);
    EXPECT_EQ(p.dumps[0]["advert"]["network"], "A");
    EXPECT_EQ(p.dumps[1]["session"]["movesCount"], 5);
}

TEST_F(AdvertPlays, WithoutAVideoTheLevelIsLostWithoutAnOffer) {
    const auto p = Play({"wait quiet", "swap 3 0 Left", "wait page YouLose", "dump"}, "end_jelly_far",
                        {{"--ad-b", "empty"}, {"--ad-a", "failing"}});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.dumps.back()["page"], "YouLose");
}

// The cut booster on a colour level: the block beside the cell and the jelly under it take a
// hit, the chip counts for its colour and scores nothing.
TEST_F(AdvertPlays, TheCutBoosterTakesTheTappedChip) {
    const fs::path level = tmp.path() / "cut.json";
    std::ofstream(level) << R"({"width": 5, "height": 5, "chipCount": 5, "target": "Color", "limitation": "Moves",
        "moveCount": 10, "countOfEachTargetCount": [3, 3, 3, 3, 3, 0],
        "cells": {"block": ["0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "1 0 0 0 0"],
                  "jelly": ["0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 1 0 0 0"]}})";
    const fs::path script = tmp.path() / "cut.txt";
    std::ofstream(script) << "wait quiet\ndump\npress CutBooster\nwait page Booster\ndump\nwait seconds 0.3\n"
                             "tap 1 0\nwait page Field\ndump\n";
    RunOptions o;
    o.levelFile = level;
    o.seed = 9;
    o.script = script;
    o.assets = DefaultAssetsDir();
    const auto p = game_run::Run(o);
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 3u);
    auto cell = [](const json& dump, int x, int y) {
        for (const json& c : dump["board"]["cells"])
            if (c["x"] == x && c["y"] == y) return c;
        return json();
    };
    const json& before = p.dumps[0];
    ASSERT_FALSE(cell(before, 1, 0)["chip"].is_null());
    ASSERT_EQ(cell(before, 1, 0)["jelly"], 1);
    ASSERT_EQ(cell(before, 0, 0)["block"]["kind"], "Block");
    const int colour = cell(before, 1, 0)["chip"]["id"];

    EXPECT_EQ(p.dumps[1]["buttons"], json::array({"StoreBooster", "Pause", "CancelCut", "CutBooster"}));

    const json& after = p.dumps[2];
    EXPECT_TRUE(cell(after, 1, 0)["chip"].is_null()) << "the chip left its cell";
    EXPECT_EQ(cell(after, 1, 0)["jelly"], 0);
    EXPECT_TRUE(cell(after, 0, 0)["block"].is_null());
    EXPECT_EQ(after["session"]["score"], before["session"]["score"]);
    EXPECT_EQ(after["session"]["eventCount"], before["session"]["eventCount"].get<int>() + 1);
    EXPECT_EQ(after["session"]["countOfEachTargetCount"][colour],
              before["session"]["countOfEachTargetCount"][colour].get<int>() - 1);
    EXPECT_EQ(after["session"]["movesCount"], before["session"]["movesCount"]) << "a cut is not a move";
}

TEST_F(AdvertPlays, AStorePurchaseBetweenLevelsPlaysAVideoAndAddsNothing) {
    const auto p = Play({"press Store", "wait page Store", "dump", "wait seconds 2", "press BuyMoves", "dump",
                         "wait seconds 10.5", "press AdClose", "wait frames 2", "dump"},
                        "", {{"--ad-b", "ready"}});
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 3u);
    const json& store = p.dumps[0];
    EXPECT_TRUE(HasButton(store, "BuyMoves"));
    EXPECT_TRUE(HasButton(store, "BuySupport"));
    EXPECT_EQ(p.dumps[1]["advert"]["kind"], "RewardedVideo");
    EXPECT_EQ(p.dumps[2]["page"], "Store");
    EXPECT_FALSE(p.dumps[2].contains("advert"));
}

// A copy of the game's data whose first levels are won by the opening swap.
class PacingPlays : public AdvertPlays {
protected:
    void SetUp() override {
        fs::copy(DefaultAssetsDir(), assets(), fs::copy_options::recursive);
        fs::remove_all(assets() / "levels");
        fs::create_directories(assets() / "levels");
        std::ifstream in(game_run::testData / "levels" / "end_score_third_star.json");
        json level = json::parse(in);
        // One more than any play wins, so every win shows "YouWin".
        for (int n = 1; n <= 6; ++n) {
            level["level"] = n;
            char name[16];
            std::snprintf(name, sizeof name, "%03d.json", n);
            std::ofstream(assets() / "levels" / name) << level.dump();
        }
    }
    fs::path assets() const { return tmp.path() / "data"; }

    // Plays the levels in order, one win each; `watchAfter` lists the wins after which a
    // rewarded video is watched from the store, and `expected` the advert each win should bring
    // (the player closes it). Returns, per win, the advert that came up.
    std::vector<std::string> Wins(int maxTry, std::vector<int> watchAfter, const std::vector<std::string>& expected) {
        std::vector<std::string> lines;
        for (int n = 1; n <= static_cast<int>(expected.size()); ++n) {
            lines.insert(lines.end(), {"level " + std::to_string(n), "wait quiet", "swap 3 0 Left",
                                       "wait page YouWin", "wait frames 2", "dump"});
            if (expected[static_cast<std::size_t>(n - 1)] != "none")
                lines.insert(lines.end(), {"wait seconds 3.5", "press AdClose", "wait frames 2"});
            if (std::find(watchAfter.begin(), watchAfter.end(), n) != watchAfter.end())
                lines.insert(lines.end(), {"press Map", "wait page LevelList", "press Back", "wait page MainMenu",
                                           "press Store", "wait page Store", "press BuyMoves", "wait seconds 10.5",
                                           "press AdClose", "wait frames 2"});
        }
        const auto p = Play(lines, "",
                            {{"--ad-a", "ready"}, {"--ad-b", "ready"}, {"--ad-max-try", std::to_string(maxTry)}},
                            assets());
        EXPECT_EQ(p.status, 0) << p.err << p.out.substr(p.out.size() > 3000 ? p.out.size() - 3000 : 0);
        std::vector<std::string> seen;
        for (const json& d : p.dumps)
            seen.push_back(d.contains("advert") ? d["advert"]["network"].get<std::string>() + " " +
                                                      d["advert"]["kind"].get<std::string>()
                                                : "none");
        return seen;
    }
};

TEST_F(PacingPlays, WithNoCountTheFirstWinAlreadyShowsOne) {
    // Network A's first attempt loads its first interstitial, so B fills in; later A has one.
    const std::vector<std::string> expected{"B Interstitial", "none", "A Interstitial"};
    EXPECT_EQ(Wins(0, {1}, expected), expected);
}

TEST_F(PacingPlays, ACountOfThreeSkipsTheFirstThreeWinsAndTheOneAfterAVideo) {
    // The video after the second win holds back the first interstitial past the count; the next
    // win is network A's first attempt, which only starts its load, so B fills in.
    const std::vector<std::string> expected{"none", "none", "none", "none", "B Interstitial"};
    EXPECT_EQ(Wins(3, {2}, expected), expected);
}

}  // namespace
