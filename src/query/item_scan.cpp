#include "query/item_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/console_helpers.h"
#include "core/text.h"
#include "core/tones.h"
#include "data/formatting.h"
#include "data/unpack.h"
#include "query/report.h"
#include "query/term_prefilter.h"

namespace qf {

namespace {

constexpr int kScreenPageLines = 20;
constexpr int kListTopRow = 4;
constexpr int kListBottomRow = 23;
constexpr int kListLeftCol = 3;
constexpr int kListWidth = 76;  // columns 3 to 78
constexpr std::string_view kNoMatches = "No Matches on this search information.  Please try another";

bool IsEmptyTerm(const std::string& term) { return term.empty() || term == "\r"; }

bool RowsBlank(const Console& con, int fromRow) {
  std::array<Cell, kListWidth> blanks;
  blanks.fill(Cell{' ', con.Attr()});
  for (int row = fromRow; row <= kListBottomRow; ++row) {
    if (std::memcmp(blanks.data(), &con.At(row, kListLeftCol), sizeof blanks) != 0) return false;
  }
  return true;
}

void BlankListRows(Console& con, int fromRow) {
  con.ShowCursor(false);
  // A report blanks the rows at every paper page; mostly they are blank already.
  if (RowsBlank(con, fromRow)) {
    con.Locate(kListBottomRow, kListLeftCol + kListWidth);
    return;
  }
  const std::string blanks(kListWidth, ' ');
  for (int row = fromRow; row <= kListBottomRow; ++row) {
    con.Locate(row, kListLeftCol);
    con.Print(blanks);
  }
}

// The terms every kept line must hold: those before the first empty one; none when term 1 is
// empty, since every line with "|" is kept then.
std::vector<std::string_view> RequiredTerms(const Program& p) {
  std::vector<std::string_view> terms;
  for (int t = 1; t <= 3 && !IsEmptyTerm(p.searchTerms[t]); ++t) terms.push_back(p.searchTerms[t]);
  return terms;
}

// Passes at once over the buffered lines that cannot match, each the check point it is, as far
// as check points may pass with nothing due. False when the next line must be read on its own.
bool PassLinesWithoutMatch(Program& p, TermPrefilter& prefilter) {
  const std::uint64_t quiet = p.m.QuietCheckPoints();
  if (quiet == 0) return false;
  const LineSkip skip = prefilter.Skip(p.m.files.BufferedLines(kListChannel), quiet);
  if (skip.lines == 0) return false;
  p.m.files.SkipBuffered(kListChannel, skip.bytes);
  p.m.PassCheckPoints(skip.lines);
  return true;
}

}  // namespace

bool ItemMatches(const Program& p, std::string_view line) {
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return false;
  if (IsEmptyTerm(p.searchTerms[1])) return true;
  const std::string_view key = line.substr(0, bar);
  for (int t = 1; t <= 3; ++t) {
    const std::string& term = p.searchTerms[t];
    if (IsEmptyTerm(term)) return true;
    const auto at = std::search(key.begin(), key.end(), term.begin(), term.end(),
                                [](char k, char c) { return UpperCaseAscii(k) == c; });
    if (at == key.end()) return false;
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
  const std::vector<std::string_view> terms = RequiredTerms(p);
  std::optional<TermPrefilter> prefilter;
  if (!terms.empty()) prefilter.emplace(terms, ChosenScanPath());
  for (;;) {
    while (!files.Eof(kListChannel) && pageCount < limit) {
      if (prefilter && PassLinesWithoutMatch(p, *prefilter)) continue;
      std::string line = files.LineInput(kListChannel);
      p.m.CheckPoint(CheckKind::ScanLine);
      if (!ItemMatches(p, line)) continue;
      ++pageCount;
      keptAny = true;
      if (pageCount == 1) {
        BlankListRows(con, kListTopRow);
        con.Locate(kListTopRow, 4);
      }
      ++itemCount;
      std::string entry = std::move(line);
      UnpackListEntry(p, entry);
      entry.resize(kItemEntryWidth, ' ');
      if (itemCount <= kItemTableSize) p.itemTable[static_cast<std::size_t>(itemCount)] = entry;
      if (printing) {
        PrintReportItem(p, entry, itemCount, pageCount);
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
    Sound(p, kShortTone);
    Sound(p, kNoMatchTone);
    ShowStatusMessage(p, kNoMatches);
    FlushKeyboard(p);
    p.m.Pause(2);
  }
}

}  // namespace qf
