// A file or device path as the printer's destination: bytes are appended as they are printed.
#pragma once
#include <memory>
#include <string>

#include "platform/printer/printer_destination.h"

namespace qf {

// A device that has not taken bytes within stallSeconds has timed out: what it has not taken is
// kept for the next attempt.
inline constexpr double kPrinterStallSeconds = 5.0;
std::unique_ptr<PrinterDestination> MakePathDestination(std::string path, ByteForm form,
                                                        double stallSeconds = kPrinterStallSeconds);

}  // namespace qf
