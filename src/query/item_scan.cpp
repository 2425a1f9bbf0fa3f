#include "query/item_scan.h"

#include <string>

#include "core/console_helpers.h"
#include "data/formatting.h"
#include "data/unpack.h"
#include "query/report.h"

namespace qf {

namespace {

constexpr int kScreenPageLines = 20;
constexpr int kListTopRow = 4;
constexpr int kListBottomRow = 23;
constexpr int kListLeftCol = 3;
constexpr int kListWidth = 76;  // columns 3 to 78
constexpr std::string_view kNoMatches = "No Matches on this search information.  Please try another";

bool IsEmptyTerm(const std::string& term) { return term.empty() || term == "\r"; }

void BlankListRows(Console& con, int fromRow) {
  con.ShowCursor(false);
  const std::string blanks(kListWidth, ' ');
  for (int row = fromRow; row <= kListBottomRow; ++row) {
    con.Locate(row, kListLeftCol);
    con.Print(blanks);
  }
}

}  // namespace

bool ItemMatches(const Program& p, std::string_view line) {
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return false;
  if (IsEmptyTerm(p.searchTerms[1])) return true;
  std::string key(line.substr(0, bar));
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (int t = 1; t <= 3; ++t) {
    const std::string& term = p.searchTerms[t];
    if (IsEmptyTerm(term)) return true;
    if (key.find(term) == std::string::npos) return false;
  }
  return true;
}

void LoadMatchingItems(Program& p, int& itemCount) {
  StackCharge charge(p.stack, 200);
  Console& con = p.m.console;
  Files& files = p.m.files;
  const bool printing = p.printerOn && !p.samplePass;
  const int limit = printing ? kReportPageLines : kScreenPageLines;
  if (printing) PrintReportHeader(p);
  int pageCount = 0;
  bool keptAny = false;
  for (;;) {
    while (!files.Eof(kListChannel) && pageCount < limit) {
      const std::string line = files.LineInput(kListChannel);
      p.m.CheckPoint(CheckKind::ScanLine);
      if (!ItemMatches(p, line)) continue;
      ++pageCount;
      keptAny = true;
      if (pageCount == 1) {
        BlankListRows(con, kListTopRow);
        con.Locate(kListTopRow, 4);
      }
      ++itemCount;
      std::string entry = line;
      UnpackListEntry(p, entry);
      entry.resize(kItemEntryWidth, ' ');
      if (itemCount <= kItemTableSize) p.itemTable[static_cast<std::size_t>(itemCount)] = entry;
      if (printing) {
        PrintReportItem(p, entry, pageCount);
      } else {
        ShowListLine(p, itemCount);
      }
    }
    if (con.Row() >= kListTopRow && con.Row() <= kListBottomRow) BlankListRows(con, con.Row());
    if (!printing) break;
    if (files.Eof(kListChannel)) {
      EndReport(p);
      break;
    }
    EndReportPage(p);
    pageCount = 0;
  }
  if (!keptAny) {
    p.m.Tone(2000, 0.2);
    p.m.Tone(4000, 0.3);
    ShowStatusMessage(p, kNoMatches);
    FlushKeyboard(p);
    p.m.Pause(2);
  }
}

}  // namespace qf
