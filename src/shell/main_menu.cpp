#include "shell/main_menu.h"

#include <array>
#include <string>

#include "core/console_helpers.h"
#include "core/data_directory.h"
#include "core/text.h"
#include "core/tones.h"
#include "screen/box_chars.h"
#include "screen/windows.h"
#include "shell/printer_command.h"
#include "shell/printing_row.h"

namespace qf {

namespace {

constexpr int kPanelLeft = 17;
constexpr int kPanelWidth = 48;  // between the frame's sides
constexpr int kFirstCategoryRow = 10;  // a blank row between the categories
constexpr int kCategoryCol = 33;
constexpr std::size_t kCategoryLineWidth = 19;

// "A. XT  Compatibles ": the letter, the name, blanks to the line's width.
std::string CategoryLine(const Category& category) {
  std::string line = std::string(1, category.menuKey) + ". " + std::string(category.name);
  line.resize(kCategoryLineWidth, ' ');
  return line;
}

void DrawMainMenu(Program& p) {
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  con.SetColour(c[KeyLineFore], c[KeyLineBack]);
  con.Locate(1, 1);
  con.Print(std::string(kScreenCols, ' '));
  con.Locate(1, 1);
  con.Print(" F1=HELP    F4=PRINT REPORT    F5=ORDER INFO.   F10=EXIT TO DOS");
  con.LineEnd();

  DrawBox(con, 6, kPanelLeft, 20, kPanelLeft + kPanelWidth + 1, c[FrameFore], 0, box::kDoubleFrame, 1);

  // One dark column is left between the frame and the panel on each side.
  con.SetColour(c[MenuFore], c[MenuBack]);
  for (int row = 7; row <= 19; ++row) {
    con.Locate(row, kPanelLeft + 2);
    con.Print(std::string(kPanelWidth - 2, ' '));
  }
  con.SetColour(c[TitleFore], 0);
  con.Locate(8, 21);
  con.Print(" Quillfen ");
  con.LineEnd();
  con.SetColour(c[MenuFore], c[MenuBack]);
  con.Locate(9, kPanelLeft + 2);
  con.Print(std::string(kPanelWidth - 2, box::kSingleHorizontal));
  int row = kFirstCategoryRow;
  for (const Category& category : kCategories) {
    con.Locate(row, kCategoryCol);
    con.Print(CategoryLine(category));
    con.LineEnd();
    row += 2;
  }
}

// The category a key chooses, lower case counting as upper case; none for any other key.
const Category* ChosenCategory(const KeyString& key) {
  if (key.size() != 1) return nullptr;
  const char ch = UpperCaseAscii(key[0]);
  for (const Category& category : kCategories) {
    if (category.menuKey == ch) return &category;
  }
  return nullptr;
}

}  // namespace

void MainMenu(Program& p) {
  StackCharge charge(p.stack, 200);
  Console& con = p.m.console;
  con.ShowCursor(false);
  p.helpContext = kHelpMainMenu;
  DrawMainMenu(p);
  // What the last report came to, until the next key.
  std::string note;
  if (const auto end = p.m.printer.TakeReportEnd()) note = ReportEndText(p.m.printer, *end);
  const StatusRowCells underNote = SaveStatusRow(con);
  con.SetColour(p.colours[NormalFore], p.colours[NormalBack]);
  ShowPrintingRow(p, note);
  // A key pressed meanwhile ends the pause and is handled by the key loop below.
  p.m.Pause(4);
  con.SetColour(p.colours[NormalBack], p.colours[NormalFore]);
  con.Locate(22, 24);
  con.Print("   WHEN IN DOUBT, TOUCH F1 FOR HELP   ");

  for (;;) {
    p.helpContext = kHelpMainMenu;
    ShowPrintingRow(p, note);
    const KeyString key = WaitKey(p);
    if (!note.empty()) {
      note.clear();
      // The diagnostics line has the row now if the key switched it on.
      if (!p.diagnosticsOn) RestoreStatusRow(con, underNote);
    }
    if (IsExtended(key) && KeyCode(key) == scan::F4) {
      PrinterCommand(p);
      continue;
    }
    const Category* category = ChosenCategory(key);
    if (category == nullptr) {
      Sound(p, kLongTone);
      continue;
    }
    p.m.files.Close(kPriceChannel);
    p.m.files.OpenRandom(kPriceChannel, PriceFileName(category->baseName), kPriceRecordLength);
    p.dataFileName = ListFileName(category->baseName);
    return;
  }
}

}  // namespace qf
