// The scan of the category list file: which lines a search keeps, read on from where the last
// scan stopped.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "query/scan_workers.h"
#include "query/term_prefilter.h"

namespace qf {

// Whether the line's description (the text before its first "|", upper-cased) holds every
// search term up to the first empty one. A line without "|" is never kept.
bool ItemMatches(const Program& p, std::string_view line);

// The lines a search keeps, in file order. Every line read on the way is a check point.
class KeptLines {
 public:
  virtual ~KeptLines() = default;
  // The next kept line; false at the end of the list file.
  virtual bool Next(std::string& line) = 0;
  virtual bool AtEnd() = 0;
};

// The list file's kept lines, read from where the last read stopped. Over a long enough stretch
// of the file, worker threads look through it ahead and mark the lines that may match; the lines
// are still taken, and their check points passed, in file order on this thread.
class ListScan final : public KeptLines {
 public:
  explicit ListScan(Program& p, const ScanThreading& threading = DefaultScanThreading());
  ~ListScan() override;
  bool Next(std::string& line) override;
  bool AtEnd() override;

 private:
  // Reads on line by line while the file stands before boundary.
  bool NextInOrder(std::string& line, std::int64_t boundary);
  // Reads the line the file stands on: whether it is kept.
  bool ReadLine(std::string& line);
  // Passes n lines that cannot match, each the check point it is.
  void PassLines(std::uint64_t n);
  // Passes at once over buffered lines before boundary that cannot match; false when the next
  // line must be read on its own.
  bool PassLinesWithoutMatch(std::int64_t boundary);

  Program& p_;
  std::vector<std::string_view> terms_;
  std::optional<TermPrefilter> prefilter_;
#if !defined(QUILLFEN_PORTABLE)
  // Hands the rest of the file over to worker threads, when enough of it is left.
  void StartWorkers();
  // The workers' marked lines, chunk by chunk; false when every chunk is taken.
  bool NextMarked(std::string& line);

  ScanThreading threading_;
  // Where the lines read in order end and the workers take over; INT64_MAX when they do not.
  std::int64_t handOverAt_ = INT64_MAX;
  std::unique_ptr<ScanWorkers> workers_;
  // Where the workers' marks stand: the chunk and its next marked line; just past the last line
  // they cover.
  std::size_t chunk_ = 0, marked_ = 0;
  std::int64_t resume_ = -1;
#endif
};

}  // namespace qf
