// A modal window's saved screen: Restore() puts back the cells and exactly what the window keeps;
// a window left without Restore(), as a jump leaves it, puts back nothing.
#include "screen/saved_screen.h"

#include <gtest/gtest.h>

#include "support/fake_machine.h"

namespace qf::test {
namespace {

// A screen with "before" on row 3, the cursor at 3,7 and shown, help context 1.
void Before(FakeProgram& f) {
  f.m.console.Locate(3, 1);
  f.m.console.Print("before");
  f.m.console.ShowCursor(true);
  f.p.helpContext = kHelpPriceList;
}

// What a window does: paints over row 3, moves and hides the cursor, changes the help context.
void Window(FakeProgram& f) {
  f.m.console.Locate(3, 1);
  f.m.console.Print("window");
  f.m.console.Locate(20, 40);
  f.m.console.ShowCursor(false);
  f.p.helpContext = kHelpWindowOpen;
}

TEST(SavedScreen, RestorePutsBackTheCellsAndWhatIsKept) {
  struct Case {
    unsigned keep;
    int row, col;
    bool shown;
    int context;
  };
  const Case cases[] = {
      {SavedScreen::kCellsOnly, 20, 40, false, kHelpWindowOpen},
      {SavedScreen::kCursorPlace, 3, 7, false, kHelpWindowOpen},
      {SavedScreen::kCursorShown, 20, 40, true, kHelpWindowOpen},
      {SavedScreen::kHelpContext, 20, 40, false, kHelpPriceList},
      {SavedScreen::kCursorPlace | SavedScreen::kCursorShown | SavedScreen::kHelpContext, 3, 7, true, kHelpPriceList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    FakeProgram f;
    Before(f);
    SavedScreen saved(f.p, 1, 1, kScreenRows, kScreenCols, c.keep);
    Window(f);
    saved.Restore();
    EXPECT_EQ(f.Row(3).substr(0, 6), "before");
    EXPECT_EQ(f.m.console.Row(), c.row);
    EXPECT_EQ(f.m.console.Col(), c.col);
    EXPECT_EQ(f.m.console.CursorVisible(), c.shown);
    EXPECT_EQ(f.p.helpContext, c.context);
  }
}

TEST(SavedScreen, AWindowLeftWithoutRestoreLeavesTheScreenAsItIs) {
  FakeProgram f;
  Before(f);
  std::string buffer;
  {
    SavedScreen saved(f.p, 1, 1, 10, 20, SavedScreen::kCursorPlace | SavedScreen::kHelpContext, buffer);
    Window(f);
  }
  EXPECT_EQ(f.Row(3).substr(0, 6), "window");
  EXPECT_EQ(f.m.console.Row(), 20);
  EXPECT_EQ(f.p.helpContext, kHelpWindowOpen);
  // The caller's buffer holds the saved rectangle: 20 x 10 cells and its header.
  EXPECT_EQ(buffer.size(), 2u * 20 * 10 + 4);
}

}  // namespace
}  // namespace qf::test
