/*
 * Checks how a VariableSet keeps typed values and how copies from several devices are brought
 * together. Tests build sets over one shared schema, each set with a device name, and write with a
 * value and a hand-picked stamp, so no result depends on a clock. State then travels between sets
 * through Merge, or through ToJson and FromJson. Ordinary variables are settled by the policy in
 * the schema, while currency is kept as additions and subtractions per device, so changes made
 * apart add up. The later tests cover text that must be refused and amounts at the edge of the
 * range.
 */
#include "platform/variables.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Built once and alive until the program ends, so sets can share it by reference. The last column
// is the default; several are not 0, so a default being read can be told apart from a plain zero.
const Schema& TestSchema() {
  static const Schema schema({
      {"best", VariableType::Int, MergePolicy::Highest, 0},
      {"rating", VariableType::Int, MergePolicy::Latest, 0},
      {"lowest", VariableType::Float, MergePolicy::Lowest, 9.5},
      {"claimed", VariableType::Bool, MergePolicy::Highest, 0},
      {"momentum", VariableType::Float, MergePolicy::Latest, 3.0},
      {"coins", VariableType::Currency, MergePolicy::Ledger, 0},
      {"target", VariableType::Int, MergePolicy::Highest, 5},
  });
  return schema;
}

TEST(Variables, UnsetVariablesReadTheirDefaults) {
  VariableSet v(TestSchema(), "dev");
  EXPECT_EQ(v.GetInt("target"), 5);
  EXPECT_FLOAT_EQ(float(v.Get("momentum")), 3.0f);
  EXPECT_EQ(v.Currency("coins"), 0);
  // Reading a default does not make the variable present: GetInt gives 5 above, yet nothing is
  // set.
  EXPECT_FALSE(v.Has("target"));
  // An unknown key reads as 0 and refuses to be set, without throwing.
  EXPECT_EQ(v.Get("not-a-key"), 0);
  EXPECT_FALSE(v.Set("not-a-key", 1, 1));
}

TEST(Variables, ValuesAreKeptInTheirType) {
  VariableSet v(TestSchema(), "dev");
  v.Set("best", 12.9, 1);
  v.Set("claimed", 7, 1);
  v.Set("momentum", 0.1, 1);
  // Replaces the 12.9 although the stamp is the same. 1e12 does not fit a 32-bit integer, so it is
  // held at the largest one, 2147483647.
  v.Set("best", 1e12, 1);
  EXPECT_EQ(v.GetInt("best"), 2147483647);
  EXPECT_EQ(v.Get("claimed"), 1);
  // 0.1 has no exact float form. The value was narrowed to float when stored, so comparing with
  // the double 0.1 would fail.
  EXPECT_EQ(v.Get("momentum"), double(0.1f));
}

TEST(Variables, MergeFollowsEachPolicy) {
  struct Case {
    const char* key;
    double mine;
    std::int64_t myStamp;
    double theirs;
    std::int64_t theirStamp;
    double expected;
  };
  const Case cases[] = {
      {"best", 300, 10, 500, 5, 500},  // Highest: larger wins whatever the time
      {"best", 500, 5, 300, 10, 500},
      {"rating", 100, 20, 40, 30, 40},  // Latest: the later change wins, even when lower
      {"rating", 100, 30, 140, 20, 100},
      {"lowest", 2, 1, 1, 0, 1},   // Lowest
      {"claimed", 1, 1, 0, 9, 1},  // a flag true on either side stays true
      {"claimed", 0, 9, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh pair, so nothing carries over. Only mine is checked; rows with the
    // sides swapped cover the other direction.
    VariableSet mine(TestSchema(), "a"), theirs(TestSchema(), "b");
    mine.Set(c.key, c.mine, c.myStamp);
    theirs.Set(c.key, c.theirs, c.theirStamp);
    mine.Merge(theirs);
    EXPECT_EQ(mine.Get(c.key), c.expected) << c.key << " " << c.mine << " vs " << c.theirs;
  }
}

TEST(Variables, AVariableOnOneSideOnlyIsTakenFromThatSide) {
  VariableSet mine(TestSchema(), "a"), theirs(TestSchema(), "b");
  theirs.Set("target", 2, 1);  // lower than the default, but set
  mine.Set("best", 7, 1);
  EXPECT_TRUE(mine.Merge(theirs));
  // The policy is Highest and the default is 5. If the default counted as a value it would beat 2,
  // so an unset variable must not take part in the merge.
  EXPECT_EQ(mine.GetInt("target"), 2);
  EXPECT_EQ(mine.GetInt("best"), 7);
  EXPECT_FALSE(mine.Merge(theirs)) << "a second merge of the same copy changes nothing";
}

TEST(Variables, CoinsEarnedOnOneDeviceAndSpentOnAnotherBothCount) {
  // The cloud set makes no changes of its own; it only carries entries from one device to the
  // other.
  VariableSet cloud(TestSchema(), "cloud");
  VariableSet a(TestSchema(), "phone"), b(TestSchema(), "tablet");
  a.Set("coins", 50, 1);
  cloud.Merge(a);
  b.Merge(cloud);
  ASSERT_EQ(b.Currency("coins"), 50);

  // Set takes the new total, and the difference from the current one goes to this device's ledger:
  // 150 - 50 adds 100, so the phone has added 150 in all.
  a.Set("coins", a.Currency("coins") + 100, 2);  // earned on the phone
  // The tablet has not seen the 100 yet. It goes from 50 to 20, which records 30 subtracted under
  // its own name.
  b.Set("coins", b.Currency("coins") - 30, 3);   // spent on the tablet
  cloud.Merge(a);
  cloud.Merge(b);
  a.Merge(cloud);
  b.Merge(cloud);
  // 150 added on the phone less 30 spent on the tablet is 120. Keeping only the latest total would
  // give 20 and lose the phone's 100.
  EXPECT_EQ(a.Currency("coins"), 120);
  EXPECT_EQ(b.Currency("coins"), 120);
  EXPECT_EQ(cloud.Currency("coins"), 120);
}

TEST(Variables, CoinsNeverGoBelowZero) {
  VariableSet v(TestSchema(), "a");
  v.Set("coins", -5, 1);
  EXPECT_EQ(v.Currency("coins"), 0);

  // Both devices spend the same 40 coins before they meet.
  VariableSet a(TestSchema(), "a"), b(TestSchema(), "b");
  a.Set("coins", 40, 1);
  b.Merge(a);
  a.Set("coins", 0, 2);
  b.Set("coins", 0, 2);
  // The ledgers now hold 40 added and 40 subtracted by a, and 40 subtracted by b: a true total of
  // -40.
  a.Merge(b);
  EXPECT_EQ(a.Currency("coins"), 0) << "a total below 0 reads as 0";
  // Without this step the 10 coins set next would only raise the total from -40 to -30, which
  // still reads as 0.
  EXPECT_TRUE(a.SettleNegativeCurrency(3));
  a.Set("coins", 10, 4);
  EXPECT_EQ(a.Currency("coins"), 10) << "after settling, new coins are not eaten by the old debt";
  // Returns false because the total is no longer negative and there is nothing to settle.
  EXPECT_FALSE(a.SettleNegativeCurrency(5));
}

TEST(Variables, JsonRoundTripKeepsValuesStampsAndLedgerAndDropsUnknownKeys) {
  VariableSet v(TestSchema(), "dev-1");
  v.Set("best", 42, 100);
  v.Set("rating", 60, 200);
  v.Set("coins", 75, 300);
  v.Set("coins", 70, 301);
  // Starts with no device name, so the "dev-1" read back below must have come from the text.
  VariableSet read(TestSchema(), "");
  ASSERT_TRUE(read.FromJson(v.ToJson()));
  EXPECT_EQ(read.deviceId(), "dev-1");
  EXPECT_EQ(read.GetInt("best"), 42);
  EXPECT_EQ(read.entries().at("rating").stampMs, 200);
  EXPECT_EQ(read.Currency("coins"), 70);
  // Going from 75 to 70 is stored as a subtraction of -5; the 75 added earlier is not reduced to
  // 70.
  EXPECT_DOUBLE_EQ(read.ledgers().at("coins").at("dev-1").subtractions, -5);

  EXPECT_EQ(read.droppedUnknown(), 0);

  // Keys outside the schema are dropped on load and counted, so they are never written again.
  std::string text = v.ToJson();
  // 10 is the length of the text replaced, and 12 below likewise. Both rely on ToJson writing no
  // spaces there, and the trailing commas on each object already holding an entry.
  text.replace(text.find("\"values\":{"), 10,
               "\"values\": {\"fromTheFuture\": {\"v\": 3, \"t\": 9},");
  text.replace(text.find("\"currency\":{"), 12,
               "\"currency\": {\"gems\": {\"devices\": {}, \"t\": 1},");
  ASSERT_TRUE(read.FromJson(text)) << text;
  // One unknown variable and one unknown currency. The load as a whole still succeeds.
  EXPECT_EQ(read.droppedUnknown(), 2);
  EXPECT_FALSE(read.Has("fromTheFuture"));
  EXPECT_EQ(read.ToJson().find("fromTheFuture"), std::string::npos);
  EXPECT_EQ(read.ToJson().find("gems"), std::string::npos);
  EXPECT_EQ(read.GetInt("best"), 42);
}

TEST(Variables, DamagedTextIsRefusedAndChangesNothing) {
  VariableSet good(TestSchema(), "dev");
  good.Set("best", 9, 1);
  const std::string text = good.ToJson();
  // Besides broken JSON, this has a wrong format number, wrong types, a missing stamp, and coins
  // placed among the plain values. The last entry is the good text behind so many spaces that its
  // length alone rules it out.
  const std::string damaged[] = {
      "",
      "{",
      text.substr(0, text.size() / 2),
      "[]",
      R"({"format": 2, "device": "d", "values": {}, "currency": {}})",
      R"({"format": 1, "device": 3, "values": {}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"best": {"v": "9", "t": 1}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"best": {"v": 9}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {}, "currency": {"coins": {"devices": {"d": {"add": -1, "sub": 0}}, "t": 1}}})",
      R"({"format": 1, "device": "d", "values": {"coins": {"v": 9, "t": 1}}, "currency": {}})",
      // Parses, but breaks the schema's rules.
      R"({"format": 1, "device": "", "values": {}, "currency": {}})",
      R"({"format": 1, "device": "two words", "values": {}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"best": {"v": 2.5, "t": 1}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"best": {"v": 1e10, "t": 1}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"best": {"v": 9, "t": -1}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"best": {"v": 9, "t": 18446744073709551615}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"claimed": {"v": 2, "t": 1}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {"momentum": {"v": 1e39, "t": 1}}, "currency": {}})",
      R"({"format": 1, "device": "d", "values": {}, "currency": {"best": {"devices": {}, "t": 1}}})",
      R"({"format": 1, "device": "d", "values": {}, "currency": {"coins": {"devices": {"": {"add": 1, "sub": 0}}, "t": 1}}})",
      R"({"format": 1, "device": "d", "values": {}, "currency": {"coins": {"devices": {"d": {"add": 1e19, "sub": 0}}, "t": 1}}})",
      R"({"format": 1, "device": "d", "values": {}, "currency": {"coins": {"devices": {"d": {"add": 1e300, "sub": 0}}, "t": 1}}})",
      R"({"format": 1, "device": "d", "values": {}, "currency": {"coins": {"devices": {"d": {"add": 0, "sub": -1e19}}, "t": 1}}})",
      R"({"format": 1, "device": "d", "values": {}, "currency": {"coins": {"devices": {"d": {"add": 0, "sub": 0}}, "t": -5}}})",
      std::string(kMaxCopyBytes + 1, ' ') + text,
  };
  for (const std::string& t : damaged) {
    VariableSet v(TestSchema(), "dev");
    // Loads good text first, so there is something a refused load could spoil; a half-applied one
    // would show as a changed "best".
    ASSERT_TRUE(v.FromJson(text));
    EXPECT_FALSE(v.FromJson(t)) << t;
    EXPECT_EQ(v.GetInt("best"), 9) << t;
  }
}

// Even a total no copy can hold (every device at the largest amount) reads as a 64-bit integer
// without overflow, and a set amount beyond that range is held at it.
TEST(Variables, CoinTotalsStayWithinTheIntegerRange) {
  VariableSet many(TestSchema(), "d0");
  std::string text =
      R"({"format": 1, "device": "d0", "values": {}, "currency": {"coins": {"t": 1, "devices": {)";
  // 2000 times 9007199254740992 is about 1.8e19, beyond the 9.2e18 a signed 64-bit integer can
  // hold, though each single amount is accepted.
  for (int i = 0; i < 2000; ++i)
    text += (i ? "," : "") + std::string("\"d") + std::to_string(i) +
            "\": {\"add\": 9007199254740992, \"sub\": 0}";
  text += "}}}}";
  ASSERT_TRUE(many.FromJson(text));
  // A sum that wrapped around could come out negative.
  EXPECT_GT(many.Currency("coins"), 0);
  EXPECT_LE(many.Currency("coins"), std::int64_t(kMaxLedgerAmount));

  VariableSet v(TestSchema(), "dev");
  v.Set("coins", 1e300, 1);
  EXPECT_EQ(v.Currency("coins"), std::int64_t(kMaxLedgerAmount));
  VariableSet read(TestSchema(), "");
  // FromJson refuses an amount of 1e300, so it is the limit applied in Set that keeps the written
  // copy loadable.
  EXPECT_TRUE(read.FromJson(v.ToJson())) << "what the game writes, it can read back";
}

}  // namespace
}  // namespace platform
