// The rating update at the end of a ranked run.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/rank_rating.h"
#include "support/game_fixture.h"

namespace {

using player_data::SyncedVariables;

// Sets the rank and momentum that UpdateRating starts from and reads back what it leaves. EloLevel
// is the rank, in steps of 20, WinRate the momentum within it, and RankUp the last change: 0 for
// none, 1 for up, 2 for down.
class RatingTest : public testsupport::GameTest {
 protected:
  void Given(int elo, float winRate) {
    SyncedVariables::EloLevel = elo;
    SyncedVariables::WinRate = winRate;
    player_data::Settings().SetInt(player_data::keys::RankUp,
                                   7);  // a stale value the update must replace
  }
  int Elo() const { return SyncedVariables::EloLevel; }
  float WinRate() const { return SyncedVariables::WinRate; }
  int RankUp() const { return player_data::Settings().GetInt(player_data::keys::RankUp); }
};

// One run: the state before, the score, and the state after. The name becomes part of the test's
// name, so it may hold only letters and digits.
struct RatingCase {
  const char* name;
  int elo;
  float winRate;
  int score;
  int elo_after;
  float winRate_after;
  int rankUp;
};

class RatingTable : public RatingTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTable, OneRunMovesMomentumAndAtMostOneRank) {
  const RatingCase& c = GetParam();
  Given(c.elo, c.winRate);
  const long saves = Saves();
  run::UpdateRating(c.score);
  EXPECT_EQ(Elo(), c.elo_after);
  EXPECT_FLOAT_EQ(WinRate(), c.winRate_after);
  EXPECT_EQ(RankUp(), c.rankUp);
  EXPECT_EQ(Saves(), saves + 1);
}

// A score of at least the rank is a win: 20 against 20 adds 0.5, a margin of 99 adds 1, 100 adds 2
// and 230 adds 3. A loss takes 0.5. Momentum of 5 or more promotes by 20 and restarts at 1, so
// rank 40 with 3 and a score of 141 gains 2 and becomes 60. Below zero it demotes by 20, never
// under rank 0, and restarts at 3. At rank 0 a score of 0 is a tie, so -1 rises to -0.5 and still
// demotes.
INSTANTIATE_TEST_SUITE_P(
    Runs, RatingTable,
    ::testing::Values(RatingCase{"FirstWinFromFresh", 0, 3, 50, 0, 4, 0},
                      RatingCase{"SecondWinPromotes", 0, 4, 50, 20, 1, 1},
                      RatingCase{"WinBy230AddsThree", 20, 1, 250, 20, 4, 0},
                      RatingCase{"ExactlyTheRankAddsHalf", 20, 1, 20, 20, 1.5f, 0},
                      RatingCase{"OneShortTakesHalf", 20, 1, 19, 20, 0.5f, 0},
                      RatingCase{"WinBy99AddsOne", 20, 1, 119, 20, 2, 0},
                      RatingCase{"WinBy100AddsTwo", 20, 1, 120, 20, 3, 0},
                      RatingCase{"LandingOnFivePromotes", 40, 3, 141, 60, 1, 1},
                      RatingCase{"HugeScoreStillOneStep", 20, 3, INT_MAX, 40, 1, 1},
                      RatingCase{"TopRankKeepsGrowing", 200, 4.5f, 250, 200, 5.5f, 1},
                      RatingCase{"LossBelowZeroDemotes", 40, 0.2f, 10, 20, 3, 2},
                      RatingCase{"TopRankDemotes", 200, 0.4f, 100, 180, 3, 2},
                      RatingCase{"DerankedAtZeroKeepsRankResetsMomentum", 0, -1, 0, 0, 3, 2},
                      RatingCase{"OffGridRankNeverGoesNegative", 10, 0, 0, 0, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatingTest, TwoRunsOfFiftyFromAFreshPlayerReachTheFirstRank) {
  EXPECT_EQ(Elo(), 0);
  EXPECT_FLOAT_EQ(WinRate(), 3);
  run::UpdateRating(50);
  EXPECT_EQ(RankUp(), 0);
  run::UpdateRating(50);
  EXPECT_EQ(Elo(), 20);
  EXPECT_FLOAT_EQ(WinRate(), 1);
  EXPECT_EQ(RankUp(), 1);
}

// Rank 200 is the ceiling, so there is no promotion to reset the momentum. Each win by 100 adds 2,
// giving 6, 8 and 10, and each still reports a rank up.
TEST_F(RatingTest, AtTheTopRankMomentumIsNeverResetByWins) {
  Given(200, 4);
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    run::UpdateRating(300);
    seen.push_back(WinRate());
    EXPECT_EQ(RankUp(), 1);
    EXPECT_EQ(Elo(), 200);
  }
  EXPECT_EQ(seen, (std::vector<float>{6, 8, 10}));
}

TEST_F(RatingTest, TheResultSurvivesARestart) {
  Given(20, 4.5f);
  run::UpdateRating(21);
  // Reopens the stores, so the values below must come from what UpdateRating saved.
  OpenStores();
  EXPECT_EQ(Elo(), 40);
  EXPECT_FLOAT_EQ(WinRate(), 1);
}

}  // namespace
