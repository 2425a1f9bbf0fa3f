/*
 * Counts errors and warnings without limit while keeping at most kShown message lines, in the
 * order they arrive. Errors and warnings pass through Keep, which also records the file name in a
 * set, so a file with many faults counts once in the summaries.
 */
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
  // Past the limit a note is dropped without setting more_, which speaks of counted faults.
  if (shown_.size() < kShown) shown_.push_back(std::move(line));
}

namespace {
std::string Shown(bool more) { return more ? " (the first " + std::to_string(Faults::kShown) + " shown)" : ""; }
}  // namespace

std::string Faults::Summary() const {
  return Counted(errors_, "error", "errors") + ", " + Counted(warnings_, "warning", "warnings") + " in " +
         Counted(files(), "file", "files") + Shown(more_);
}

std::string Faults::DefectSummary() const {
  return Counted(errors_, "defect", "defects") + " in " + Counted(files(), "file", "files") + Shown(more_);
}

}  // namespace qf::data_tool
