// A print queue of the print system as the printer's destination: one finished report is one raw
// print job.
#pragma once
#include <memory>
#include <string>

#include "platform/printer.h"

namespace qf {

// queue empty: the print system's default queue. The bytes sent are gathered while the queue is
// ready and submitted as one job by FinishJob; closing the channel drops what was gathered.
std::unique_ptr<PrinterDestination> MakeQueueDestination(std::string queue);

}  // namespace qf
