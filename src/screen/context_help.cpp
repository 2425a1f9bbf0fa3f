/*
 * Turns the help context held in the program state into a help file name and opens that file in
 * the help viewer; a separate start-up page tells the user about F1. The viewer sets the context
 * to kHelpWindowOpen while it runs, and that value has no file, so a second F1 ends in the bell.
 */
#include "screen/context_help.h"

#include <array>
#include <string>

#include "core/console_helpers.h"
#include "core/data_directory.h"
#include "core/tones.h"
#include "screen/box_chars.h"
#include "screen/help_window.h"
#include "screen/windows.h"

namespace qf {

namespace {

// The help file of a context; empty for the help window itself and for unknown values.
std::string HelpFileName(const Program& p) {
  switch (p.helpContext) {
    case kHelpMainMenu: return std::string(kMainMenuHelpFile);
    case kHelpPriceList: return std::string(kPriceListHelpFile);
    case kHelpItemDetail: return std::string(kItemDetailHelpFile);
    case kHelpSearchWindow: {
      // Takes the name up to its first dot, or all of it when there is none: ABC.DAT gives ABC.
      const std::string base = p.dataFileName.substr(0, p.dataFileName.find('.'));
      return std::string(IsMenuCategory(base) ? kCategorySearchHelpFile : kSearchHelpFile);
    }
    case kHelpPrinterPrompt: return std::string(kPrinterHelpFile);
    default: return {};
  }
}

struct IntroLine {
  int row;
  int col;
  std::string text;
};

// Each line must stay within rows 4 to 19 and columns 12 to 68, the area ShowHelpIntro fills; the
// rule on row 6 takes the full width, 12 + 57 - 1 = 68.
const std::array<IntroLine, 11> kIntroLines{{
    {5, 26, "CONTEXT SENSITIVE HELP SCREENS"},
    {6, 12, std::string(57, box::kDoubleHorizontal)},
    {8, 15, "When you have a question about any of the following"},
    {9, 15, "screens, just touch F1 for help.  You will be able "},
    {10, 15, "to view scrolling help windows that explain your"},
    {11, 15, "options at that particular point."},
    {13, 15, "There are also helpful hints about how to best use"},
    {14, 15, "the database to your benifit from that particular"},
    {15, 15, "screen."},
    {17, 15, "So, when you have exausted all your other resources,"},
    {18, 15, "touch F1 for easy to read instructions and help."},
}};

}  // namespace

void ShowContextHelp(Program& p) {
  StackCharge charge(p.stack, 100);
  const std::string name = HelpFileName(p);
  // Help windows never nest.
  if (name.empty()) {
    p.m.Bell();
    return;
  }
  ShowHelpWindow(p, name, 5, 5, 25, 75);
}

void ShowHelpIntro(Program& p) {
  StackCharge charge(p.stack, 200);
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  Sound(p, kShortTone);
  con.SetColour(0, 0);
  con.Clear();
  // Fill 0 keeps the interior black from Clear; the loop below colours all of it but the two edge
  // columns.
  DrawBox(con, 3, 10, 20, 70, c[FrameFore], 0, box::kDoubleFrame, 0);
  // Columns 11 and 69, just inside the frame, stay black.
  con.SetColour(0, c[InfoBack]);
  for (int row = 4; row <= 19; ++row) {
    con.Locate(row, 12);
    con.Print(std::string(57, ' '));
  }
  con.SetColour(c[InfoFore], c[InfoBack]);
  for (const IntroLine& line : kIntroLines) {
    con.Locate(line.row, line.col);
    con.Print(line.text);
  }
  Sound(p, kLongTone);
  p.m.Pause(8);
  con.SetColour(7, 0);
  ShowStatusMessage(p, "Touch enter to continue");
  (void)WaitKey(p);
}

}  // namespace qf
