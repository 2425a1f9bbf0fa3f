#include "query/matching_items.h"

#include <string_view>

#include "core/console_helpers.h"
#include "core/tones.h"
#include "query/list_page.h"
#include "query/report.h"

namespace qf {

namespace {

constexpr std::string_view kNoMatches = "No Matches on this search information.  Please try another";

}  // namespace

void LoadMatchingItems(Program& p, int& itemCount) {
  ListScan scan(p);
  LoadMatchingItems(p, scan, itemCount);
}

void LoadMatchingItems(Program& p, KeptLines& lines, int& itemCount) {
  StackCharge charge(p.stack, 200);
  const bool printing = p.printerOn && !p.samplePass;
  const bool kept = printing ? PrintReport(p, lines, itemCount) : ShowNextListPage(p, lines, itemCount);
  if (!kept) {
    // An empty category's sample page would stand on what the main menu left on its rows.
    if (p.samplePass) BlankListPage(p.m.console);
    Sound(p, kShortTone);
    Sound(p, kNoMatchTone);
    ShowStatusMessage(p, kNoMatches);
    FlushKeyboard(p);
    p.m.Pause(2);
  }
}

}  // namespace qf
