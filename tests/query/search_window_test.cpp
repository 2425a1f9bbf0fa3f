// The search window: its picture, moving between the three fields, and the terms it stores.
#include "query/search_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_machine.h"

namespace qf::test {
namespace {

// The tests queue keys on a fake machine, run EditSearchTerms to its end and look at what it
// leaves behind. RunSearch gathers the flag, the stored terms, the sounds, the help context and
// the cursor row in one value. The fake back end also keeps the screen as it stood at each wait
// for a key, so the open window can be checked after it has closed. The keys must be queued before
// the call and must finish the window, by Esc or by an Enter that ends the search.
struct Search {
  // Becomes "yes" when Esc leaves the window and stays empty when Enter finishes it.
  std::string flag;
  // Fields 1 to 3 store at the index of their number; index 0 stays empty in these cases.
  std::array<std::string, 4> terms;
  std::vector<std::string> sounds;
  int helpContext;
  int cursorRow;
};

// The caller owns the fake so that it can still read the recorded screens after the run.
Search RunSearch(const std::function<void(FakeProgram&)>& keys, FakeProgram& fake) {
  keys(fake);
  fake.m.console.Locate(2, 1);
  std::string flag;
  EditSearchTerms(fake.p, flag);
  return {flag, fake.p.searchTerms, fake.backend.sounds, fake.p.helpContext, fake.m.console.Row()};
}

TEST(EditSearchTerms, FieldsAndTheTermsTheyStore) {
  struct Case {
    const char* name;
    std::function<void(FakeProgram&)> keys;
    std::array<std::string, 4> terms;
    std::vector<std::string> sounds;
    std::string flag = "";
  };
  // Enter on a typed term moves to the next field, and Enter on an empty one finishes, so a single
  // term takes two Enters.
  const Case cases[] = {
      {"Enter in an empty field 1", [](FakeProgram& f) { f.Key(kEnter); }, {"", "", "", ""}, {}},
      {"lower case is stored upper", [](FakeProgram& f) { f.Type("modem"); f.Key(kEnter); f.Key(kEnter); },
       {"", "MODEM", "", ""}, {}},
      {"three terms, Enter in field 3 with a term",
       [](FakeProgram& f) { f.Type("a"); f.Key(kEnter); f.Type("b"); f.Key(kEnter); f.Type("c"); f.Key(kEnter); },
       {"", "A", "B", "C"}, {"tone 2000 0.1"}},
      {"Up in field 1 rings and stays", [](FakeProgram& f) { f.Press(scan::Up); f.Type("x"); f.Key(kEnter); f.Key(kEnter); },
       {"", "X", "", ""}, {"bell"}},
      {"Down in field 3 wraps to field 1",
       [](FakeProgram& f) {
         // Two Downs reach field 3, which takes the z; PgDn wraps to field 1, which takes the q.
         // The first Enter moves to field 2 and the second finishes there.
         f.Press(scan::Down); f.Press(scan::Down); f.Type("z"); f.Press(scan::PgDn); f.Type("q"); f.Key(kEnter); f.Key(kEnter);
       },
       {"", "Q", "", "Z"}, {}},
      {"Esc keeps the typed text out", [](FakeProgram& f) { f.Type("xt"); f.Key(kEsc); }, {"", "", "", ""}, {}, "yes"},
  };
  for (const Case& c : cases) {
    // A new machine for each case keeps terms and sounds from carrying over.
    FakeProgram fake;
    const Search s = RunSearch(c.keys, fake);
    EXPECT_EQ(s.flag, c.flag) << c.name;
    EXPECT_EQ(s.terms, c.terms) << c.name;
    EXPECT_EQ(s.sounds, c.sounds) << c.name;
    EXPECT_EQ(s.helpContext, kHelpPriceList) << c.name;
    EXPECT_FALSE(fake.p.cursorWhileWaiting) << c.name;
  }
}

TEST(EditSearchTerms, EnterMovesDownAField) {
  FakeProgram fake;
  const Search s = RunSearch([](FakeProgram& f) { f.Type("a"); f.Key(kEnter); f.Press(scan::Down); f.Key(kEnter); }, fake);
  // Field 1, then Enter to field 2, Down to field 3, Enter there with nothing typed finishes.
  EXPECT_EQ(s.cursorRow, 15);
  EXPECT_EQ(s.terms[1], "A");
}

TEST(EditSearchTerms, GoingBackShowsTheStoredTermUpperCased) {
  FakeProgram fake;
  RunSearch([](FakeProgram& f) { f.Type("ab"); f.Key(kEnter); f.Press(scan::PgUp); f.Key(kEsc); }, fake);
  const CellGrid& back = fake.backend.screens.back();
  // Offset 10 * 80 + 32 is row 11, column 33, the first cell of field 1.
  EXPECT_EQ(std::string({static_cast<char>(back[10 * 80 + 32].ch), static_cast<char>(back[10 * 80 + 33].ch)}), "AB");
  // Esc drops only text that has not been stored; the term that Enter stored before it remains.
  EXPECT_EQ(fake.p.searchTerms[1], "AB");
}

TEST(EditSearchTerms, UpInFieldOneEditsItAgainFromItsFirstColumn) {
  FakeProgram fake;
  // After Up the c overwrites the a instead of following the b, giving "cb".
  const Search s = RunSearch([](FakeProgram& f) { f.Type("ab"); f.Press(scan::Up); f.Type("c"); f.Key(kEsc); }, fake);
  EXPECT_EQ(s.sounds, std::vector<std::string>{"bell"});
  const CellGrid& seen = fake.backend.screens.back();  // at the wait for the Esc
  std::string row;
  for (int col = 1; col <= 80; ++col) row += static_cast<char>(seen[10 * 80 + col - 1].ch);
  // Two typed characters and 23 shaded cells make up the field's 25 columns.
  EXPECT_EQ(row.substr(32, 25), "cb" + std::string(23, '\xB1'));
  EXPECT_EQ(row.substr(57, 7), std::string(7, ' '));  // the field has not moved right
}

TEST(EditSearchTerms, WindowPictureAndEscRestoresIt) {
  FakeProgram fake;
  Console& con = fake.m.console;
  for (int row = 1; row <= 25; ++row) {
    con.Locate(row, 1);
    // Each row gets its own letter, from b on row 1 to z on row 25, so a row put back in the wrong
    // place would show.
    con.Print(std::string(80, static_cast<char>('a' + row % 26)));
  }
  const CellGrid before = con.Cells();
  fake.Key(kEsc);
  con.Locate(2, 1);
  std::string flag;
  EditSearchTerms(fake.p, flag);
  // Esc is the only key, so there is one wait and one recorded screen.
  ASSERT_EQ(fake.backend.screens.size(), 1u);
  const CellGrid& open = fake.backend.screens[0];
  // Rows and columns count from 1 as on the console, while the grid is one flat array from 0.
  auto text = [&](int row, int col, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(open[(row - 1) * 80 + col - 1 + i].ch);
    return s;
  };
  auto attr = [&](int row, int col) { return open[(row - 1) * 80 + col - 1].attr; };
  const ColourScheme& c = fake.p.colours;
  EXPECT_EQ(text(1, 1, 80),
            " F1=HELP    F2=MENU    F5=ORDER INFO.   F10=EXIT TO DOS   ESC=EXIT SEARCH WINDOW");
  // An attribute is background * 16 + foreground; where only a foreground is compared below, the
  // background is 0.
  EXPECT_EQ(attr(1, 80), c[KeyLineBack] * 16 + c[KeyLineFore]);
  // A corner, 48 bars and a corner span columns 17 to 66, which is why the sides are looked for in
  // those two columns.
  EXPECT_EQ(text(6, 17, 50), "\xC9" + std::string(48, '\xCD') + "\xBB");
  EXPECT_EQ(text(19, 17, 50), "\xC8" + std::string(48, '\xCD') + "\xBC");
  EXPECT_EQ(text(12, 17, 1) + text(12, 66, 1), "\xBA\xBA");
  EXPECT_EQ(attr(12, 17), c[SearchFrameFore]);
  EXPECT_EQ(attr(12, 18), c[SearchFrameFore]);
  EXPECT_EQ(text(9, 19, 46), std::string(46, '\xC4'));
  EXPECT_EQ(attr(10, 19), c[SearchBack] * 16 + c[SearchFore]);
  EXPECT_EQ(text(8, 33, 16), " \x10\x10\x10 SEARCH \x11\x11\x11 ");
  EXPECT_EQ(attr(8, 33), c[TitleFore]);
  for (int field = 1; field <= 3; ++field) {
    const int row = 9 + 2 * field;
    EXPECT_EQ(text(row, 24, 9), "TEXT " + std::to_string(field) + " > ");
    // The fields swap the window's foreground and background.
    EXPECT_EQ(attr(row, 24), c[SearchFore] * 16 + c[SearchBack]);
  }
  EXPECT_EQ(text(11, 33, 25), std::string(25, '\xB1'));
  EXPECT_EQ(attr(11, 40), c[SearchFore] * 16 + c[SearchBack]);
  // The shading stops at column 57, and the blanks run from there to column 64.
  EXPECT_EQ(text(11, 58, 7), std::string(7, ' '));
  // Esc puts back what the window covered; the key line and the cleared status line stay.
  for (int row = 2; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // ASSERT stops at the first wrong cell, so a bad restore does not report up to 1840 of them.
      ASSERT_EQ(con.At(row, col), before[(row - 1) * 80 + col - 1]) << row << "," << col;
    }
  }
  EXPECT_EQ(flag, "yes");
}

}  // namespace
}  // namespace qf::test
