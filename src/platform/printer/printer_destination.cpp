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

namespace {

// Marks a change of what is held, for a signal handler to leave alone.
class Changing {
 public:
  explicit Changing(volatile std::sig_atomic_t& flag) : flag_(flag) { flag_ = 1; }
  ~Changing() { flag_ = 0; }
  Changing(const Changing&) = delete;
  Changing& operator=(const Changing&) = delete;

 private:
  volatile std::sig_atomic_t& flag_;
};

}  // namespace

bool ByteDestination::Send(std::string_view text) {
  {
    const Changing changing(changing_);
    AppendEncoded(form_, text, unsent_);
  }
  return Added();
}

bool ByteDestination::Send(PrinterEvent event) { return SendBytes(EncodeEvent(form_, event)); }

bool ByteDestination::SendBytes(std::string_view bytes) {
  {
    const Changing changing(changing_);
    unsent_ += bytes;
  }
  return Added();
}

void ByteDestination::Close() {
  const Changing changing(changing_);
  unsent_.clear();
  failed_ = false;
}

void ByteDestination::SendHeldAtEnd() {
  if (changing_ == 0 && !unsent_.empty()) WriteAtEnd(unsent_);
}

bool ByteDestination::Added() { return unsent_.size() < kHeldBytes && !failed_ ? true : WriteOut(); }

bool ByteDestination::WriteOut() {
  const Changing changing(changing_);
  std::size_t taken = 0;
  const bool ready = Write(unsent_, taken);
  unsent_.erase(0, taken);
  failed_ = !ready || !unsent_.empty();
  return !failed_;
}

}  // namespace qf
