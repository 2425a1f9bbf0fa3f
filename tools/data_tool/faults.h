// The faults one run of build or check finds: every one counted, the first ones kept to show.
#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace qf::data_tool {

class Faults {
 public:
  // A run that finds more shows these and counts the rest: a table with a fault on every row
  // must not fill the terminal, nor memory.
  static constexpr std::size_t kShown = 50;

  // line is the whole message, its place first ("FILE:LINE:COLUMN: ..."); file names the
  // file it is in, for the count of files.
  void Error(const std::string& file, std::string line);
  void Warning(const std::string& file, std::string line);
  // Shown among the faults, counted as neither.
  void Note(std::string line);

  int errors() const { return errors_; }
  int warnings() const { return warnings_; }
  // Files with an error or a warning.
  int files() const { return static_cast<int>(files_.size()); }
  const std::vector<std::string>& shown() const { return shown_; }
  // Whether some faults were counted but not kept.
  bool more() const { return more_; }
  // "7 errors, 2 warnings in 3 files", and " (the first 50 shown)" when some were not kept.
  std::string Summary() const;
  // The same of a check, whose faults are all errors: "7 defects in 3 files".
  std::string DefectSummary() const;

 private:
  void Keep(const std::string& file, std::string line);

  int errors_ = 0;
  int warnings_ = 0;
  bool more_ = false;
  std::set<std::string> files_;
  std::vector<std::string> shown_;
};

// "1 error", "2 errors".
std::string Counted(long long n, const std::string& one, const std::string& many);

}  // namespace qf::data_tool
