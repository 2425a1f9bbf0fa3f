#include "query/item_scan.h"

#include <algorithm>

#include "core/text.h"

namespace qf {

namespace {

bool IsEmptyTerm(const std::string& term) { return term.empty() || term == "\r"; }

// The terms every kept line must hold: those before the first empty one; none when term 1 is
// empty, since every line with "|" is kept then.
std::vector<std::string_view> RequiredTerms(const Program& p) {
  std::vector<std::string_view> terms;
  for (int t = 1; t <= 3 && !IsEmptyTerm(p.searchTerms[t]); ++t) terms.push_back(p.searchTerms[t]);
  return terms;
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

ListScan::ListScan(Program& p) : p_(p), terms_(RequiredTerms(p)) {
  if (!terms_.empty()) prefilter_.emplace(terms_, ChosenScanPath());
}

bool ListScan::AtEnd() { return p_.m.files.Eof(kListChannel); }

// Each line passed over is the check point it is, as far as check points may pass with nothing
// due.
bool ListScan::PassLinesWithoutMatch() {
  const std::uint64_t quiet = p_.m.QuietCheckPoints();
  if (quiet == 0) return false;
  const LineSkip skip = prefilter_->Skip(p_.m.files.BufferedLines(kListChannel), quiet);
  if (skip.lines == 0) return false;
  p_.m.files.SkipBuffered(kListChannel, skip.bytes);
  p_.m.PassCheckPoints(skip.lines);
  return true;
}

bool ListScan::Next(std::string& line) {
  while (!AtEnd()) {
    if (prefilter_ && PassLinesWithoutMatch()) continue;
    line = p_.m.files.LineInput(kListChannel);
    p_.m.CheckPoint(CheckKind::ScanLine);
    if (ItemMatches(p_, line)) return true;
  }
  return false;
}

}  // namespace qf
