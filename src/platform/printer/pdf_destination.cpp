#include "platform/printer/pdf_destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/printer/condensed_print.h"
#include "platform/text/cp437.h"
#include "platform/printer/pdf_font.h"
#include "platform/printer/pdf_libraries.h"

namespace qf {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kSideMargin = 12;
constexpr double kTopMargin = 36;
constexpr double kLargestLineHeight = 12;  // six lines an inch
constexpr double kMeasureSize = 10;

// The creation date in the form PDF metadata takes: 2026-12-24T09:50:08+01:00.
std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[40];
  if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return {};
  std::string date = text;
  if (date.size() > 2) date.insert(date.size() - 2, ":");
  return date;
}

class PdfDestination : public PrinterDestination {
 public:
  PdfDestination(std::string path, PaperSize paper) : path_(std::move(path)), paper_(paper) {}
  ~PdfDestination() override { Close(); }

  bool Send(std::string_view text) override {
    if (!Drawing()) return false;
    line_ += text;
    return Flush();
  }

  bool Send(PrinterEvent event) override {
    if (!Drawing()) return false;
    if (event == PrinterEvent::LineEnd) {
      DrawLine();
    } else if (event == PrinterEvent::PageEnd) {
      if (!line_.empty()) DrawLine();
      cairo_show_page(cr_);
      linesOnPage_ = 0;
      pageEnded_ = true;
    }
    return Flush();
  }

  bool Retry() override { return Begin() && Flush(); }

  bool FinishJob(std::string_view title) override {
    if (!Begin()) return false;
    if (surface_ != nullptr) {
      if (!line_.empty()) DrawLine();
      // A page end just before the end leaves an empty paper page, which is a page too.
      if (linesOnPage_ == 0 && pageEnded_) cairo_show_page(cr_);
      cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, cp437::ToUtf8(title).c_str());
      cairo_destroy(cr_);
      cr_ = nullptr;
      cairo_surface_finish(surface_);
      const cairo_status_t status = cairo_surface_status(surface_);
      cairo_surface_destroy(surface_);
      surface_ = nullptr;
      if (status != CAIRO_STATUS_SUCCESS) {
        // The drawing itself failed (out of memory): this document cannot be finished.
        reason_ = cairo_status_to_string(status);
        Drop();
        return false;
      }
    }
    if (!Flush()) return false;
    if (::fsync(fd_) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
      reason_ = std::strerror(errno);
      return false;
    }
    ::close(fd_);
    fd_ = -1;
    temporary_.clear();
    return true;
  }

  void Close() override { Drop(); }

  std::string Reason() const override { return reason_; }

 private:
  // A document is under way and takes more pages (it is not finished and waiting to be renamed).
  bool Drawing() {
    if (!Begin()) return false;
    if (surface_ != nullptr) return true;
    reason_ = "the finished report is not in place yet";
    return false;
  }

  // Starts a document when none is under way: the font, the temporary file and the first page.
  bool Begin() {
    if (fd_ >= 0) return true;
    if (!LoadPdfLibraries(reason_)) return false;
    if (!font_) font_ = FindCodePageFont();
    if (!font_) {
      reason_ = "no monospaced font with every code page 437 character is installed";
      return false;
    }
    const std::filesystem::path target(path_);
    // A folder could never be replaced by the finished file: say so now, not at the end.
    std::error_code ignored;
    if (std::filesystem::is_directory(target, ignored)) {
      reason_ = std::strerror(EISDIR);
      return false;
    }
    std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
      reason_ = std::strerror(errno);
      return false;
    }
    // The finished file gets the mode any new file of the user would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    fd_ = fd;
    temporary_ = name;
    unsent_.clear();
    discard_ = false;
    StartSurface();
    return true;
  }

  void StartSurface() {
    const double pitch = kPointsPerInch / kCondensedCharsPerInch;
    const double textWidth = kCondensedColumns * pitch;
    double width = paper_.width;
    double height = paper_.height;
    if (textWidth + 2 * kSideMargin > width) std::swap(width, height);  // landscape
    surface_ = cairo_pdf_surface_create_for_stream(WriteToFile, this, width, height);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quillfen");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, LocalDateTime().c_str());
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_font_face(cr_, font_.get());
    cairo_set_font_size(cr_, kMeasureSize);
    cairo_text_extents_t measured{};
    cairo_text_extents(cr_, "M", &measured);
    const double advance = measured.x_advance > 0 ? measured.x_advance : kMeasureSize * 0.6;
    cairo_set_font_size(cr_, kMeasureSize * pitch / advance);
    cairo_font_extents_t font{};
    cairo_font_extents(cr_, &font);
    left_ = (width - textWidth) / 2;
    lineHeight_ = std::min(kLargestLineHeight, (height - 2 * kTopMargin) / kPdfLinesPerPage);
    firstBaseline_ = kTopMargin + font.ascent;
    linesOnPage_ = 0;
    pageEnded_ = false;
  }

  // A paper page longer than a PDF page goes on on the next PDF page.
  void DrawLine() {
    if (linesOnPage_ == kPdfLinesPerPage) {
      cairo_show_page(cr_);
      linesOnPage_ = 0;
    }
    if (line_.find_first_not_of(' ') != std::string::npos) {
      cairo_move_to(cr_, left_, firstBaseline_ + linesOnPage_ * lineHeight_);
      cairo_show_text(cr_, cp437::ToUtf8(line_).c_str());
    }
    line_.clear();
    ++linesOnPage_;
  }

  // What the file has not taken is kept, so that a full disk loses nothing and doubles nothing.
  static cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfDestination*>(closure);
    if (!self->discard_) self->unsent_.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }

  bool Flush() {
    if (cr_ != nullptr && cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      reason_ = cairo_status_to_string(cairo_status(cr_));
      return false;
    }
    while (!unsent_.empty()) {
      const ssize_t n = ::write(fd_, unsent_.data(), unsent_.size());
      if (n > 0) {
        unsent_.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        reason_ = n < 0 ? std::strerror(errno) : "took no bytes";
        return false;
      }
    }
    return true;
  }

  // The document under way, if any, goes without a trace.
  void Drop() {
    discard_ = true;
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    unsent_.clear();
    line_.clear();
  }

  std::string path_;
  PaperSize paper_;
  FontFacePtr font_;
  std::string temporary_;
  int fd_ = -1;
  bool discard_ = false;
  std::string unsent_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  double left_ = 0;
  double lineHeight_ = 0;
  double firstBaseline_ = 0;
  int linesOnPage_ = 0;
  bool pageEnded_ = false;
  std::string line_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakePdfDestination(std::string path, PaperSize paper) {
  return std::make_unique<PdfDestination>(std::move(path), paper);
}

}  // namespace qf
