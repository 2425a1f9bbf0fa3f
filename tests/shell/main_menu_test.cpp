// The main menu: its layout and colours, refused keys, the category choice and the diagnostics key.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/shell_fixture.h"

namespace qf::test {
namespace {

// The menu as it should look, row by row in UTF-8, and its colour bytes cell by cell.
struct MenuPicture {
  // Row 0 is a spare, so that rows are indexed from 1 as on the screen; the strings themselves
  // still count columns from 0.
  std::vector<std::string> text = std::vector<std::string>(26, std::string(80, ' '));
  // Sized for indices 1 to 25 and 1 to 80; row 0 and column 0 stay unused.
  std::uint8_t attr[26][81] = {};

  // Row and column count from 1, and s holds one byte a cell. It must end by column 80: the text
  // is replaced in place, so a longer string would stretch the row and write colours past its end.
  void Put(int row, int col, const std::string& s, std::uint8_t colour) {
    text[row].replace(col - 1, s.size(), s);
    for (std::size_t i = 0; i < s.size(); ++i) attr[row][col + i] = colour;
  }
};

// Paints from back to front, and later calls overwrite earlier ones, so the order matters: screen,
// outer frame, box, panel, then the words.
MenuPicture ExpectedMenu() {
  MenuPicture m;
  const auto frame = SlotColours(3, 0);
  for (int row = 1; row <= 25; ++row) m.Put(row, 1, std::string(80, ' '), 0x07);
  // The whole row gets the bar's colours first, since the key list after it is shorter than 80
  // columns.
  m.Put(1, 1, std::string(80, ' '), SlotColours(9, 10));
  m.Put(1, 1, " F1=HELP    F4=PRINT REPORT    F5=ORDER INFO.   F10=EXIT TO DOS", SlotColours(9, 10));
  m.Put(3, 1, "\xDA" + std::string(78, '\xC4') + "\xBF", frame);
  for (int row = 4; row <= 23; ++row) m.Put(row, 1, "\xB3" + std::string(78, ' ') + "\xB3", frame);
  m.Put(24, 1, "\xC0" + std::string(78, '\xC4') + "\xD9", frame);
  m.Put(6, 17, "\xC9" + std::string(48, '\xCD') + "\xBB", frame);
  for (int row = 7; row <= 19; ++row) {
    m.Put(row, 17, "\xBA" + std::string(48, ' ') + "\xBA", frame);
    // The box spans columns 17 to 66, but the panel just 19 to 64, so columns 18 and 65 keep the
    // frame's colours.
    m.Put(row, 19, std::string(46, ' '), SlotColours(11, 12));
  }
  m.Put(20, 17, "\xC8" + std::string(48, '\xCD') + "\xBC", frame);
  m.Put(8, 21, " Quillfen ", ColourByte(kSlotColour[13], 0));
  m.Put(9, 19, std::string(46, '\xC4'), SlotColours(11, 12));
  const char* lines[] = {"A. XT  Compatibles ", "B. 286 Compatibles ", "C. 386 Compatibles ", "D. 486 Compatibles ",
                         "E. Other Computers "};
  // The five choices stand on every other row: 10, 12, 14, 16 and 18.
  for (int i = 0; i < 5; ++i) m.Put(10 + 2 * i, 33, lines[i], SlotColours(11, 12));
  m.Put(22, 24, "   WHEN IN DOUBT, TOUCH F1 FOR HELP   ", SlotColours(2, 1));
  return m;
}

TEST(MainMenu, CellByCellWithItsColours) {
  // The first dump falls in the pause and the second after it, so one run shows the menu both
  // without and with its hint line.
  const auto r = RunScenario(ShellFixture(), std::string(kToMainMenu) + "<DUMP><WAIT 4><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const MenuPicture want = ExpectedMenu();
  const Snapshot& s = r.snapshots.at(1);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(Text(s, row), want.text[row]) << "row " << row;
    // Text differences are reported for all rows, while the first wrong colour ends the test.
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(Attr(s, row, col), want.attr[row][col]) << "row " << row << ", column " << col;
    }
  }
  EXPECT_FALSE(s.cursorVisible);
  // The hint starts at column 24 and is 38 wide, so the cursor rests just behind it, at column 62.
  EXPECT_EQ(s.cursorRow, 22);
  EXPECT_EQ(s.cursorCol, 62);
  // During the four-second pause the hint line is not there yet.
  EXPECT_EQ(Text(r.snapshots.at(0), 22, 24, 38), std::string(38, ' '));
}

TEST(MainMenu, KeyDuringThePauseEndsItAndIsHandled) {
  // One second is less than the pause of four, so the 1 arrives while it is still running. The
  // hint line then shows that the pause ended early, and the tone that the same key was also
  // judged as a choice and refused.
  const auto r = RunScenario(ShellFixture(), "x<DUMP>x<WAIT 1>1<DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& s = r.snapshots.at(1);
  EXPECT_EQ(Text(s, 22, 24, 38), "   WHEN IN DOUBT, TOUCH F1 FOR HELP   ");
  EXPECT_EQ(s.sounds, std::vector<std::string>{"tone 2000 0.3"});
}

TEST(MainMenu, RefusedKeysSoundTheToneAndChangeNothing) {
  // Includes the nearest misses, such as f just after the last choice, besides digits, editing
  // keys and function keys without a use here. A fresh run for each key keeps one from affecting
  // the next.
  for (const char* key : {"<ENTER>", "<ESC>", "1", "9", "f", "z", " ", "<BS>", "<UP>", "<PGDN>", "<HOME>", "<F3>",
                          "<F6>", "<F7>", "<F8>", "<F9>", "<CHR 0>", "<CHR 193>"}) {
    const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<DUMP>" + key + "<DUMP>");
    ASSERT_EQ(r.status, 0) << key << r.error;
    EXPECT_EQ(r.snapshots.at(1).sounds, std::vector<std::string>{"tone 2000 0.3"}) << key;
    EXPECT_TRUE(SameCells(r.snapshots.at(0), r.snapshots.at(1))) << key;
  }
}

TEST(MainMenu, TildeSwitchesDiagnosticsAndIsRefused) {
  // The first tilde rings the bell and puts the figures on row 25; the second sounds no bell. Both
  // end in the refusal tone, because the key is no category.
  const auto r = RunScenario(ShellFixture(), kToMenuKeys + "<DUMP>~<DUMP>~<DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& on = r.snapshots.at(1);
  EXPECT_EQ(on.sounds, (std::vector<std::string>{"bell", "tone 2000 0.3"}));
  EXPECT_NE(Text(on, 25).find("Far="), std::string::npos);
  // A lower bound is enough here, as the exact figure is not what the test is about.
  EXPECT_GT(StackFigure(on), 1000);
  const Snapshot& off = r.snapshots.at(2);
  EXPECT_EQ(off.sounds, std::vector<std::string>{"tone 2000 0.3"});
}

TEST(MainMenu, LetterChoosesItsCategoryAndOpensItsPriceFile) {
  struct Case {
    const char* key;
    const char* listFile;
    const char* priceFile;
  };
  // Some letters come in both cases, which must lead to the same pair of files.
  const Case cases[] = {
      {"a", "XT.SVV", "XT.RND"},   {"A", "XT.SVV", "XT.RND"},         {"b", "286.SVV", "286.RND"},
      {"c", "386.SVV", "386.RND"}, {"C", "386.SVV", "386.RND"},       {"d", "486.SVV", "486.RND"},
      {"e", "OTHERS.SVV", "OTHERS.RND"}, {"E", "OTHERS.SVV", "OTHERS.RND"},
  };
  for (const Case& c : cases) {
    // Filled in by the hook through references and compared once RunScenario has returned, so they
    // have to outlive the options.
    std::string listFile, priceFile;
    bool created = false;
    ScenarioOptions options;
    // The menu on its own, over the run's machine, before start-up runs over the rest.
    options.beforeStart = [&](Program& p) {
      // Returns once a category is chosen. F3 is among the refused keys, so it is the letter after
      // it that makes the choice.
      MainMenu(p);
      listFile = p.dataFileName;
      // A closed channel leaves the name empty, which then fails the comparison below.
      priceFile = p.m.files.IsOpen(kPriceChannel) ? p.m.files.Name(kPriceChannel) : "";
      // The name is relative, so it is looked up here, while the run's current directory is in
      // force.
      created = std::filesystem::exists(c.priceFile);
    };
    const auto r = RunScenario(ShellFixture(), std::string("<F3>") + c.key, options);
    EXPECT_EQ(r.status, 0) << c.key << r.error;
    EXPECT_EQ(listFile, c.listFile) << c.key;
    EXPECT_EQ(priceFile, c.priceFile) << c.key;
    EXPECT_TRUE(created) << c.key;
    ASSERT_FALSE(r.snapshots.empty());
  }
}

}  // namespace
}  // namespace qf::test
