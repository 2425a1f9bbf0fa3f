#include "query/search_window.h"

#include "core/text.h"
#include "core/tones.h"
#include "core/value_for_scope.h"
#include "screen/box_chars.h"
#include "screen/line_editor.h"
#include "screen/saved_screen.h"
#include "screen/windows.h"

namespace qf {

namespace {

constexpr int kTop = 6, kLeft = 17, kBottom = 19, kRight = 66;
constexpr int kFieldCol = 33;
constexpr int kTermWidth = 25;
constexpr int kFirstFieldRow = 11;
constexpr std::string_view kKeyLine =
    " F1=HELP    F2=MENU    F5=ORDER INFO.   F10=EXIT TO DOS   ESC=EXIT SEARCH WINDOW";

void DrawWindow(Program& p) {
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  DrawBox(con, kTop, kLeft, kBottom, kRight, c[SearchFrameFore], 0, box::kDoubleFrame, 1);

  con.SetColour(c[SearchFore], c[SearchBack]);
  for (int row = kTop + 1; row < kBottom; ++row) {
    con.Locate(row, 19);
    con.Print(std::string(46, ' '));
  }
  con.Locate(9, 19);
  con.Print(std::string(46, box::kSingleHorizontal));

  con.SetColour(c[TitleFore], 0);
  con.Locate(8, 33);
  con.Print(" " + std::string(3, box::kArrowRight) + " SEARCH " + std::string(3, box::kArrowLeft) + " ");

  con.SetColour(c[SearchBack], c[SearchFore]);
  for (int field = 1; field <= 3; ++field) {
    con.Locate(kFirstFieldRow + 2 * (field - 1), 24);
    con.Print("TEXT " + std::to_string(field) + " > " + std::string(kTermWidth, box::kShade));
  }
  con.SetColour(c[TitleFore], 0);
  con.Locate(kFirstFieldRow, kFieldCol);
}

// Row 1: the search window's function keys.
void ShowKeyLine(Program& p) {
  Console& con = p.m.console;
  con.SetColour(p.colours[KeyLineFore], p.colours[KeyLineBack]);
  con.Locate(1, 1);
  con.Print(std::string(kScreenCols, ' '));
  con.Locate(1, 1);
  con.Print(kKeyLine);
}

// After the edit of a field on row ended with key: Up and PgUp go to the field above (the bell
// in the first), Down and PgDn to the one below (from the third back to the first), Enter to the
// next unless the field is blank or the third. False when the terms are complete.
bool MoveToField(Program& p, const KeyString& key, int row, int& field, std::string& edit) {
  Console& con = p.m.console;
  const bool navigation = IsExtended(key) || key == std::string(1, kEnter);
  if (!navigation) return false;
  const int code = KeyCode(key);
  if (code == scan::Up || code == scan::PgUp) {
    if (field <= 1) {
      p.m.Bell();
      con.Locate(kFirstFieldRow, kFieldCol);
      return true;
    }
    con.Locate(row - 2, kFieldCol);
    edit = p.searchTerms[--field];
    return true;
  }
  if (code == scan::Down || code == scan::PgDn || code == kEnter) {
    if (code != kEnter && field == 3) {
      edit = p.searchTerms[1];
      con.Locate(kFirstFieldRow, kFieldCol);
      return true;
    }
    if (code == kEnter && IsBlank(p.searchTerms[field])) return false;
    if (field == 3) {
      Sound(p, kLastFieldTone);
      return false;
    }
    con.Locate(row + 2, kFieldCol);
    con.ShowCursor(true);
    edit = p.searchTerms[++field];
    return true;
  }
  return false;
}

}  // namespace

void EditSearchTerms(Program& p, std::string& quitFlag) {
  StackCharge charge(p.stack, 300);
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  p.helpContext = kHelpSearchWindow;
  ShowKeyLine(p);
  SavedScreen saved(p, kTop, kLeft, kBottom, kRight, SavedScreen::kCellsOnly);
  DrawWindow(p);

  int field = 0;
  std::string edit;
  for (;;) {
    KeyString key;
    {
      // The cursor stays shown in the key waits of the edit, however the edit ends.
      ValueForScope cursor(p.cursorWhileWaiting, true);
      EditLine(p, edit, kTermWidth, key, c[SearchBack], c[SearchFore], c[EntryFore], c[EntryBack], box::kShade);
    }
    if (key == std::string(1, kEsc)) {
      quitFlag = "yes";
      saved.Restore();
      p.helpContext = kHelpPriceList;
      return;
    }
    const int row = con.Row();
    if (row == 11 || row == 13 || row == 15) {
      field = (row - kFirstFieldRow) / 2 + 1;
      p.searchTerms[field] = UpperCaseAscii(edit);
    }
    if (!MoveToField(p, key, row, field, edit)) break;
  }
  p.helpContext = kHelpPriceList;
}

}  // namespace qf
