#include "platform/printer/printer_destination.h"

#include "platform/text/cp437.h"

namespace qf {

void AppendEncoded(ByteForm form, std::string_view text, std::string& out) {
  if (form == ByteForm::Printer) {
    out += text;
  } else {
    cp437::AppendUtf8(out, text);
  }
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

bool ByteDestination::Send(std::string_view text) {
  AppendEncoded(form_, text, unsent_);
  return Added();
}

bool ByteDestination::Send(PrinterEvent event) {
  unsent_ += EncodeEvent(form_, event);
  return Added();
}

bool ByteDestination::SendBytes(std::string_view bytes) {
  unsent_ += bytes;
  return Added();
}

void ByteDestination::Close() {
  unsent_.clear();
  failed_ = false;
}

bool ByteDestination::Added() { return unsent_.size() < kHeldBytes && !failed_ ? true : WriteOut(); }

bool ByteDestination::WriteOut() {
  std::size_t taken = 0;
  const bool ready = Write(unsent_, taken);
  unsent_.erase(0, taken);
  failed_ = !ready || !unsent_.empty();
  return !failed_;
}

}  // namespace qf
