#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/cups_destination.h"
#include "platform/ending_signal.h"

namespace qf {

namespace {

constexpr long long kSignalCheckMs = 100;

class PathDestination : public PrinterDestination {
 public:
  PathDestination(std::string path, double stallSeconds) : path_(std::move(path)), stallSeconds_(stallSeconds) {}
  ~PathDestination() override { Close(); }

  std::size_t Write(std::string_view bytes) override {
    // A destination that was not ready is opened again at the next attempt. Non-blocking, so that
    // a FIFO without a reader is not ready at once and a stalled one cannot hang the program.
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(stallSeconds_);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // A device that takes nothing for a while has timed out, as a printer on the old port
        // did: what it has not taken is tried again after the user's key.
        // A signal that ends the program does not wait for the device either; the wait is cut
        // into slices, so one that arrives just before it is seen soon too.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || PendingEndingSignal() != 0) break;
        pollfd ready{fd_, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), kSignalCheckMs)));
        continue;
      }
      Close();
      break;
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
  double stallSeconds_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakePathDestination(std::string path, double stallSeconds) {
  return std::make_unique<PathDestination>(std::move(path), stallSeconds);
}

namespace {

std::unique_ptr<PrinterDestination> MakeDestination(const std::string& destination) {
  if (destination == "lp") return MakeQueueDestination({});
  if (destination.starts_with("lp:")) return MakeQueueDestination(destination.substr(3));
  return MakePathDestination(destination);
}

}  // namespace

Printer::Printer(std::string destination) : destinationName_(std::move(destination)) {}
Printer::~Printer() { Close(); }

// Starts from a closed state, so a failure still waiting is forgotten; the width, the hold-back
// setting and failures_ carry over.
void Printer::Open() {
  Close();
  destination_ = MakeDestination(destinationName_);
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
