// The printer device "lpt1:": a line width after which text goes on on a new line, and a
// destination that may not be ready to take what is printed: a file or device path, a text or
// PDF file, or a queue of the print system.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_destination.h"

namespace qf {

// Why a destination given by the user cannot be used at all (such as "text: needs a path"), or
// empty when it can.
std::string PrinterDestinationProblem(std::string_view destination);

// Whether the destination names a kind that does not exist: before its first ":" a word of
// letters, digits and hyphens that is none of the kinds (a path of that name is written "./x:y").
bool IsUnknownDestinationKind(std::string_view destination);
inline constexpr const char* kDestinationKinds = "lp, lp:QUEUE, lp-raw, lp-raw:QUEUE, text:PATH, pdf:PATH, csv:PATH";

class Printer {
 public:
  static constexpr const char* kDefaultDestination = "LPT1.PRN";

  // "lp" and "lp:QUEUE" are print queues taking text, "lp-raw" and "lp-raw:QUEUE" queues taking
  // the printer's own bytes, "text:PATH", "pdf:PATH" and "csv:PATH" files; anything else is a path.
  explicit Printer(std::string destination = kDefaultDestination);
  ~Printer();

  // Opening never fails on its own: a destination that cannot take the output shows itself when
  // the first thing is sent.
  void Open();
  void Close();
  bool IsOpen() const { return open_; }

  // While on, what is printed may be held back for larger writes until SendHeld (or the end of
  // the report, or closing) sends it; while off (the default) every send goes out at once.
  void HoldBack(bool on) { holdBack_ = on; }

  // Text longer than the width goes on on a new line. Never fails.
  void SetWidth(int width) { width_ = width; }

  // Each sends to the destination and returns false when it did not take everything: what it
  // did not take is kept, and Resend tries it again. Condensed print on:
  bool StartCondensed();
  // Code page 437 text, and a line end after it when lineEnd is set:
  bool Print(std::string_view text, bool lineEnd);
  // The end of a paper page:
  bool EndPage();
  // The batch's lines, each with a line end, as Print would send them, where they fit the width
  // and the destination can hold them all back; false, having sent none, where Print must.
  bool PrintHeld(const PrintedLines& batch);
  // A report begins, on the category (its base name) with the terms as its header shows them;
  // the destination learns the day too.
  bool StartReport(std::string_view category, std::string_view search);
  // The item whose lines were just printed, as data (rows of a spreadsheet file).
  bool SendItem(const ReportItem& item);
  bool HasUnsent() const { return unsent_; }
  // What the destination holds back for a larger write goes out now; false when it did not take
  // it (as a failed send: Resend tries again). Nothing is tried while a failure waits for Resend.
  bool SendHeld();
  bool Resend();

  // The report sent so far is complete (a print queue submits it as one job, titled; a PDF is
  // put in place). Returns false when the destination could not take it; calling again tries
  // again.
  bool FinishReport(std::string_view title);

  // The destination as the user named it ("LPT1.PRN", "pdf:report.pdf", "lp:office").
  const std::string& Destination() const { return destinationName_; }
  // What follows the kind's ":" (the path of "pdf:report.pdf"), or the whole name of a path.
  std::string_view Target() const;
  // A print queue takes whole jobs; a PDF adds only finished reports; a spreadsheet counts rows.
  bool IsQueue() const;
  bool IsPdf() const;
  bool CountsRows() const;

  // How a report ended: finished, or stopped when the channel closed before its end; count is
  // its pages (paper pages, or a PDF's) or rows, for a stopped one those already sent.
  struct ReportEnd {
    bool finished = false;
    std::uint64_t count = 0;
  };
  // The end of the last report, once; nothing when none ended since the last call.
  std::optional<ReportEnd> TakeReportEnd();
  // The reports of the run that finished, and their pages or rows.
  std::uint64_t ReportsFinished() const { return reportsFinished_; }
  std::uint64_t FinishedCount() const { return finishedCount_; }

  // While the printer is not ready: why, as "DESTINATION: reason". Empty while it is ready.
  const std::string& NotReadyReason() const { return notReady_; }
  // Each distinct reason the printer was not ready during the run, in the order they came.
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  // The ending action: from a signal handler, what the destination holds goes out.
  static void AtEnd(void* printer);
  // Notes the outcome of an attempt: the reason when it failed.
  bool Outcome(bool ok);
  // After sends that went through: what is held goes out too unless the printer holds back.
  bool Through(bool sent);

  std::string destinationName_;
  std::unique_ptr<PrinterDestination> destination_;
  bool open_ = false;
  int width_ = 80;
  int column_ = 0;
  bool unsent_ = false;
  bool holdBack_ = false;
  std::string notReady_;
  std::vector<std::string> failures_;
  bool reportUnderWay_ = false;
  std::uint64_t paperPages_ = 0;  // of the report under way: its page ends and one
  std::optional<ReportEnd> reportEnd_;
  std::uint64_t reportsFinished_ = 0;
  std::uint64_t finishedCount_ = 0;
  // What the report under way has come to so far.
  std::uint64_t CountSoFar() const;
};

}  // namespace qf
