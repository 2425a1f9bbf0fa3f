/*
 * Picks the factory for a destination kind and hands it the target; both queue kinds share one
 * factory and differ only in the byte form.
 */
#include "platform/printer/library_destinations.h"

#include "platform/printer/cups_destination.h"
#include "platform/printer/paper_size.h"
#include "platform/printer/pdf_destination.h"

namespace qf {

std::unique_ptr<PrinterDestination> MakeLibraryDestination(LibraryDestination kind, std::string target) {
  switch (kind) {
    case LibraryDestination::TextQueue:
      return MakeQueueDestination(std::move(target), ByteForm::Utf8Text);
    case LibraryDestination::RawQueue:
      return MakeQueueDestination(std::move(target), ByteForm::Printer);
    case LibraryDestination::Pdf:
      return MakePdfDestination(std::move(target), LocalPaper());
  }
  // Reached only by a value outside the enumerators.
  return nullptr;
}

}  // namespace qf
