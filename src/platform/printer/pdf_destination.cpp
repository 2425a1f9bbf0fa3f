#include "platform/printer/pdf_destination.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/printer/condensed_print.h"
#include "platform/printer/pdf_font.h"
#include "platform/printer/pdf_libraries.h"
#include "platform/printer/placed_file.h"
#include "platform/printer/report_date.h"
#include "platform/printer/report_spool.h"
#include "platform/printer/write_all.h"
#include "platform/text/cp437.h"

namespace qf {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kSideMargin = 12;
constexpr double kTopMargin = 36;
constexpr double kLargestLineHeight = 12;  // six lines an inch
constexpr double kMeasureSize = 10;
constexpr std::size_t kHeldSpoolBytes = 64 * 1024;

// The creation date in the form PDF metadata takes: 2026-12-24T09:50:08+01:00.
std::string CreationDate() {
  const std::tm when = ReportTime();
  char text[40];
  if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &when) == 0) return {};
  std::string date = text;
  if (date.size() > 2) date.insert(date.size() - 2, ":");
  return date;
}

// The document of every finished report, drawn into a file: pages of the report's lines in the
// condensed pitch, each with its footer, and a bookmark for each report.
class PdfDrawing {
 public:
  PdfDrawing(PaperSize paper, cairo_font_face_t* font, int fd) : fd_(fd) {
    const double pitch = kPointsPerInch / kCondensedCharsPerInch;
    textWidth_ = kCondensedColumns * pitch;
    double width = paper.width;
    double height = paper.height;
    if (textWidth_ + 2 * kSideMargin > width) std::swap(width, height);  // landscape
    surface_ = cairo_pdf_surface_create_for_stream(WriteToFile, this, width, height);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quillfen");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, CreationDate().c_str());
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_font_face(cr_, font);
    cairo_set_font_size(cr_, kMeasureSize);
    cairo_text_extents_t measured{};
    cairo_text_extents(cr_, "M", &measured);
    const double advance = measured.x_advance > 0 ? measured.x_advance : kMeasureSize * 0.6;
    cairo_set_font_size(cr_, kMeasureSize * pitch / advance);
    cairo_font_extents_t extents{};
    cairo_font_extents(cr_, &extents);
    left_ = (width - textWidth_) / 2;
    lineHeight_ = std::min(kLargestLineHeight, (height - 2 * kTopMargin) / kPdfLinesPerPage);
    firstBaseline_ = kTopMargin + extents.ascent;
    // The footer stands in the middle of the bottom margin, below the page's lines.
    const double textBottom = kTopMargin + kPdfLinesPerPage * lineHeight_;
    footerBaseline_ = textBottom + (height - textBottom + extents.ascent - extents.descent) / 2;
  }

  ~PdfDrawing() {
    discard_ = true;
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
  }

  void SetTitle(std::string_view title) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, cp437::ToUtf8(title).c_str());
  }

  // A report begins on a new page, with its bookmark.
  void BeginReport(const SpooledReport& report) {
    report_ = &report;
    page_ = 1;
    linesOnPage_ = 0;
    std::string bookmark = cp437::ToUtf8(report.title);
    if (!report.start.category.empty()) bookmark += " (" + cp437::ToUtf8(report.start.category) + ")";
    cairo_pdf_surface_add_outline(surface_, CAIRO_PDF_OUTLINE_ROOT, bookmark.c_str(),
                                  ("page=" + std::to_string(pagesBefore_ + 1) + " pos=[0 0]").c_str(), cairo_pdf_outline_flags_t{});
  }

  bool Line(const std::string& text) {
    if (linesOnPage_ == kPdfLinesPerPage && !EndPage()) return false;
    if (text.find_first_not_of(' ') != std::string::npos) {
      cairo_move_to(cr_, left_, firstBaseline_ + linesOnPage_ * lineHeight_);
      cairo_show_text(cr_, cp437::ToUtf8(text).c_str());
    }
    ++linesOnPage_;
    return true;
  }

  // The end of a paper page, and of the report's last page.
  bool EndPage() {
    DrawFooter();
    cairo_show_page(cr_);
    ++page_;
    ++pagesBefore_;
    linesOnPage_ = 0;
    return Flush();
  }

  // Every page is in the file.
  bool Finish() {
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) {
      // The drawing itself failed (out of memory).
      reason_ = cairo_status_to_string(status);
      return false;
    }
    return Flush();
  }

  const std::string& Reason() const { return reason_; }

 private:
  // The category on the left, the page of the report in the middle, the day on the right.
  void DrawFooter() {
    const auto show = [&](const std::string& utf8, double share) {
      if (utf8.empty()) return;
      cairo_text_extents_t extents{};
      cairo_text_extents(cr_, utf8.c_str(), &extents);
      cairo_move_to(cr_, left_ + (textWidth_ - extents.x_advance) * share, footerBaseline_);
      cairo_show_text(cr_, utf8.c_str());
    };
    show(cp437::ToUtf8(report_->start.category), 0);
    show("page " + std::to_string(page_) + " of " + std::to_string(report_->pages), 0.5);
    show(cp437::ToUtf8(report_->start.date), 1);
  }

  static cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfDrawing*>(closure);
    if (!self->discard_) self->unsent_.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }

  bool Flush() {
    if (cr_ != nullptr && cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      reason_ = cairo_status_to_string(cairo_status(cr_));
      return false;
    }
    int error = 0;
    if (WriteAll(fd_, unsent_, error) < unsent_.size()) {
      reason_ = std::strerror(error);
      return false;
    }
    unsent_.clear();
    return true;
  }

  int fd_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool discard_ = false;
  std::string unsent_;
  double textWidth_ = 0, left_ = 0, lineHeight_ = 0, firstBaseline_ = 0, footerBaseline_ = 0;
  const SpooledReport* report_ = nullptr;
  int page_ = 1;
  int pagesBefore_ = 0;
  int linesOnPage_ = 0;
  std::string reason_;
};

class PdfDestination : public PrinterDestination {
 public:
  PdfDestination(std::string path, PaperSize paper)
      : path_(std::move(path)), paper_(paper), spool_(kPdfLinesPerPage), output_(path_) {}

  // The start is kept even when the destination is not ready: the retry goes on from it.
  bool StartReport(const ReportStart& start) override {
    spool_.Begin(start);
    return Accepting();
  }

  bool Send(std::string_view text) override {
    if (!Accepting()) return false;
    line_ += text;
    return true;
  }

  bool Send(PrinterEvent event) override {
    if (!Accepting()) return false;
    if (event == PrinterEvent::LineEnd) {
      spool_.AddLine(line_);
      line_.clear();
    } else if (event == PrinterEvent::PageEnd) {
      if (!line_.empty()) spool_.AddLine(line_);
      line_.clear();
      spool_.AddPageEnd();
    } else {
      return Ready();
    }
    return Held();
  }

  bool Retry() override { return Ready() && (spool_.Held() == 0 || spool_.Write(reason_)); }

  // PATH gets every report finished so far, drawn anew into a file beside it that takes its place.
  bool FinishJob(std::string_view title) override {
    if (spool_.UnderWay()) {
      if (!line_.empty()) spool_.AddLine(line_);
      line_.clear();
      spool_.Finish(title);
    }
    if (placed_ == spool_.Finished().size()) return true;
    if (!Ready() || !Draw()) return false;
    placed_ = spool_.Finished().size();
    return true;
  }

  // An unfinished report adds nothing, nor does one that was not yet in place.
  void Close() override {
    line_.clear();
    spool_.DropUnderWay();
    if (placed_ < spool_.Finished().size()) spool_.DropLast();
    output_.Drop();
  }

  std::string Reason() const override { return reason_; }

  // The PDF pages of the report last finished.
  std::optional<std::uint64_t> OwnCount() const override {
    if (spool_.Finished().empty()) return 0;
    return static_cast<std::uint64_t>(spool_.Finished().back().pages);
  }

 private:
  // Nothing is taken while the destination is not ready, nor while a finished report waits to be
  // put in place.
  bool Accepting() {
    if (!ready_ && !Ready()) return false;
    if (placed_ == spool_.Finished().size()) return true;
    reason_ = "the finished report is not in place yet";
    return false;
  }

  // After a record: written out once enough are held.
  bool Held() { return spool_.Held() < kHeldSpoolBytes || spool_.Write(reason_); }

  // The libraries, a font, and a path that a finished file can replace, in a folder that takes one.
  bool Ready() {
    ready_ = false;
    if (!LoadPdfLibraries(reason_)) return false;
    if (!font_) font_ = FindCodePageFont();
    if (!font_) {
      reason_ = "no monospaced font with every code page 437 character is installed";
      return false;
    }
    if (reason_ = UnreplaceableReason(path_); !reason_.empty()) return false;
    ready_ = output_.CanMake(reason_);
    return ready_;
  }

  bool Draw() {
    if (!output_.Open(reason_)) return false;
    bool drawn = true;
    {
      PdfDrawing drawing(paper_, font_.get(), output_.Descriptor());
      drawing.SetTitle(spool_.Finished().front().title);
      for (const SpooledReport& report : spool_.Finished()) {
        drawing.BeginReport(report);
        bool pages = true;
        const bool read = spool_.Read(report, [&](const std::string* line) {
          if (pages) pages = line != nullptr ? drawing.Line(*line) : drawing.EndPage();
        }, reason_);
        drawn = read && pages && drawing.EndPage();
        if (!drawn) {
          if (read) reason_ = drawing.Reason();
          break;
        }
      }
      if (drawn && !drawing.Finish()) {
        reason_ = drawing.Reason();
        drawn = false;
      }
    }
    if (!drawn) {
      output_.Drop();
      return false;
    }
    return output_.Place(reason_);
  }

  std::string path_;
  PaperSize paper_;
  FontFacePtr font_;
  ReportSpool spool_;
  bool ready_ = false;      // the last check found the destination ready
  std::size_t placed_ = 0;  // how many finished reports the file at path holds
  PlacedFile output_;
  std::string line_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakePdfDestination(std::string path, PaperSize paper) {
  return std::make_unique<PdfDestination>(std::move(path), paper);
}

}  // namespace qf
