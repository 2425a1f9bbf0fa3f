/*
 * Runs the price list as two nested loops: the outer one shows a sample page, the inner one takes
 * search terms, lists the matches and answers the prompt. Matches are read a page at a time and
 * kept in the item table, so pages already seen are redrawn from it and only paging past the last
 * kept entry reads on in the file. A search without matches goes back to the sample page; a new
 * search from the prompt does not.
 */
#include "query/price_list.h"

#include <algorithm>
#include <string>

#include "core/console_helpers.h"
#include "core/text.h"
#include "core/tones.h"
#include "core/value_for_scope.h"
#include "data/formatting.h"
#include "data/item_table.h"
#include "data/unpack.h"
#include "platform/text/number_text.h"
#include "query/item_detail.h"
#include "query/list_page.h"
#include "query/matching_items.h"
#include "query/search_window.h"
#include "screen/choice_entry.h"

namespace qf {

namespace {

constexpr std::string_view kKeyLine =
    " F1=HELP   F2=MENU   F3=SEARCH   F5=ORDER INFO.   F10=EXIT TO DOS               ";
constexpr std::string_view kPrompt = "Enter number of your choice,  PgDn or PgUp.  Also see function keys at top";
constexpr std::string_view kSampleTitle = "Sample Data Shown Below";
constexpr std::string_view kNoMoreMatches = "No more matches";
constexpr std::string_view kBackAtBeginning = "We're back at the beginning now";
// The table holds 800 entries; the list cannot page past them.
constexpr std::string_view kListEnds = "The list ends at item 800.  Please narrow your search (F3)";

// Item numbers count from 1 and both page bounds are inclusive; pageLast falls short of a full
// page only where the matches run out.
struct ListState {
  int itemCount = 0;
  int pageFirst = 0;
  int pageLast = 0;
  std::string choice;
};

void EmptySearchTerms(Program& p) {
  for (auto& term : p.searchTerms) term.clear();
}

void Refuse(Program& p, std::string_view message, double seconds) {
  Sound(p, kLongTone);
  ShowStatusMessage(p, message);
  FlushKeyboard(p);
  p.m.Pause(seconds);
}

void ShowSamplePage(Program& p, ListState& s) {
  Console& con = p.m.console;
  p.m.files.Close(kListChannel);
  p.m.files.OpenInput(kListChannel, p.dataFileName);
  EmptySearchTerms(p);
  con.SetColour(p.colours[ListFore], 0);
  // The sample pass is on only while the sample page loads, however the loading ends.
  ValueForScope sample(p.samplePass, true);
  con.Locate(2, 29);
  con.Print(kSampleTitle);
  s.itemCount = 0;
  LoadMatchingItems(p, s.itemCount);
}

void NextPage(Program& p, ListState& s) {
  Console& con = p.m.console;
  if (s.pageLast >= s.itemCount) {
    // Tested before loading, since the table has no room for what a further scan would keep.
    if (s.itemCount >= kItemTableSize) {
      Refuse(p, kListEnds, 2);
      return;
    }
    // The load raises itemCount by what it keeps, so the old count tells whether a page came.
    // After 1 to 20, seven further matches make the page 21 to 27; with none, the bounds stay.
    const int before = s.itemCount;
    LoadMatchingItems(p, s.itemCount);
    if (s.itemCount > before) {
      s.pageFirst = s.pageLast + 1;
      s.pageLast = s.itemCount;
    } else {
      Refuse(p, kNoMoreMatches, 1);
    }
    return;
  }
  con.Locate(kListTopRow, 1);
  s.pageFirst = s.pageLast + 1;
  for (int n = s.pageFirst; n < s.pageFirst + kListPageLines; ++n) {
    if (n <= s.itemCount && !IsEmptyEntry(ItemTableEntry(p, n))) {
      ShowListLine(p, n);
    } else {
      con.Locate(con.Row(), kListEmptyLineCol);
      con.ShowCursor(false);
      con.Print(std::string(kListEmptyLineWidth, ' '));
      con.LineEnd();
    }
  }
  // Cut to the kept entries: a page redrawn from 21 with 27 kept ends at 27, so ChooseItem refuses
  // 28.
  s.pageLast = std::min(s.pageFirst + kListPageLines - 1, s.itemCount);
}

void PreviousPage(Program& p, ListState& s) {
  Console& con = p.m.console;
  if (s.pageFirst <= 1) {
    Refuse(p, kBackAtBeginning, 1);
    return;
  }
  // The page before is a full one, so pageLast is worked out afresh and not lowered by 20: 21 to
  // 27 becomes 1 to 20.
  s.pageFirst -= kListPageLines;
  s.pageLast = s.pageFirst + kListPageLines - 1;
  con.Locate(kListTopRow, kListLeftCol);
  con.ShowCursor(false);
  for (int n = s.pageFirst; n <= s.pageLast; ++n) ShowListLine(p, n);
}

void ChooseItem(Program& p, ListState& s) {
  const double value = Val(s.choice);
  if (s.pageFirst <= value && value <= s.pageLast) {
    ShowItemDetail(p, value);
    p.helpContext = kHelpPriceList;
    s.choice.clear();
  } else {
    ShowStatusMessage(p, "");
    Sound(p, kShortTone);
  }
}

enum class PromptEnd { Leave, NewSearch };

PromptEnd RunPrompt(Program& p, ListState& s) {
  for (;;) {
    ShowStatusMessage(p, kPrompt);
    ReadChoice(p, s.choice);
    // Looked for anywhere in the entry and before the tokens, so Esc leaves whatever was typed
    // with it.
    if (s.choice.find(static_cast<char>(kEsc)) != std::string::npos) return PromptEnd::Leave;
    const std::string command = UpperCaseAscii(s.choice);
    if (command == kSearchToken) {
      s.choice.clear();
      EmptySearchTerms(p);
      return PromptEnd::NewSearch;
    }
    if (command == kPageDownToken) {
      p.m.console.SetColour(p.colours[ListFore], p.colours[ListBack]);
      NextPage(p, s);
    } else if (command == kPageUpToken) {
      p.m.console.SetColour(p.colours[ListFore], p.colours[ListBack]);
      PreviousPage(p, s);
    } else {
      ChooseItem(p, s);
    }
  }
}

}  // namespace

void ShowPriceList(Program& p) {
  StackCharge charge(p.stack, 400);
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  ListState s;
  p.helpContext = kHelpPriceList;
  for (;;) {
    ShowSamplePage(p, s);
    bool restart = false;
    while (!restart) {
      std::string quit;
      EditSearchTerms(p, quit);
      // Blanked before quit is tested, so the row is cleared on leaving too.
      con.SetColour(7, 0);
      con.Locate(kUnpackErrorRow, 1);
      con.Print(std::string(kUnpackErrorWidth, ' '));
      if (quit == "yes") return;
      con.SetColour(c[KeyLineFore], c[KeyLineBack]);
      con.Locate(1, 1);
      con.Print(kKeyLine);
      con.LineEnd();
      con.SetColour(c[ListFore], c[ListBack]);
      s.itemCount = 0;
      // Loading goes on from where the last scan stopped, and the sample page has already moved
      // it; without the rewind, early matches would be missed.
      p.m.files.Rewind(kListChannel);
      LoadMatchingItems(p, s.itemCount);
      p.helpContext = kHelpPriceList;
      con.SetColour(c[NormalFore], c[NormalBack]);
      // Tested before the count, so a report without matches also ends here.
      if (p.printerOn) return;
      if (s.itemCount == 0) {
        restart = true;
        continue;
      }
      s.pageFirst = 1;
      s.pageLast = s.itemCount;
      if (RunPrompt(p, s) == PromptEnd::Leave) return;
    }
  }
}

}  // namespace qf
