// The printer device "lpt1:": a line width after which text goes on on a new line, and a
// destination that may not be ready to take the bytes: a path, or a queue of the print system.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace qf {

// Where the printer's bytes go.
class PrinterDestination {
 public:
  virtual ~PrinterDestination() = default;
  // Writes as much of bytes as the destination takes; returns how many it took.
  virtual std::size_t Write(std::string_view bytes) = 0;
  // A report is complete: what was gathered for it is handed on, under the title. Returns false
  // when that failed; the bytes are kept for another attempt.
  virtual bool FinishJob(std::string_view title) = 0;
  // The channel closes: whatever was gathered and not finished is dropped.
  virtual void Close() = 0;
};

// A file or device path: bytes are appended exactly as sent. A device that has not taken them
// within stallSeconds has timed out: Write returns how many it took.
inline constexpr double kPrinterStallSeconds = 5.0;
std::unique_ptr<PrinterDestination> MakePathDestination(std::string path, double stallSeconds = kPrinterStallSeconds);

class Printer {
 public:
  static constexpr const char* kDefaultDestination = "LPT1.PRN";

  // "lp" is the print system's default queue, "lp:QUEUE" a named one; anything else is a path.
  explicit Printer(std::string destination = kDefaultDestination);
  ~Printer();

  const std::string& Destination() const { return destinationName_; }

  // Opening never fails on its own: a destination that cannot take the bytes shows itself when
  // the first byte is sent.
  void Open();
  void Close();
  bool IsOpen() const { return open_; }

  // Text longer than the width goes on on a new line. Never fails.
  void SetWidth(int width) { width_ = width; }

  // Sends text (CR LF after it when lineEnd is set) through the width. Returns false when the
  // destination did not take it all: the part not taken is kept, and Resend tries it again.
  bool Print(std::string_view text, bool lineEnd);
  bool HasUnsent() const { return !unsent_.empty(); }
  bool Resend();

  // The report sent so far is complete (a print queue submits it as one job, titled). Returns
  // false when the destination could not take it; calling again tries again.
  bool FinishReport(std::string_view title);

 private:
  bool Flush(std::string bytes);

  std::string destinationName_;
  std::unique_ptr<PrinterDestination> destination_;
  bool open_ = false;
  int width_ = 80;
  int column_ = 0;
  std::string unsent_;
};

}  // namespace qf
