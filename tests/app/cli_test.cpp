/*
 * Checks command-line parsing by handing argument lists, without a program name, straight to
 * ParseCommandLine. Lines that should be accepted go through Parse, which turns a refusal into a
 * test failure and hands back the fields to compare. Lines that should be refused call
 * ParseCommandLine directly, because there the error text is what is being tested. The last test
 * holds the usage text against a list of flags.
 */
#include <gtest/gtest.h>

#include "app/cli.h"

namespace app {
namespace {

// A refusal is recorded with its reason and the caller goes on with a default CommandLine, so its
// remaining checks still run. EXPECT is needed here because gtest's ASSERT macros return without a
// value and do not compile in a function that returns one.
CommandLine Parse(std::vector<std::string> args) {
  std::string error;
  auto cl = ParseCommandLine(args, &error);
  EXPECT_TRUE(cl.has_value()) << error;
  return cl.value_or(CommandLine{});
}

TEST(CommandLine, DefaultsWithoutArguments) {
  const CommandLine cl = Parse({});
  EXPECT_EQ(cl.windowWidth, 540);
  EXPECT_EQ(cl.windowHeight, 960);
  EXPECT_FALSE(cl.headless);
  EXPECT_FALSE(cl.seed.has_value());
  // Zero can only mean that no limit was given, since "--seconds 0" on the line is refused. The
  // seed is an optional instead, so an unset seed is told apart from any number.
  EXPECT_EQ(cl.seconds, 0);
  EXPECT_TRUE(cl.scene.empty());
}

TEST(CommandLine, EveryFlagInBothSpellings) {
  const CommandLine a = Parse({"--window", "720x1280", "--fullscreen", "--data-dir", "/tmp/d",
                               "--seed", "42", "--headless", "--fast", "--seconds", "2.5",
                               "--screenshot", "x.png", "--scene", "Title"});
  const CommandLine b =
      Parse({"--window=720x1280", "--fullscreen", "--data-dir=/tmp/d", "--seed=42", "--headless",
             "--fast", "--seconds=2.5", "--screenshot=x.png", "--scene=Title"});
  // One set of checks serves both spellings, so a flag that reads its value only from the next
  // argument, or only after "=", fails here.
  for (const CommandLine* cl : {&a, &b}) {
    EXPECT_EQ(cl->windowWidth, 720);
    EXPECT_EQ(cl->windowHeight, 1280);
    EXPECT_TRUE(cl->fullscreen);
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    // ASSERT leaves the test at once, so the next line never dereferences an empty optional.
    ASSERT_TRUE(cl->seed.has_value());
    EXPECT_EQ(*cl->seed, 42u);
    EXPECT_TRUE(cl->headless);
    EXPECT_TRUE(cl->fast);
    EXPECT_DOUBLE_EQ(cl->seconds, 2.5);
    EXPECT_EQ(cl->screenshot, "x.png");
    EXPECT_EQ(cl->scene, "Title");
  }
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  EXPECT_TRUE(Parse({"--print-save"}).printSave);
  EXPECT_TRUE(Parse({"--autoplay"}).autoplay);
  EXPECT_TRUE(Parse({"--stats"}).stats);
  EXPECT_EQ(Parse({"--services-db", "/tmp/a.db"}).servicesDb, "/tmp/a.db");
  EXPECT_EQ(Parse({"--record", "run.txt", "--autoplay"}).record, "run.txt");
  EXPECT_EQ(Parse({"--replay=run.txt", "--headless", "--screenshot", "x.png"}).replay, "run.txt");
  // --headless has to be there: --draw without it is refused.
  EXPECT_EQ(Parse({"--headless", "--draw", "none"}).draw, "none");
  EXPECT_EQ(Parse({"--export-sounds", "wavs"}).exportSounds, "wavs");
  // Zero stands for a rate that was not given.
  EXPECT_EQ(Parse({"--export-sounds", "wavs"}).exportRate, 0);
  EXPECT_EQ(Parse({"--export-sounds=wavs", "--export-rate=48000"}).exportRate, 48000);
  EXPECT_EQ(Parse({"--export-icon", "icons"}).exportIcon, "icons");
  EXPECT_EQ(Parse({"--scene", "CareerMode", "--level", "50"}).level, 50);
  // The level comes before the scene it depends on, so that rule can only be judged once the whole
  // line has been read.
  EXPECT_EQ(Parse({"--level=1", "--scene=CareerMode"}).level, 1);
}

TEST(CommandLine, AdsAreTheSponsorCardUnlessTurnedOff) {
  EXPECT_EQ(Parse({}).ads, "sponsor");
  EXPECT_EQ(Parse({"--ads", "none"}).ads, "none");
  EXPECT_EQ(Parse({"--ads=none"}).ads, "none");
  // A repeated flag is no error: the last value wins.
  EXPECT_EQ(Parse({"--ads", "none", "--ads", "sponsor"}).ads, "sponsor");
}

TEST(CommandLine, RefusesBadInputWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the message is matched, so the wording around it can change freely.
    std::string reasonContains;
  };
  // Each row should break just one rule, or another message may come first: "--replay r.txt
  // --headless --fast" carries --headless so that --fast is refused because of the replay and not
  // for lacking --headless. The size rows pair one bad side with a good one, as 99 with 960 and
  // 540 with 16385. The long seed overflows 64 bits, and "nan" would slip past a plain "<= 0"
  // test, since comparisons with it are false.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scene", "CareerMode", "--level", "51"}, "not a career level from 1 to 50"},
      {{"--scene", "CareerMode", "--level", "0"}, "not a career level from 1 to 50"},
      {{"--scene", "CareerMode", "--level", "3x"}, "not a career level from 1 to 50"},
      {{"--scene", "CareerMode", "--level"}, "--level needs"},
      {{"--level", "3"}, "--level works only with --scene CareerMode"},
      {{"extra"}, "unknown option 'extra'"},
      {{"--window"}, "--window needs"},
      {{"--window", "540"}, "not a size"},
      {{"--window", "99x960"}, "not a size"},
      {{"--window", "540x16385"}, "not a size"},
      {{"--window", "-540x960"}, "not a size"},
      {{"--window", "540x960x2"}, "not a size"},
      {{"--seed", "-1"}, "not a whole number"},
      {{"--seed", "12abc"}, "not a whole number"},
      {{"--seed", "99999999999999999999999"}, "not a whole number"},
      {{"--seconds", "0"}, "not a positive number"},
      {{"--seconds", "nan"}, "not a positive number"},
      {{"--seconds", "1s"}, "not a positive number"},
      {{"--seconds"}, "needs a number"},
      {{"--screenshot"}, "needs a file name"},
      {{"--screenshot="}, "needs a file name"},
      {{"--data-dir"}, "needs a folder"},
      {{"--scene="}, "needs a scene name"},
      {{"--services-db"}, "needs a database file"},
      {{"--print-save=1"}, "takes no value"},
      {{"--autoplay=yes"}, "takes no value"},
      {{"--headless=yes"}, "takes no value"},
      {{"--help=1"}, "takes no value"},
      {{"--fast"}, "only with --headless"},
      {{"--ads"}, "--ads needs sponsor or none"},
      {{"--ads", "off"}, "not sponsor or none"},
      {{"--ads="}, "not sponsor or none"},
      {{"--ads", "None"}, "not sponsor or none"},
      {{"--record"}, "needs a file name"},
      {{"--record", "r.txt", "--scene", "StartMenu"}, "drop --scene"},
      {{"--replay="}, "needs a recorded run"},
      {{"--draw", "some"}, "not all, sparse or none"},
      {{"--draw", "all"}, "only with --headless"},
      {{"--export-sounds"}, "needs a folder"},
      {{"--export-icon"}, "needs a folder"},
      {{"--export-icon="}, "needs a folder"},
      {{"--export-sounds", "w", "--export-rate", "44.1"}, "whole number of Hz"},
      {{"--export-sounds", "w", "--export-rate", "100"}, "whole number of Hz"},
      {{"--export-rate", "48000"}, "only with --export-sounds"},
      // A replay takes what shapes play from its file, so nothing on the line may contradict it.
      {{"--replay", "r.txt", "--seed", "3"}, "takes no --seed"},
      {{"--replay", "r.txt", "--record", "s.txt"}, "takes no --record"},
      {{"--replay", "r.txt", "--autoplay"}, "takes no --autoplay"},
      {{"--replay", "r.txt", "--headless", "--fast"}, "takes no --fast"},
      {{"--replay", "r.txt", "--window", "540x960"}, "takes no --window"},
      {{"--replay", "r.txt", "--ads", "sponsor"}, "takes no --ads"},
      {{"--replay", "r.txt", "--data-dir", "d"}, "takes no --data-dir"},
      {{"--replay", "r.txt", "--seconds", "3"}, "takes no --seconds"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a reason left by the case before cannot satisfy this one.
    std::string error;
    // Taking args[0] as the label relies on every row having at least one argument.
    EXPECT_FALSE(ParseCommandLine(c.args, &error).has_value()) << c.args[0];
    EXPECT_NE(error.find(c.reasonContains), std::string::npos) << c.args[0] << " gave: " << error;
    // The reason has to stay on a single line, without even a newline at its end.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

// The list is kept by hand, so a new flag is checked only once it is added here. The search is for
// a substring: it shows that the name occurs, not that it is explained.
TEST(CommandLine, UsageNamesEveryFlag) {
  const std::string usage = UsageText();
  for (const char* flag :
       {"--help",        "--version",     "--window",   "--fullscreen", "--data-dir",
        "--seed",        "--headless",    "--fast",     "--seconds",    "--screenshot",
        "--scene",       "--services-db", "--autoplay", "--print-save", "--ads",
        "--record",      "--replay",      "--draw",     "--stats",      "--export-sounds",
        "--export-rate", "--export-icon"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace app
