// Start-up: the welcome screen, the help introduction, the keys armed there, and the fatal errors
// of missing or short files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shell_fixture.h"

namespace qf::test {
namespace {

TEST(StartUp, WelcomeScreenWithCentredPrompt) {
  const auto r = RunScenario(ShellFixture(), "<DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& s = r.snapshots.at(0);
  EXPECT_EQ(Text(s, 1, 1, 22), "Welcome to the fixture");
  EXPECT_EQ(Text(s, 2, 1, 11), "second line");
  EXPECT_EQ(Text(s, 25), std::string(26, ' ') + "Press any key to continue." + std::string(28, ' '));
  const auto normal = SlotColours(1, 2);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(Attr(s, row, col), normal) << row << "," << col;
  }
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorCol, 1);
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_TRUE(s.sounds.empty());
}

TEST(StartUp, HelpIntroduction) {
  const auto r = RunScenario(ShellFixture(), "x<DUMP><WAIT 8><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& paused = r.snapshots.at(0);
  EXPECT_EQ(paused.sounds, (std::vector<std::string>{"tone 2000 0.2", "tone 2000 0.3"}));
  EXPECT_EQ(Text(paused, 3, 10, 61), "\xC9" + std::string(59, '\xCD') + "\xBB");
  EXPECT_EQ(TextUtf8(paused, 12, 10, 1), "║");
  EXPECT_EQ(TextUtf8(paused, 20, 70, 1), "╝");
  EXPECT_EQ(Text(paused, 5, 26, 30), "CONTEXT SENSITIVE HELP SCREENS");
  EXPECT_EQ(Text(paused, 6, 12, 57), std::string(57, '\xCD'));
  EXPECT_EQ(Text(paused, 9, 15, 51), "screens, just touch F1 for help.  You will be able ");
  EXPECT_EQ(Text(paused, 14, 15, 49), "the database to your benifit from that particular");
  EXPECT_EQ(Text(paused, 18, 15, 48), "touch F1 for easy to read instructions and help.");
  // Frame on black; a black column inside it on each side; the text panel.
  struct Colour {
    int row, col;
    std::uint8_t attr;
  };
  const Colour colours[] = {
      {3, 10, SlotColours(3, 0)}, {20, 70, SlotColours(3, 0)}, {4, 11, 0x00},
      {4, 12, ColourByte(0, kSlotColour[19])}, {19, 68, ColourByte(0, kSlotColour[19])}, {4, 69, 0x00},
      {5, 26, SlotColours(18, 19)}, {6, 12, SlotColours(18, 19)}, {2, 1, 0x00}, {21, 40, 0x00},
  };
  for (const auto& c : colours) EXPECT_EQ(Attr(paused, c.row, c.col), c.attr) << c.row << "," << c.col;
  EXPECT_EQ(Text(paused, 25), std::string(80, ' '));

  const Snapshot& prompt = r.snapshots.at(1);
  // A margin of 27.5 rounds to the even 28; the line then fills the row exactly.
  EXPECT_EQ(Text(prompt, 25), std::string(28, ' ') + "Touch enter to continue" + std::string(29, ' '));
  EXPECT_EQ(Attr(prompt, 25, 40), 0x07);
}

TEST(StartUp, IntroductionEndsOnAnyKeyDuringThePause) {
  // The key ends the pause and is the introduction's key: the main menu follows at once.
  const auto r = RunScenario(ShellFixture(), "x<WAIT 2>q<DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(Text(r.snapshots.at(0), 1, 1, 8), " F1=HELP");
}

TEST(StartUp, OnlyF5IsArmedOnTheTitleScreen) {
  // F1, F2 and F10 dismiss the title like any other key.
  for (const char* key : {"<F1>", "<F2>", "<F10>", "<F3>"}) {
    const auto r = RunScenario(ShellFixture(), std::string(key) + "<DUMP>");
    ASSERT_EQ(r.status, 0) << key << r.error;
    EXPECT_EQ(Text(r.snapshots.at(0), 5, 26, 30), "CONTEXT SENSITIVE HELP SCREENS") << key;
  }
  // And in the help introduction.
  for (const char* key : {"<F1>", "<F2>", "<F10>"}) {
    const auto r = RunScenario(ShellFixture(), std::string("x") + key + "<DUMP>");
    ASSERT_EQ(r.status, 0) << key << r.error;
    EXPECT_EQ(Text(r.snapshots.at(0), 1, 1, 8), " F1=HELP") << key;
  }
}

TEST(StartUp, MissingOrShortFilesEndTheProgram) {
  struct Case {
    const char* missing;     // file left out of the fixture, or none
    const char* colourFile;  // replaces the colour file when set
    const char* keys;
    const char* error;
  };
  const Case cases[] = {
      {"HelloPUB", nullptr, "", "quillfen: file not found: HelloPUB"},
      {"zqcolors", nullptr, "", "quillfen: file not found: zqcolors"},
      {nullptr, "7\r\n1\r\n", "", "quillfen: input past end: zqcolors"},
      {"ZQMenu", nullptr, "xx<F1>", "quillfen: file not found: ZQMenu"},
      {"ZQOrdPUB", nullptr, "<F5>", "quillfen: file not found: ZQOrdPUB"},
  };
  for (const Case& c : cases) {
    FixtureFiles files = ShellFixture();
    if (c.missing) files.erase(c.missing);
    if (c.colourFile) files["zqcolors"] = c.colourFile;
    const auto r = RunScenario(files, c.keys);
    EXPECT_EQ(r.status, 1) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(StartUp, ColourFileOfTwentyOneLinesStopsTheProgram) {
  FixtureFiles files = ShellFixture();
  files["zqcolors"] = NumberedLines("", 21);
  const auto r = RunScenario(files, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.error, "quillfen: input past end: zqcolors");
}

TEST(StartUp, MonochromeNeedsNoColourFile) {
  FixtureFiles files = ShellFixture();
  files.erase("zqcolors");
  ScenarioOptions mono;
  mono.mono = true;
  const auto r = RunScenario(files, "<DUMP>" + kToMenuKeys + "<DUMP>", mono);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(Attr(r.snapshots.at(0), 1, 1), 0x07);
  const Snapshot& menu = r.snapshots.at(1);
  EXPECT_EQ(Attr(menu, 1, 1), 0x70);  // the key line reversed
  EXPECT_EQ(Attr(menu, 8, 22), 0x0E);  // the title in yellow
}

}  // namespace
}  // namespace qf::test
