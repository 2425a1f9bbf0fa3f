// A print queue of the print system as the printer's destination: one finished report is one
// print job, as UTF-8 text in condensed pitch or as the printer's own bytes.
#pragma once
#include <memory>
#include <string>

#include "platform/printer/printer_destination.h"

namespace qf {

// The job options that fit 134 columns of text on Letter and A4: 17 characters an inch make
// 134 columns 7.88 inches (567.5 points) wide; A4 is 595.3 points wide, so 12-point side margins
// leave 571.3 points, room for 134.9 columns (Letter for 138.8).
inline constexpr const char* kTextJobOptions[][2] = {
    {"cpi", "17"}, {"lpi", "8"}, {"page-left", "12"}, {"page-right", "12"}, {"page-top", "36"}, {"page-bottom", "36"},
};

// queue empty: the print system's default queue. The bytes are gathered while the queue is ready
// and submitted as one job by FinishJob; closing the channel drops what was gathered. Utf8Text
// jobs go as text/plain with kTextJobOptions, Printer jobs as raw bytes.
std::unique_ptr<PrinterDestination> MakeQueueDestination(std::string queue, ByteForm form);

}  // namespace qf
