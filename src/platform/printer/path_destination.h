// A file or device path as the printer's destination: bytes are appended as they are printed.
#pragma once
#include <memory>
#include <string>

#include "platform/printer/printer_destination.h"

namespace qf {

// A device that has not taken bytes within stallSeconds has timed out: what it has not taken is
// kept for the next attempt.
inline constexpr double kPrinterStallSeconds = 5.0;

class PathDestination : public ByteDestination {
 public:
  PathDestination(std::string path, ByteForm form, double stallSeconds = kPrinterStallSeconds)
      : ByteDestination(form), path_(std::move(path)), stallSeconds_(stallSeconds) {}
  ~PathDestination() override { CloseFile(); }

  // Text gets a form feed before a report when the file already holds some, so that each report
  // starts on a new page; the printer's own bytes stay exactly as printed.
  bool StartReport(const ReportStart& start) override;
  // The bytes are in the file as they were sent.
  bool FinishJob(std::string_view) override { return !HasUnsent(); }
  // What is held back was printed: it goes to the file before the channel closes.
  void Close() override;
  std::string Reason() const override { return reason_; }

 protected:
  bool Write(std::string_view bytes, std::size_t& taken) override;
  void WriteAtEnd(std::string_view bytes) override;
  int WriteBehindFile() const override { return regularFile_ ? fd_ : -1; }
  // Whether the destination holds anything: bytes of this run, or a file that is not empty.
  bool HoldsBytes() const;

 private:
  void CloseFile();

  std::string path_;
  double stallSeconds_;
  int fd_ = -1;
  bool regularFile_ = false;  // fd_ is one
  bool tookAny_ = false;
  std::string reason_;
};

std::unique_ptr<PrinterDestination> MakePathDestination(std::string path, ByteForm form,
                                                        double stallSeconds = kPrinterStallSeconds);

}  // namespace qf
