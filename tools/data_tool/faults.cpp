#include "faults.h"

namespace qf::data_tool {

std::string Counted(long long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void Faults::Keep(const std::string& file, std::string line) {
  files_.insert(file);
  if (shown_.size() < kShown) {
    shown_.push_back(std::move(line));
  } else {
    more_ = true;
  }
}

void Faults::Error(const std::string& file, std::string line) {
  ++errors_;
  Keep(file, std::move(line));
}

void Faults::Warning(const std::string& file, std::string line) {
  ++warnings_;
  Keep(file, std::move(line));
}

void Faults::Note(std::string line) {
  if (shown_.size() < kShown) shown_.push_back(std::move(line));
}

std::string Faults::Summary() const {
  std::string text = Counted(errors_, "error", "errors") + ", " + Counted(warnings_, "warning", "warnings") + " in " +
                     Counted(static_cast<long long>(files_.size()), "file", "files");
  if (more_) text += " (the first " + std::to_string(kShown) + " shown)";
  return text;
}

}  // namespace qf::data_tool
