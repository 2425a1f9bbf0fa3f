/*
 * Turns text and events into bytes of the chosen form and queues them until the sink takes them.
 */
#include "platform/printer_destination.h"

#include "platform/cp437.h"

namespace qf {

std::string EncodeText(ByteForm form, std::string_view text) {
  if (form == ByteForm::Printer) return std::string(text);
  return cp437::ToUtf8(text);
}

std::string_view EncodeEvent(ByteForm form, PrinterEvent event) {
  const bool printer = form == ByteForm::Printer;
  switch (event) {
    case PrinterEvent::Condensed:
      return printer ? "\x0F" : "";
    case PrinterEvent::LineEnd:
      return printer ? "\r\n" : "\n";
    case PrinterEvent::PageEnd:
      return "\f";
  }
  return "";
}

bool ByteDestination::Put(std::string_view bytes) {
  unsent_ += bytes;
  std::size_t taken = 0;
  // Older unsent bytes go first: with "AB" left and "CD" added, a sink taking 3 leaves "D" and Put
  // returns false.
  const bool ready = Write(unsent_, taken);
  unsent_.erase(0, taken);
  return ready && unsent_.empty();
}

}  // namespace qf
