#include "platform/printer/printer_destination.h"

#include <cstring>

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
  if (form_ == ByteForm::Printer) {
    unsent_.Append(text);
  } else {
    encoded_.clear();
    AppendEncoded(form_, text, encoded_);
    unsent_.Append(encoded_);
  }
  return Added();
}

bool ByteDestination::Send(PrinterEvent event) { return SendBytes(EncodeEvent(form_, event)); }

bool ByteDestination::SendLine(std::string_view text) {
  const std::string_view lineEnd = EncodeEvent(form_, PrinterEvent::LineEnd);
  if (form_ == ByteForm::Printer) {
    unsent_.AppendWith(text.size() + lineEnd.size(), [&](char* at) {
      std::memcpy(at, text.data(), text.size());
      std::memcpy(at + text.size(), lineEnd.data(), lineEnd.size());
    });
  } else {
    encoded_.clear();
    AppendEncoded(form_, text, encoded_);
    encoded_ += lineEnd;
    unsent_.Append(encoded_);
  }
  return Added();
}

bool ByteDestination::HoldLines(const PrintedLines& lines) {
  if (failed_) return false;
  const std::string_view lineEnd = EncodeEvent(form_, PrinterEvent::LineEnd);
  std::size_t size = lines.Text().size() + lines.Count() * lineEnd.size();
  if (form_ != ByteForm::Printer) {
    encoded_.clear();
    for (std::size_t i = 0; i < lines.Count(); ++i) {
      AppendEncoded(form_, lines.Line(i), encoded_);
      encoded_ += lineEnd;
    }
    size = encoded_.size();
  }
  // One by one, the last of them would have made a write: they are sent one by one instead.
  if (unsent_.size() + size >= kHeldBytes) return false;
  if (form_ != ByteForm::Printer) {
    unsent_.Append(encoded_);
    return true;
  }
  // The bytes are the text's own: each line and its end are put in place.
  unsent_.AppendWith(size, [&](char* at) {
    for (std::size_t i = 0; i < lines.Count(); ++i) {
      const std::string_view line = lines.Line(i);
      std::memcpy(at, line.data(), line.size());
      at += line.size();
      std::memcpy(at, lineEnd.data(), lineEnd.size());
      at += lineEnd.size();
    }
  });
  return true;
}

bool ByteDestination::SendBytes(std::string_view bytes) {
  unsent_.Append(bytes);
  return Added();
}

bool ByteDestination::SendHeld() {
  FinishWriteBehind();
  return failed_ ? false : unsent_.empty() || WriteOut();
}

void ByteDestination::Close() {
  FinishWriteBehind();
  unsent_.Clear();
  failed_ = false;
}

void ByteDestination::SendHeldAtEnd() {
  // A write under way ends first, so that nothing written after it lands before it.
  if (behind_) behind_->WaitAtEnd();
  if (changing_ != 0) return;
  if (behind_) {
    const std::string_view unwritten = behind_->UnwrittenAtEnd();
    if (!unwritten.empty()) WriteAtEnd(unwritten);
  }
  if (!unsent_.empty()) WriteAtEnd(unsent_.View());
}

bool ByteDestination::Added() {
  if (unsent_.size() < kHeldBytes && !failed_) return true;
  const int fd = failed_ ? -1 : WriteBehindFile();
  return fd >= 0 ? HandOff(fd) : WriteOut();
}

bool ByteDestination::HandOff(int fd) {
  // What the last write did not take is written now, at this line, where the printer can say so.
  if (!FinishWriteBehind()) return WriteOut();
  if (!behind_) {
    auto made = MakeWriteBehind();
    if (!made) return WriteOut();
    const Changing changing(changing_);
    behind_ = std::move(made);
  }
  const Changing changing(changing_);
  behind_->Start(unsent_, fd);
  return true;
}

bool ByteDestination::FinishWriteBehind() {
  if (!behind_ || !behind_->Pending()) return true;
  // A signal that ends the program while this waits writes what is held: it is not changing yet.
  behind_->Wait();
  const Changing changing(changing_);
  return behind_->Finish(unsent_);
}

bool ByteDestination::WriteOut() {
  FinishWriteBehind();
  const Changing changing(changing_);
  std::size_t taken = 0;
  const bool ready = Write(unsent_.View(), taken);
  if (taken == unsent_.size()) {
    unsent_.Clear();
  } else {
    unsent_.EraseFront(taken);
  }
  failed_ = !ready || !unsent_.empty();
  return !failed_;
}

}  // namespace qf
