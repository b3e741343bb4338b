/*
 * Checks the key-value store that keeps typed settings in a JSON file. The tests set values in
 * memory, call Write, then build a second LocalSettings over the same path to see what really
 * reached the disk. Some overwrite the file between the two steps, to show that loading falls back
 * to the .bak copy, or to an empty store when neither copy is usable.
 */
#include "platform/local_settings.h"

#include <fstream>

#include "temp_dir.h"

namespace platform {
namespace {

using Settings = testing::TempDirTest;

TEST_F(Settings, KeysNeverWrittenReadAsNothingRecorded) {
  LocalSettings s(Path("settings.json"));
  EXPECT_EQ(s.GetInt("SoundSettings"), 0);
  EXPECT_EQ(s.GetFloat("ObtainedScore"), 0.f);
  EXPECT_EQ(s.GetString("SelectedSpaceship"), "");
  // A key read with another type than it was written with reads as nothing, too.
  s.SetString("SelectedSpaceship", "Gold Skin");
  EXPECT_EQ(s.GetInt("SelectedSpaceship"), 0);
  EXPECT_EQ(s.GetFloat("SelectedSpaceship"), 0.f);
}

TEST_F(Settings, ValuesReachDeviceStorageOnlyWhenWritten) {
  {
    // The inner scope destroys the store before the file is reopened. TutorialPlayed reading 0
    // afterwards shows that destruction does not write pending values.
    LocalSettings s(Path("settings.json"));
    s.SetInt("RoundsPlayed", 13);
    // 812.5 has an exact binary form, so the comparison after the round trip can be exact.
    s.SetFloat("ObtainedScore", 812.5f);
    s.SetString("SelectedShockwave", "Spicy Blue");
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.Write());
    EXPECT_FALSE(s.dirty());
    s.SetInt("TutorialPlayed", 1);  // never written
  }
  LocalSettings again(Path("settings.json"));
  EXPECT_EQ(again.GetInt("RoundsPlayed"), 13);
  EXPECT_EQ(again.GetFloat("ObtainedScore"), 812.5f);
  EXPECT_EQ(again.GetString("SelectedShockwave"), "Spicy Blue");
  EXPECT_EQ(again.GetInt("TutorialPlayed"), 0);
}

TEST_F(Settings, ADamagedFileIsKeptAsideAndTheSecondCopyUsed) {
  {
    LocalSettings s(Path("settings.json"));
    s.SetInt("SoundSettings", 1);
    ASSERT_TRUE(s.Write());
  }
  // The text stops inside a key, like a cut-off write. The temporary stream closes at the end of
  // this statement, so the text is in the file before the store opens it.
  std::ofstream(Path("settings.json"))
      << R"({"format": 1, "values": {"SoundSettings": {"type": "int", "val)";
  LocalSettings s(Path("settings.json"));
  // The 1 can only come from the second copy, so a single Write must have filled both.
  EXPECT_EQ(s.GetInt("SoundSettings"), 1);
  EXPECT_TRUE(Logged("damaged"));
  // Both copies gone bad: the store starts empty and still works.
  std::ofstream(Path("settings.json")) << "nonsense";
  std::ofstream(Path("settings.json.bak")) << "{}";
  LocalSettings fresh(Path("settings.json"));
  EXPECT_EQ(fresh.GetInt("SoundSettings"), 0);
  fresh.SetInt("SoundSettings", 1);
  EXPECT_TRUE(fresh.Write());
}

// A number no setting can hold is damage, never narrowed into some other value.
TEST_F(Settings, NumbersOutOfTheirTypesRangeAreDamage) {
  {
    LocalSettings s(Path("settings.json"));
    s.SetInt("RoundsPlayed", 7);
    ASSERT_TRUE(s.Write());
  }
  // Narrowed to 32 bits, the first number (2^64 - 1) would become -1 and the second (2^32) would
  // become 0. 1e300 is far above the largest float, about 3.4e38.
  const char* damaged[] = {
      R"({"format": 1, "values": {"RoundsPlayed": {"type": "int", "value": 18446744073709551615}}})",
      R"({"format": 1, "values": {"RoundsPlayed": {"type": "int", "value": 4294967296}}})",
      R"({"format": 1, "values": {"ObtainedScore": {"type": "float", "value": 1e300}}})",
  };
  for (const char* text : damaged) {
    std::ofstream(Path("settings.json")) << text;
    // Cleared so that a message from an earlier round cannot satisfy this one.
    log_.clear();
    LocalSettings s(Path("settings.json"));
    // 7 comes from the second copy, which must outlast each round's damaged main copy.
    EXPECT_EQ(s.GetInt("RoundsPlayed"), 7) << text;
    EXPECT_TRUE(Logged("damaged")) << text;
  }
}

TEST_F(Settings, StringsWithAnyCharactersSurvive) {
  const std::string odd = "quote\" back\\slash \n newline \xC3\xA9 \x01";
  // The bytes FF and FE never occur in UTF-8, so JSON text cannot carry them as they are. Write
  // must still succeed, and only the readable tail is compared.
  const std::string invalidUtf8 = "\xFF\xFE name";
  {
    LocalSettings s(Path("settings.json"));
    s.SetString("k", odd);
    s.SetString("bad", invalidUtf8);
    ASSERT_TRUE(s.Write());
  }
  LocalSettings again(Path("settings.json"));
  EXPECT_EQ(again.GetString("k"), odd);
  EXPECT_NE(again.GetString("bad").find(" name"), std::string::npos)
      << "kept, with the bad bytes replaced";
}

}  // namespace
}  // namespace platform
