/*
 * Keeps reports as one run of records, each a kind byte and a length before its text, gathered in
 * memory and moved to a temporary file by Write. Offsets count the written bytes plus the held
 * ones, so a report's begin and end hold wherever its bytes lie. A report is begun, filled with
 * lines and page ends, then finished or dropped, and dropping cuts the run back to where it began.
 * Read first writes out what is held, then replays one report record by record.
 */
#include "platform/printer/report_spool.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/printer/temporary_file.h"
#include "platform/printer/write_all.h"

namespace qf {

namespace {

constexpr char kLineRecord = 'L';
constexpr char kPageEndRecord = 'P';
constexpr std::size_t kRecordHead = 5;  // the kind and four bytes of length
constexpr std::size_t kHeldBytes = 64 * 1024;

}  // namespace

ReportSpool::~ReportSpool() {
  if (fd_ >= 0) ::close(fd_);
}

void ReportSpool::Begin(const ReportStart& start) {
  DropUnderWay();
  underWay_ = true;
  current_ = SpooledReport{};
  // With 1000 bytes written and 50 held, the report begins at 1050.
  current_.begin = written_ + held_.size();
  current_.start = start;
  linesOnPage_ = 0;
}

void ReportSpool::AddLine(std::string_view text) {
  if (!underWay_) Begin({});
  // A paper page longer than a PDF page goes on on the next PDF page.
  if (linesOnPage_ == linesPerPage_) {
    // Counted when a further line comes: at 60 lines a page, the 60th adds no page and the 61st
    // does.
    ++current_.pages;
    linesOnPage_ = 0;
  }
  ++linesOnPage_;
  Add(kLineRecord, text);
}

void ReportSpool::AddPageEnd() {
  if (!underWay_) Begin({});
  ++current_.pages;
  linesOnPage_ = 0;
  Add(kPageEndRecord, {});
}

void ReportSpool::Finish(std::string_view title) {
  if (!underWay_) Begin({});
  current_.end = written_ + held_.size();
  current_.title = title;
  finished_.push_back(std::move(current_));
  underWay_ = false;
}

void ReportSpool::DropUnderWay() {
  if (!underWay_) return;
  underWay_ = false;
  ForgetFrom(current_.begin);
}

void ReportSpool::DropLast() {
  // The report under way lies after the last finished one, so it must go before the cut below.
  DropUnderWay();
  if (finished_.empty()) return;
  ForgetFrom(finished_.back().begin);
  finished_.pop_back();
}

void ReportSpool::ForgetFrom(std::uint64_t offset) {
  // The cut falls within memory: with 1000 bytes written, offset 1050 keeps the first 50 held.
  if (offset >= written_) {
    held_.resize(static_cast<std::size_t>(offset - written_));
    return;
  }
  held_.clear();
  // The count and the file position must move together, because Write continues from that
  // position.
  written_ = offset;
  // What stays past the end is never read; the next write goes over it.
  ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
}

void ReportSpool::Add(char kind, std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  held_ += kind;
  // Low byte first: a length of 300 is stored as 44, 1, 0, 0, and Read assembles it in the same
  // order.
  for (int shift = 0; shift < 32; shift += 8) held_ += static_cast<char>((length >> shift) & 0xFF);
  held_ += text;
}

bool ReportSpool::Write(std::string& reason) {
  if (fd_ < 0) fd_ = OpenUnnamedTemporary();
  if (fd_ < 0) {
    reason = std::string("cannot keep the report in a temporary file: ") + std::strerror(errno);
    return false;
  }
  int error = 0;
  const std::size_t done = WriteAll(fd_, held_, error);
  if (done < held_.size()) reason = std::string("cannot keep the report in a temporary file: ") + std::strerror(error);
  // Only what reached the file leaves memory, so a later call resumes without losing or repeating
  // bytes.
  held_.erase(0, done);
  written_ += done;
  return held_.empty();
}

namespace {

// Reads a part of a file in order, a block at a time.
class BlockReader {
 public:
  BlockReader(int fd, std::uint64_t at, std::uint64_t end) : fd_(fd), at_(at), end_(end) {}

  // The next count bytes appended to out; false at the end of the part or on a failed read.
  bool Take(std::size_t count, std::string& out) {
    while (count > 0) {
      if (used_ == block_.size() && !Fill()) return false;
      const std::size_t part = std::min(count, block_.size() - used_);
      out.append(block_, used_, part);
      used_ += part;
      count -= part;
    }
    return true;
  }

  int error() const { return error_; }

 private:
  bool Fill() {
    if (at_ >= end_) return false;
    block_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kHeldBytes, end_ - at_)));
    ssize_t n = 0;
    do {
      // pread leaves the file position alone, so the next Write still appends in the right place.
      n = ::pread(fd_, block_.data(), block_.size(), static_cast<off_t>(at_));
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      // No bytes before the part's end means the file is too short, which is reported as EIO.
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    block_.resize(static_cast<std::size_t>(n));
    at_ += static_cast<std::uint64_t>(n);
    used_ = 0;
    return true;
  }

  int fd_;
  std::uint64_t at_, end_;
  std::string block_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace

bool ReportSpool::Read(const SpooledReport& report, const std::function<void(const std::string*)>& each,
                       std::string& reason) {
  if (!Write(reason)) return false;
  BlockReader reader(fd_, report.begin, report.end);
  std::string head;
  std::string text;
  for (std::uint64_t at = report.begin; at < report.end;) {
    head.clear();
    text.clear();
    std::uint32_t length = 0;
    bool read = reader.Take(kRecordHead, head);
    for (std::size_t i = 0; read && i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<unsigned char>(head[1 + i])) << (8 * i);
    if (!read || !reader.Take(length, text)) {
      reason = std::string("cannot read the report's temporary file: ") + std::strerror(reader.error() != 0 ? reader.error() : EIO);
      return false;
    }
    at += kRecordHead + length;
    // A page end is passed as nullptr. The text is reused for the next record, so each must not
    // keep the pointer.
    each(head[0] == kLineRecord ? &text : nullptr);
  }
  return true;
}

}  // namespace qf
