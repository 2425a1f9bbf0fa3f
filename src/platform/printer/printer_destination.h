// What the printer sends to where its output goes: text of a line, and the printer's own events
// (the condensed-print switch, line ends, page ends), never re-read from the bytes.
#pragma once
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/held_bytes.h"
#include "platform/printer/write_behind.h"

namespace qf {

enum class PrinterEvent { Condensed, LineEnd, PageEnd };

// What a report is about, told to the destination before its first line. Texts are code page 437.
struct ReportStart {
  std::string category;  // the category's base name, such as "386"
  std::string search;    // the terms as the report's header shows them; empty for a report on all
  std::string date;      // the day of the report, "2027-01-02"
};

// One item of a report as data, for a destination that keeps rows instead of printed lines.
struct ReportOffer {
  std::string price;  // dollars with two decimals, "-5.00"
  std::string vendor, phone1, phone2;
};
struct ReportItem {
  long long number = 0;  // its number on the price list
  std::string description;
  bool dealersOnly = false;
  std::vector<ReportOffer> offers;  // the offers that could be unpacked
  std::string note;                 // why some offers could not be, or empty
};

// Lines of code page 437 text to be printed together, each followed by a line end.
class PrintedLines {
 public:
  void Clear() {
    text_.clear();
    ends_.clear();
    longest_ = 0;
  }
  // The text of the lines; what is appended after the last line's end is the next line.
  std::string& Text() { return text_; }
  const std::string& Text() const { return text_; }
  // Where the line being written starts in Text().
  std::size_t LineStart() const { return ends_.empty() ? 0 : ends_.back(); }
  // The text appended since the last line end is a whole line.
  void EndLine() {
    longest_ = std::max(longest_, text_.size() - LineStart());
    ends_.push_back(text_.size());
  }
  std::size_t Count() const { return ends_.size(); }
  std::size_t Longest() const { return longest_; }
  std::string_view Line(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
  std::size_t longest_ = 0;
};

class PrinterDestination {
 public:
  virtual ~PrinterDestination() = default;
  // Each returns false while the destination has not taken all that was sent to it so far; it
  // keeps the rest, and Retry tries it again. text is code page 437, within one line.
  virtual bool Send(std::string_view text) = 0;
  virtual bool Send(PrinterEvent event) = 0;
  // A line's text and its line end.
  virtual bool SendLine(std::string_view text) {
    const bool sent = text.empty() || Send(text);
    return Send(PrinterEvent::LineEnd) && sent;
  }
  virtual bool Retry() = 0;
  // The lines, each with its line end, as Send would take them one by one, where the destination
  // can hold all of them back without writing anything; false, having taken none, where it cannot.
  virtual bool HoldLines(const PrintedLines&) { return false; }
  // A report begins; destinations that separate reports or name them in their pages take note.
  virtual bool StartReport(const ReportStart&) { return true; }
  // An item of the report whose lines have just been sent; only a destination of rows keeps it.
  virtual bool SendItem(const ReportItem&) { return true; }
  // Sends what was held back to go out in larger writes; false when the destination did not take
  // it all (the rest is kept for Retry). A failure not yet retried is not tried here.
  virtual bool SendHeld() { return true; }
  // A report is complete: what was gathered for it is handed on, under the title. Returns false
  // when that failed; calling again tries again.
  virtual bool FinishJob(std::string_view title) = 0;
  // The channel closes: whatever was gathered and not finished is dropped.
  virtual void Close() = 0;
  // From a signal handler as the program ends: what was printed and is still held goes out if it
  // can, with async-signal-safe calls only.
  virtual void SendHeldAtEnd() {}
  // Why the last attempt failed, such as "Permission denied" or "queue stopped".
  virtual std::string Reason() const = 0;
  // What the report under way, or the one just finished, came to where the destination counts it
  // in its own units (a PDF's pages, a spreadsheet's rows); nothing where its count is the
  // paper's pages, which the printer counts.
  virtual std::optional<std::uint64_t> OwnCount() const { return std::nullopt; }
};

// How text and events become bytes: the printer's own (code page 437, byte 15 for condensed
// print, CR LF, byte 12), or UTF-8 text (LF, a form feed between pages, no condensed byte, control
// bytes as their code page glyphs and byte 0 as a blank).
enum class ByteForm { Printer, Utf8Text };

// Appends text in the form's bytes to out.
void AppendEncoded(ByteForm form, std::string_view text, std::string& out);
std::string_view EncodeEvent(ByteForm form, PrinterEvent event);

// A destination that takes bytes: it holds them back until enough have come for one large write
// or SendHeld is called, and keeps what the sink did not take to offer it again.
class ByteDestination : public PrinterDestination {
 public:
  // Large writes cost the system less per byte; one send of this much or more goes out at once.
  static constexpr std::size_t kHeldBytes = 256 * 1024;

  explicit ByteDestination(ByteForm form) : form_(form) {}

  bool Send(std::string_view text) override;
  bool Send(PrinterEvent event) override;
  // Held together, so that no write ends between a line and its end.
  bool SendLine(std::string_view text) override;
  bool HoldLines(const PrintedLines& batch) override;
  bool Retry() override { return WriteOut(); }
  bool SendHeld() override;
  void Close() override;
  void SendHeldAtEnd() override;

 protected:
  // Writes as much of bytes as the sink takes and sets taken to how many it took; returns false
  // when the sink is not ready. Called with no bytes too, so that every attempt asks the sink.
  virtual bool Write(std::string_view bytes, std::size_t& taken) = 0;
  // The same from a signal handler: as much as the sink takes at once, async-signal-safe.
  virtual void WriteAtEnd(std::string_view) {}
  // A regular file that a full hold may be written to while the printer goes on (its writes
  // never wait for a reader), or -1 where holds are written at once.
  virtual int WriteBehindFile() const { return -1; }
  // The write of a full hold under way ends, before its file closes or is written otherwise;
  // what it did not take goes back before what is held. True when it took everything.
  bool FinishWriteBehind();
  bool HasUnsent() const { return !unsent_.empty() || (behind_ && behind_->Pending()); }
  // Whether a send of no bytes would be taken without a write.
  bool TakesWithoutWriting() const { return !failed_ && unsent_.size() < kHeldBytes; }
  ByteForm Form() const { return form_; }
  // Bytes of the destination's own, not encoded in its form.
  bool SendBytes(std::string_view bytes);

 private:
  // After bytes were added: written out once enough are held, or at once after a failure.
  bool Added();
  bool WriteOut();
  // The full hold goes to the write behind, once the one before it has gone whole.
  bool HandOff(int fd);

  ByteForm form_;
  HeldBytes unsent_;
  std::string encoded_;  // text on its way into unsent_ in its form's bytes
  std::unique_ptr<WriteBehind> behind_;  // made at the first full hold for a regular file
  bool failed_ = false;  // the last write did not take everything
  // Set while bytes held in unsent_ change or are being written, when a signal handler must leave
  // it alone; bytes are added to it without.
  volatile std::sig_atomic_t changing_ = 0;
};

}  // namespace qf
