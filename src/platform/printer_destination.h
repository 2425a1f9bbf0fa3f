// What the printer sends to where its output goes: text of a line, and the printer's own events
// (the condensed-print switch, line ends, page ends), never re-read from the bytes.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace qf {

enum class PrinterEvent { Condensed, LineEnd, PageEnd };

class PrinterDestination {
 public:
  virtual ~PrinterDestination() = default;
  // Each returns false while the destination has not taken all that was sent to it so far; it
  // keeps the rest, and Retry tries it again. text is code page 437, within one line.
  virtual bool Send(std::string_view text) = 0;
  virtual bool Send(PrinterEvent event) = 0;
  virtual bool Retry() = 0;
  // A report is complete: what was gathered for it is handed on, under the title. Returns false
  // when that failed; calling again tries again.
  virtual bool FinishJob(std::string_view title) = 0;
  // The channel closes: whatever was gathered and not finished is dropped.
  virtual void Close() = 0;
  // Why the last attempt failed, such as "Permission denied" or "queue stopped".
  virtual std::string Reason() const = 0;
};

// How text and events become bytes: the printer's own (code page 437, byte 15 for condensed
// print, CR LF, byte 12), or UTF-8 text (LF, a form feed between pages, no condensed byte, control
// bytes as their code page glyphs and byte 0 as a blank).
enum class ByteForm { Printer, Utf8Text };

std::string EncodeText(ByteForm form, std::string_view text);
std::string_view EncodeEvent(ByteForm form, PrinterEvent event);

// A destination that takes bytes: it keeps what the sink did not take and offers it again.
class ByteDestination : public PrinterDestination {
 public:
  explicit ByteDestination(ByteForm form) : form_(form) {}

  bool Send(std::string_view text) override { return Put(EncodeText(form_, text)); }
  bool Send(PrinterEvent event) override { return Put(EncodeEvent(form_, event)); }
  bool Retry() override { return Put({}); }
  void Close() override { unsent_.clear(); }

 protected:
  // Writes as much of bytes as the sink takes and sets taken to how many it took; returns false
  // when the sink is not ready. Called with no bytes too, so that every attempt asks the sink.
  virtual bool Write(std::string_view bytes, std::size_t& taken) = 0;
  bool HasUnsent() const { return !unsent_.empty(); }

 private:
  bool Put(std::string_view bytes);

  ByteForm form_;
  std::string unsent_;
};

}  // namespace qf
