// Sending text to the printer channel while printed output is on, and what the user is told when
// the printer does not take it.
#pragma once
#include <string_view>

#include "core/program_state.h"

namespace qf {

inline constexpr std::string_view kPrinterNotReadyMessage =
    "Printer works better when turned on and on line.  Correct and touch enter ";

// The bell, the printer message on the status line (normal colours), one key, and the status line
// cleared again. F2 and F10 act here as on every screen.
void WaitForPrinter(Program& p);

// Until an attempt goes through: the ring of the failed one and the printer message, then again.
// done says whether the first attempt went through.
template <typename Attempt>
void RetryPrinterUntil(Program& p, bool done, Attempt again) {
  while (!done) {
    p.m.Bell();  // the failed attempt
    WaitForPrinter(p);
    done = again();
  }
}

// After a send the printer did not take: what it did not take, again until it goes through.
inline void RetryUntilSent(Program& p, bool sent) {
  RetryPrinterUntil(p, sent, [&p] { return p.m.printer.Resend(); });
}

// Sends text (and a line end when lineEnd is set) to the printer. Each line sent is a check point.
// What the printer does not take is sent again after a ring and the printer message, until it
// goes through; F2 abandons as everywhere.
void PrintText(Program& p, std::string_view text, bool lineEnd);
// Each of the lines as PrintText with a line end; where nothing can be due at their check points
// and the printer holds them back, they go together.
void PrintLines(Program& p, const PrintedLines& lines);

// A report begins on the category (its base name), with the terms as its header shows them.
void StartPrintedReport(Program& p, std::string_view category, std::string_view search);

// The item whose lines were just printed, as data, for a destination that keeps rows.
void SendPrintedItem(Program& p, const ReportItem& item);

// Ends the paper page, with the same message and retry while the printer does not take it.
void EndPrintedPage(Program& p);

// The report is complete: hands it to the printer (a print queue's one job, titled), with the
// same message and retry while that fails.
void FinishPrintedReport(Program& p, std::string_view title);

}  // namespace qf
