#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cups_destination.h"

namespace qf {

namespace {

class PathDestination : public PrinterDestination {
 public:
  explicit PathDestination(std::string path) : path_(std::move(path)) {}
  ~PathDestination() override { Close(); }

  std::size_t Write(std::string_view bytes) override {
    // A destination that was not ready is opened again at the next attempt.
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) return 0;
    // Non-blocking only for the opening, so that a FIFO without a reader is not ready at once.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Close();
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  // The bytes are in the file as they were sent.
  bool FinishJob(std::string_view) override { return true; }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakePathDestination(std::string path) {
  return std::make_unique<PathDestination>(std::move(path));
}

namespace {

std::unique_ptr<PrinterDestination> MakeDestination(const std::string& destination) {
  if (destination == "lp") return MakeQueueDestination({});
  if (destination.starts_with("lp:")) return MakeQueueDestination(destination.substr(3));
  return MakePathDestination(destination);
}

}  // namespace

Printer::Printer(std::string destination) : spec_(std::move(destination)) {}
Printer::~Printer() { Close(); }

void Printer::Open() {
  Close();
  destination_ = MakeDestination(spec_);
  open_ = true;
  column_ = 0;
}

void Printer::Close() {
  if (destination_) destination_->Close();
  destination_.reset();
  open_ = false;
  unsent_.clear();
}

bool Printer::Print(std::string_view text, bool lineEnd) {
  std::string bytes;
  bytes.reserve(text.size() + 4);
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\r') {
      column_ = 0;
    } else if (b >= 32) {
      if (width_ > 0 && column_ >= width_) {
        bytes += "\r\n";
        column_ = 0;
      }
      ++column_;
    }
    bytes += c;
  }
  if (lineEnd) {
    bytes += "\r\n";
    column_ = 0;
  }
  return Flush(std::move(bytes));
}

bool Printer::Resend() { return Flush(std::string{}); }

bool Printer::FinishReport(std::string_view title) {
  return open_ && destination_ && unsent_.empty() && destination_->FinishJob(title);
}

bool Printer::Flush(std::string bytes) {
  unsent_ += bytes;
  if (!open_ || !destination_) return unsent_.empty();
  const std::size_t took = destination_->Write(unsent_);
  unsent_.erase(0, took);
  return unsent_.empty();
}

}  // namespace qf
