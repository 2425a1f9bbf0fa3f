/*
 * Turns a destination string into a destination object and feeds it text wrapped at the line
 * width. Open makes that object once and keeps it through later openings; printing and report
 * calls then send to it, and FinishReport completes the job. Attempts end in Outcome, which
 * derives unsent_ and the not-ready reason from the result, while Through decides whether held
 * output goes out with a send. The column, the report flag and the page count are shared between
 * these calls, and a report's end is recorded as finished by FinishReport or as stopped by Close.
 */
#include "platform/printer/printer.h"

#include <algorithm>

#include "platform/printer/csv_destination.h"
#include "platform/printer/library_destinations.h"
#include "platform/printer/path_destination.h"
#include "platform/printer/report_date.h"
#include "platform/signals/ending_actions.h"

namespace qf {

namespace {

struct DestinationKind {
  std::string_view prefix;  // the destination is this, or this and ":" and a target
  bool needsTarget;
};

constexpr DestinationKind kLp{"lp", false};
constexpr DestinationKind kLpRaw{"lp-raw", false};
constexpr DestinationKind kText{"text", true};
constexpr DestinationKind kPdf{"pdf", true};
constexpr DestinationKind kCsv{"csv", true};
constexpr const DestinationKind* kKinds[] = {&kLp, &kLpRaw, &kText, &kPdf, &kCsv};

// Whether destination is of the kind; target is what follows the colon.
bool IsKind(std::string_view destination, const DestinationKind& kind, std::string_view& target) {
  if (!destination.starts_with(kind.prefix)) return false;
  const std::string_view rest = destination.substr(kind.prefix.size());
  // A bare "lp" is accepted with an empty target, while a bare "text" goes on to the colon test,
  // fails it and so ends up as a path of that name.
  if (rest.empty() && !kind.needsTarget) {
    target = {};
    return true;
  }
  // One prefix may begin another: "lp-raw:office" tried against "lp" leaves "-raw:office", which
  // is refused here, so the order in which kinds are tried does not matter.
  if (!rest.starts_with(':')) return false;
  target = rest.substr(1);
  return true;
}

std::unique_ptr<PrinterDestination> MakeDestination(std::string_view destination) {
  std::string_view target;
  if (IsKind(destination, kLp, target)) return MakeLibraryDestination(LibraryDestination::TextQueue, std::string(target));
  if (IsKind(destination, kLpRaw, target)) return MakeLibraryDestination(LibraryDestination::RawQueue, std::string(target));
  if (IsKind(destination, kText, target)) return MakePathDestination(std::string(target), ByteForm::Utf8Text);
  if (IsKind(destination, kPdf, target)) return MakeLibraryDestination(LibraryDestination::Pdf, std::string(target));
  if (IsKind(destination, kCsv, target)) return MakeCsvDestination(std::string(target));
  return MakePathDestination(std::string(destination), ByteForm::Printer);
}

}  // namespace

std::string PrinterDestinationProblem(std::string_view destination) {
  if (destination.empty()) return "--printer needs a destination";
  std::string_view target;
  for (const DestinationKind* kind : kKinds) {
    // "pdf:" is a problem, but "lp:" is not, and "pdf" alone is a path.
    if (kind->needsTarget && IsKind(destination, *kind, target) && target.empty()) {
      return std::string(kind->prefix) + ": needs a path";
    }
  }
  return {};
}

bool IsUnknownDestinationKind(std::string_view destination) {
  const std::size_t colon = destination.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  const std::string_view word = destination.substr(0, colon);
  for (const char c : word) {
    const bool wordChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!wordChar) return false;
  }
  for (const DestinationKind* kind : kKinds) {
    if (word == kind->prefix) return false;
  }
  return true;
}

Printer::Printer(std::string destination) : destinationName_(std::move(destination)) {}
Printer::~Printer() {
  UnregisterEndingAction(AtEnd, this);
  Close();
}

void Printer::AtEnd(void* printer) {
  auto* self = static_cast<Printer*>(printer);
  if (self->destination_) self->destination_->SendHeldAtEnd();
}

void Printer::Open() {
  // Opening again ends a report still under way as stopped and clears any waiting failure.
  Close();
  // Made once: a destination keeps what the run has sent it (the reports of a PDF) from one
  // opening of the channel to the next.
  if (!destination_) {
    destination_ = MakeDestination(destinationName_);
    // What is held back was printed: it goes out even when a signal ends the program.
    RegisterEndingAction(AtEnd, this);
  }
  open_ = true;
  column_ = 0;
}

std::string_view Printer::Target() const {
  std::string_view target;
  for (const DestinationKind* kind : kKinds) {
    if (IsKind(destinationName_, *kind, target)) return target;
  }
  return destinationName_;
}

bool Printer::IsQueue() const {
  std::string_view target;
  return IsKind(destinationName_, kLp, target) || IsKind(destinationName_, kLpRaw, target);
}

bool Printer::IsPdf() const {
  std::string_view target;
  return IsKind(destinationName_, kPdf, target);
}

bool Printer::CountsRows() const {
  std::string_view target;
  return IsKind(destinationName_, kCsv, target);
}

std::uint64_t Printer::CountSoFar() const {
  const auto own = destination_ ? destination_->OwnCount() : std::nullopt;
  return own ? *own : paperPages_;
}

std::optional<Printer::ReportEnd> Printer::TakeReportEnd() {
  auto end = reportEnd_;
  reportEnd_.reset();
  return end;
}

void Printer::Close() {
  if (reportUnderWay_) {
    // Counted before the destination closes, as closing may drop what its own count rests on.
    reportEnd_ = ReportEnd{false, CountSoFar()};
    reportUnderWay_ = false;
  }
  if (destination_) destination_->Close();
  open_ = false;
  unsent_ = false;
  notReady_.clear();
}

// Switching on asks the destination at once whether it is ready.
bool Printer::StartCondensed() {
  // Send may merely hold the bytes back, so Retry follows to make a real attempt.
  return Outcome(open_ && destination_->Send(PrinterEvent::Condensed) && destination_->Retry());
}

bool Printer::SendHeld() {
  // A waiting failure gives false without a new attempt; a closed printer with nothing unsent
  // gives true.
  if (!open_ || unsent_) return !unsent_;
  return Outcome(destination_->SendHeld());
}

bool Printer::Through(bool sent) { return sent && (holdBack_ || destination_->SendHeld()); }

bool Printer::Print(std::string_view text, bool lineEnd) {
  if (!open_) return Outcome(false);
  bool ok = true;
  std::size_t start = 0;
  // Text that cannot reach the width goes out whole: a line with its line end in one send, other
  // text with its characters counted in the column.
  if (static_cast<std::size_t>(column_) + text.size() <= static_cast<std::size_t>(width_) &&
      (lineEnd || text.find('\r') == std::string_view::npos)) {
    if (lineEnd) {
      // Back to 0 even when the send fails, because the destination keeps the line for Resend and
      // it counts as printed.
      column_ = 0;
      return Outcome(Through(destination_->SendLine(text)));
    }
    // Bytes below 32 take up no column.
    for (const char c : text) column_ += static_cast<unsigned char>(c) >= 32;
    start = text.size();
    if (!text.empty()) ok = destination_->Send(text);
  }
  for (std::size_t i = start; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\r') {
      column_ = 0;
    } else if (b >= 32) {
      // The break comes before the character that does not fit: at width 80 and column 78, "ABCD"
      // goes out as "AB", a line end and "CD", leaving the column at 2. A width of 0 or less never
      // breaks a line.
      if (width_ > 0 && column_ >= width_) {
        // ok stands last so that the send is made even after an earlier one failed; otherwise that
        // piece would be missing from what Resend tries again.
        ok = destination_->Send(text.substr(start, i - start)) && ok;
        ok = destination_->Send(PrinterEvent::LineEnd) && ok;
        start = i;
        column_ = 0;
      }
      ++column_;
    }
  }
  if (start < text.size()) ok = destination_->Send(text.substr(start)) && ok;
  if (lineEnd) {
    ok = destination_->Send(PrinterEvent::LineEnd) && ok;
    column_ = 0;
  }
  return Outcome(Through(ok));
}

bool Printer::PrintHeld(const PrintedLines& batch) {
  // The lines are taken without wrapping, so they must start at column 0, and holding them is
  // right only while holding back is on and no failure waits.
  if (!open_ || unsent_ || !holdBack_ || column_ != 0 || width_ <= 0) return false;
  if (batch.Longest() > static_cast<std::size_t>(width_)) return false;
  // A refusal by HoldLines is no failure: Outcome is skipped, and the not-ready state stays as it
  // was for Print to take over.
  return destination_->HoldLines(batch) && Outcome(true);
}

bool Printer::EndPage() {
  column_ = 0;
  // Counted whether or not the send below succeeds, since a page end not taken is kept for later.
  if (reportUnderWay_) ++paperPages_;
  return Outcome(open_ && Through(destination_->Send(PrinterEvent::PageEnd)));
}

bool Printer::StartReport(std::string_view category, std::string_view search) {
  if (!open_) return Outcome(false);
  reportUnderWay_ = true;
  // The page being printed counts from the start, so two page ends bring the count to 3.
  paperPages_ = 1;
  const ReportStart start{std::string(category), std::string(search), ReportDate()};
  return Outcome(Through(destination_->StartReport(start)));
}

bool Printer::SendItem(const ReportItem& item) { return Outcome(open_ && Through(destination_->SendItem(item))); }

bool Printer::Resend() { return Outcome(open_ && destination_->Retry()); }

// Unsent output goes first, then what is held, then the job itself, each only after the one before
// succeeded. A failure leaves reportUnderWay_ set, so a later call can finish the report and count
// it just once.
bool Printer::FinishReport(std::string_view title) {
  if (!open_) return Outcome(false);
  if (unsent_ && !Resend()) return false;
  if (!SendHeld()) return false;
  if (!Outcome(destination_->FinishJob(title))) return false;
  if (reportUnderWay_) {
    reportUnderWay_ = false;
    const std::uint64_t count = CountSoFar();
    reportEnd_ = ReportEnd{true, count};
    ++reportsFinished_;
    finishedCount_ += count;
  }
  return true;
}

bool Printer::Outcome(bool ok) {
  unsent_ = !ok;
  if (ok) {
    notReady_.clear();
    return true;
  }
  notReady_ = destinationName_ + ": " + (destination_ ? destination_->Reason() : std::string("printer not open"));
  if (std::find(failures_.begin(), failures_.end(), notReady_) == failures_.end()) failures_.push_back(notReady_);
  return false;
}

}  // namespace qf
