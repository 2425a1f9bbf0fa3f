// The scan of the category list file: which lines a search keeps, read on from where the last
// scan stopped.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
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

// The list file's kept lines, read from where the last read stopped.
class ListScan final : public KeptLines {
 public:
  explicit ListScan(Program& p);
  bool Next(std::string& line) override;
  bool AtEnd() override;

 private:
  // Passes at once over buffered lines that cannot match; false when the next line must be read
  // on its own.
  bool PassLinesWithoutMatch();

  Program& p_;
  std::vector<std::string_view> terms_;
  std::optional<TermPrefilter> prefilter_;
};

}  // namespace qf
