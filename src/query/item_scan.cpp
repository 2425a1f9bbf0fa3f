#include "query/item_scan.h"

#include <algorithm>
#include <cstdint>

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
    // Only the key is upper-cased, so a term with a lower-case letter never matches. With terms
    // "BOLT" and "5M", the key "Bolt 5mm" passes.
    const auto at = std::search(key.begin(), key.end(), term.begin(), term.end(),
                                [](char k, char c) { return UpperCaseAscii(k) == c; });
    if (at == key.end()) return false;
  }
  return true;
}

ListScan::ListScan(Program& p, const ScanThreading& threading) : p_(p), terms_(RequiredTerms(p)) {
  if (terms_.empty()) return;
  prefilter_.emplace(terms_, ChosenScanPath());
#if !defined(QUILLFEN_PORTABLE)
  // The threads start only once a page has not filled in the first stretch read in order.
  threading_ = threading;
  if (threading.threads >= 2) handOverAt_ = p.m.files.Position(kListChannel) + threading.inOrderBytes;
#else
  (void)threading;
#endif
}

// The workers stop before the channel can close.
ListScan::~ListScan() = default;

bool ListScan::AtEnd() { return p_.m.files.Eof(kListChannel); }

bool ListScan::Next(std::string& line) {
#if !defined(QUILLFEN_PORTABLE)
  for (;;) {
    if (workers_ && NextMarked(line)) return true;
    if (NextInOrder(line, handOverAt_)) return true;
    if (handOverAt_ == INT64_MAX || AtEnd()) return false;
    StartWorkers();
  }
#else
  return NextInOrder(line, INT64_MAX);
#endif
}

bool ListScan::ReadLine(std::string& line) {
  line = p_.m.files.LineInput(kListChannel);
  p_.m.CheckPoint(CheckKind::ScanLine);
  return ItemMatches(p_, line);
}

bool ListScan::NextInOrder(std::string& line, std::int64_t boundary) {
  Files& files = p_.m.files;
  while (!AtEnd() && (boundary == INT64_MAX || files.Position(kListChannel) < boundary)) {
    if (prefilter_ && PassLinesWithoutMatch(boundary)) continue;
    if (ReadLine(line)) return true;
  }
  return false;
}

#if !defined(QUILLFEN_PORTABLE)
void ListScan::StartWorkers() {
  handOverAt_ = INT64_MAX;
  Files& files = p_.m.files;
  SharedInput input = files.ShareInput(kListChannel);
  const std::int64_t start = files.Position(kListChannel);
  const std::int64_t end = input.Size();
  if (end - start < threading_.minBytes) return;
  prefilter_->Prepare(files.BufferedLines(kListChannel));
  workers_ = std::make_unique<ScanWorkers>(std::move(input), *prefilter_, start, end, threading_);
}

bool ListScan::NextMarked(std::string& line) {
  Files& files = p_.m.files;
  while (chunk_ < workers_->Chunks()) {
    const ChunkMarks& marks = workers_->Take(chunk_);
    while (marked_ < marks.marked.size()) {
      const MarkedLine& next = marks.marked[marked_++];
      PassLines(next.linesBefore);
      files.SeekTo(kListChannel, next.offset);
      // The file ended there (a Ctrl-Z, or it was cut short since): so does the scan.
      if (AtEnd()) break;
      const bool kept = ReadLine(line);
      if (AtEnd()) workers_.reset();
      if (kept) return true;
      if (!workers_) return false;
    }
    if (AtEnd()) break;
    PassLines(marks.linesAfter);
    if (marks.readOnFrom >= 0) {
      // The term stands in most lines: on in order from there, without the workers.
      files.SeekTo(kListChannel, marks.readOnFrom);
      workers_.reset();
      return false;
    }
    resume_ = std::max(resume_, marks.end);
    ++chunk_;
    marked_ = 0;
  }
  // On in order after the last line the marks covered (the file may have grown).
  if (!AtEnd() && resume_ > files.Position(kListChannel)) files.SeekTo(kListChannel, resume_);
  workers_.reset();
  return false;
}
#endif

void ListScan::PassLines(std::uint64_t n) {
  while (n > 0) {
    const std::uint64_t quiet = std::min(n, p_.m.QuietCheckPoints());
    if (quiet > 0) {
      p_.m.PassCheckPoints(quiet);
      n -= quiet;
    } else {
      p_.m.CheckPoint(CheckKind::ScanLine);
      --n;
    }
  }
}

// Each line passed over is the check point it is, as far as check points may pass with nothing
// due.
bool ListScan::PassLinesWithoutMatch(std::int64_t boundary) {
  const std::uint64_t quiet = p_.m.QuietCheckPoints();
  if (quiet == 0) return false;
  Files& files = p_.m.files;
  std::string_view lines = files.BufferedLines(kListChannel);
  if (boundary != INT64_MAX) {
    const std::int64_t before = boundary - files.Position(kListChannel);
    if (static_cast<std::int64_t>(lines.size()) > before) {
      const std::size_t lastEnd = lines.substr(0, static_cast<std::size_t>(before)).rfind('\n');
      lines = lastEnd == std::string_view::npos ? std::string_view{} : lines.substr(0, lastEnd + 1);
    }
  }
  const LineSkip skip = prefilter_->Skip(lines, quiet);
  if (skip.lines == 0) return false;
  files.SkipBuffered(kListChannel, skip.bytes);
  p_.m.PassCheckPoints(skip.lines);
  return true;
}

}  // namespace qf
