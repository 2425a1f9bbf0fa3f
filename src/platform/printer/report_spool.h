// The lines and page ends of a session's reports, kept in an unnamed temporary file so that
// memory stays flat however many and however long the reports are, to be drawn again whenever a
// report is added: each report finished, and the one under way.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_destination.h"

namespace qf {

struct SpooledReport {
  std::uint64_t begin = 0, end = 0;  // where its records lie in the file
  ReportStart start;
  std::string title;
  int pages = 1;  // PDF pages: one per paper page, and one more for every linesPerPage lines
};

class ReportSpool {
 public:
  explicit ReportSpool(int linesPerPage) : linesPerPage_(linesPerPage) {}
  ~ReportSpool();
  ReportSpool(const ReportSpool&) = delete;
  ReportSpool& operator=(const ReportSpool&) = delete;

  // A report begins (the one under way, if any, is dropped).
  void Begin(const ReportStart& start);
  bool UnderWay() const { return underWay_; }
  // A line of the report under way, whole, and the end of a paper page.
  void AddLine(std::string_view text);
  void AddPageEnd();
  // The report under way is complete.
  void Finish(std::string_view title);
  // The report under way, or else the last finished one, is forgotten.
  void DropUnderWay();
  void DropLast();

  // Writes what is held back; false with the reason when the file does not take it (kept for the
  // next attempt). Called by the others once enough is held.
  bool Write(std::string& reason);
  std::size_t Held() const { return held_.size(); }

  const std::vector<SpooledReport>& Finished() const { return finished_; }

  // Writes what is held, then hands each record of the report in order: a line's text, or nullptr
  // at a page end. False with the reason when the file cannot be written or read.
  bool Read(const SpooledReport& report, const std::function<void(const std::string* line)>& each,
            std::string& reason);

 private:
  void Add(char kind, std::string_view text);
  void ForgetFrom(std::uint64_t offset);

  int linesPerPage_;
  int fd_ = -1;
  std::uint64_t written_ = 0;  // bytes in the file
  std::string held_;           // records after those
  bool underWay_ = false;
  SpooledReport current_;
  int linesOnPage_ = 0;
  std::vector<SpooledReport> finished_;
};

}  // namespace qf
