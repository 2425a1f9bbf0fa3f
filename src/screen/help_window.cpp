/*
 * Shows a help text file in a framed window and keeps the lines read so far, so that moving back
 * does not need the file again. ShowHelpWindow reads the first page, and Down and PageDown read on
 * once the loaded lines are used up. They share the help channel and the range firstShown to
 * lastShown, and one key loop drives them until Esc. The channel is then closed and the covered
 * screen restored.
 */
#include "screen/help_window.h"

#include <algorithm>
#include <vector>

#include "core/console_helpers.h"
#include "core/data_directory.h"
#include "core/tones.h"
#include "core/value_for_scope.h"
#include "screen/box_chars.h"
#include "screen/saved_screen.h"
#include "screen/windows.h"

namespace qf {

namespace {

const std::string kTitle = "   H  E  L  P    S  C  R  E  E  N   ";
const std::string kKeyLine = std::string("   Esc=Exit  ") + box::kArrowDown + "=Down 1 line  " + box::kArrowUp +
                             "=Up 1 line  PgDn=Next Page  PgUp=Prev.Pg. ";

struct HelpWindow {
  Program& p;
  int topRow, leftCol, bottomRow, rightCol;
  // The initialisers use the corners declared above, so the order of these members matters.
  // Corners 5, 5, 25, 75 give 75 - 5 - 1 = 69 columns and 25 - 5 - 1 = 19 rows of text.
  int textWidth = rightCol - leftCol - 1;
  int textRows = bottomRow - topRow - 1;
  // Entry 0 is a filler that lets line n stand at lines[n].
  std::vector<std::string> lines = std::vector<std::string>(1);  // 1 to loadedCount
  int loadedCount = 0;
  int firstShown = 1;
  int lastShown = textRows;

  Console& con() const { return p.m.console; }

  bool AtEnd() const { return loadedCount >= kHelpFileLines || p.m.files.Eof(kHelpChannel); }

  // The next line of the file, cut or filled to the text width.
  const std::string& ReadLine() {
    std::string text = p.m.files.LineInput(kHelpChannel);
    text.resize(static_cast<std::size_t>(textWidth), ' ');
    lines.push_back(std::move(text));
    ++loadedCount;
    return lines.back();
  }

  void WriteTextRow(int k, const std::string& text) {
    con().Locate(topRow + k, leftCol + 1);
    con().Print(text);
  }

  std::string Blanks() const { return std::string(static_cast<std::size_t>(textWidth), ' '); }

  void Redraw() {
    con().Locate(topRow + 1, leftCol + 1);
    con().ShowCursor(true);
    int k = 1;
    for (int n = firstShown; n <= lastShown; ++n, ++k) WriteTextRow(k, lines[n]);
    for (; k <= textRows; ++k) WriteTextRow(k, Blanks());
  }

  void Refuse() { Sound(p, kShortTone); }

  void Up() {
    if (firstShown == 1) return Refuse();
    --firstShown;
    lastShown = std::min(firstShown + textRows - 1, loadedCount);
    Redraw();
  }

  void PageUp() {
    if (firstShown == 1) return Refuse();
    firstShown = std::max(firstShown - textRows, 1);
    lastShown = std::min(firstShown + textRows - 1, loadedCount);
    Redraw();
  }

  void Down() {
    if (loadedCount > lastShown) {
      ++firstShown;
      ++lastShown;
      Redraw();
      return;
    }
    if (AtEnd()) return Refuse();
    ++firstShown;
    ++lastShown;
    // ScrollRect takes its corners by reference and may exchange them, so it gets local variables.
    int top = topRow + 1, left = leftCol + 1, bottom = bottomRow - 1, right = rightCol - 1;
    ScrollRect(con(), top, left, bottom, right, 1, 0);
    WriteTextRow(textRows, ReadLine());
  }

  void PageDown() {
    if (loadedCount > lastShown) {
      // With 30 lines loaded and 1 to 19 shown, the view becomes 20 to 30 and Redraw blanks the
      // eight rows left over.
      lastShown = std::min(lastShown + textRows, loadedCount);
      firstShown += textRows;
      Redraw();
      return;
    }
    if (AtEnd()) return Refuse();
    firstShown = lastShown + 1;
    int read = 0;
    for (int k = 1; k <= textRows; ++k) {
      if (AtEnd()) {
        WriteTextRow(k, Blanks());
      } else {
        WriteTextRow(k, ReadLine());
        ++read;
      }
    }
    // Counts only the lines read just now, so after a short last page lastShown equals
    // loadedCount.
    lastShown = firstShown + read - 1;
    if (AtEnd()) Refuse();
  }
};

}  // namespace

void ShowHelpWindow(Program& p, const std::string& name, int topRow, int leftCol, int bottomRow, int rightCol) {
  StackCharge charge(p.stack, 400);
  Console& con = p.m.console;
  HelpWindow w{p, topRow, leftCol, bottomRow, rightCol};
  con.ShowCursor(false);
  SavedScreen saved(p, topRow, leftCol, bottomRow, rightCol, SavedScreen::kCursorPlace | SavedScreen::kHelpContext);
  // Set only after SavedScreen has kept the old context, which Restore puts back at the end.
  p.helpContext = kHelpWindowOpen;

  const ColourScheme& c = p.colours;
  DrawBox(con, topRow, leftCol, bottomRow, rightCol, c[MenuFore], c[MenuBack], box::kDoubleFrame, 1);
  con.Locate(bottomRow, leftCol);
  con.SetColour(c[HelpBack], c[HelpFore]);
  con.Print(kKeyLine);
  con.Locate(topRow, leftCol + 17);
  con.Print(kTitle);
  con.SetColour(c[HelpFore], c[HelpBack]);

  Files& files = p.m.files;
  files.Close(kHelpChannel);
  files.OpenInput(kHelpChannel, name, Files::kTextFileLimit);
  for (int k = 1; k <= w.textRows && !w.AtEnd(); ++k) w.WriteTextRow(k, w.ReadLine());

  // The mouse wheel scrolls the window as Up and Down do, while it is open.
  Keyboard& keyboard = p.m.keyboard;
  const ValueForScope<bool> wheel(keyboard.WheelScrolls(), true, [&keyboard](bool on) { keyboard.SetWheelScrolls(on); });
  for (;;) {
    const KeyString key = WaitKey(p);
    if (IsExtended(key)) {
      switch (KeyCode(key)) {
        case scan::Up: w.Up(); break;
        case scan::PgUp: w.PageUp(); break;
        case scan::Down: w.Down(); break;
        case scan::PgDn: w.PageDown(); break;
        default: break;  // other extended keys are ignored
      }
    } else if (KeyCode(key) == kEsc) {
      break;
    } else {
      w.Refuse();
    }
  }

  files.Close(kHelpChannel);
  saved.Restore();
}

}  // namespace qf
