/*
 * Checks what the bot does with the out-of-moves offer and how the command line selects its
 * answer. The parameterised suite loads a test level, plays it through PlaySimLevel with a given
 * answer and advert network state, and judges the result by the number of moves made. The options
 * test plays nothing: it passes argument lists through ParseSimOptions and then SimAdvertSettings,
 * so the answer and the advert settings are checked as they come out of the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/game_run.h"
#include "core/level_file.h"
#include "tools/sim_options.h"
#include "tools/sim_play.h"

namespace {

struct OfferCase {
    const char* name;
    SimOfferAnswer answer;
    host::HouseAdMode networkB;
    bool playsOn;  // the bot made more swaps than the level's one move
};

class SimOffer : public ::testing::TestWithParam<OfferCase> {};

// A one-move level that the first move cannot win: the offer comes when the move is spent.
TEST_P(SimOffer, TheBotDeclinesOrWatchesAndPlaysOn) {
    const OfferCase& c = GetParam();
    LevelFileResult level = LoadLevelFile(game_run::testData / "levels" / "end_jelly_far.json");
    ASSERT_TRUE(level.Ok());
    // The cases tell the outcomes apart by counting moves past the first, so a test level edited
    // to allow two moves would make them meaningless.
    ASSERT_EQ(level.profile->moveCount, 1);
    AdvertSettings adverts;
    adverts.networks.b = {c.networkB, 0.2f};
    adverts.networks.videoSeconds = 1;
    const SimPlayResult r = PlaySimLevel(level.profile, SimBotKind::Greedy, 4, 90, c.answer, adverts);
    // Fails only for a play that ran to the limit of 90 when it should have stopped after its
    // move. A play that goes on after the video may reach the limit.
    EXPECT_FALSE(r.capped && !c.playsOn);
    if (c.playsOn) {
        EXPECT_GT(r.movesUsed, 1) << "five more moves after the video";
    } else {
        EXPECT_EQ(r.movesUsed, 1);
        EXPECT_FALSE(r.won);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimOffer,
    ::testing::Values(OfferCase{"Declined", SimOfferAnswer::Decline, host::HouseAdMode::Ready, false},
                      OfferCase{"Watched", SimOfferAnswer::Watch, host::HouseAdMode::Ready, true},
                      OfferCase{"NoVideoToWatch", SimOfferAnswer::Watch, host::HouseAdMode::Failing, false}),
    [](const ::testing::TestParamInfo<OfferCase>& p) { return std::string(p.param.name); });

TEST(SimOfferOptions, ContinueWatchesAndReadsTheAdvertOptions) {
    const std::vector<std::string> args{"--levels", "1",          "--plays", "1",      "--bot", "greedy", "--seed",
                                        "1",        "--continue", "--ad-b",  "failing", "--ad-video", "2"};
    const SimOptionsResult r = ParseSimOptions(args);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.offer, SimOfferAnswer::Watch);
    const AdvertSettings s = SimAdvertSettings(r.options);
    EXPECT_EQ(s.networks.b.mode, host::HouseAdMode::Failing);
    EXPECT_EQ(s.networks.videoSeconds, 2);

    const std::vector<std::string> plain{"--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1"};
    const SimOptionsResult d = ParseSimOptions(plain);
    EXPECT_EQ(d.options.offer, SimOfferAnswer::Decline);
    EXPECT_EQ(SimAdvertSettings(d.options).networks.b.mode, host::HouseAdMode::Empty);
    // Without `--ad-b` the network's state follows the answer: a plain run gets Empty, and
    // `--continue` alone gets Ready, so that there is a video to watch.
    const std::vector<std::string> watch{"--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--continue"};
    EXPECT_EQ(SimAdvertSettings(ParseSimOptions(watch).options).networks.b.mode, host::HouseAdMode::Ready);

    const std::vector<std::string> bad{"--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--ad-b", "soon"};
    EXPECT_EQ(ParseSimOptions(bad).error, "--ad-b: 'soon' is not one of ready, empty and failing");
}

}  // namespace
