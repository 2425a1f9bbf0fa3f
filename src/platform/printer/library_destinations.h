// The destinations that need a library a build may lack: print queues (the print system), PDF
// files (cairo, fontconfig) and the paper size a PDF is laid out for (libpaper). Only this
// factory names them, so a build without those libraries leaves it out with them.
#pragma once
#include <memory>
#include <string>

#include "platform/printer/printer_destination.h"

namespace qf {

enum class LibraryDestination { TextQueue, RawQueue, Pdf };

// target: the queue (empty for the default queue) or the PDF file's path.
std::unique_ptr<PrinterDestination> MakeLibraryDestination(LibraryDestination kind, std::string target);

}  // namespace qf
