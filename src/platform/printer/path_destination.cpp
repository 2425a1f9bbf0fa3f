#include "platform/printer/path_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/printer/write_all.h"
#include "platform/signals/ending_signal.h"
#include "platform/text/number_text.h"

namespace qf {

namespace {

constexpr long long kSignalCheckMs = 100;

}  // namespace

bool PathDestination::StartReport(const ReportStart&) {
  if (Form() != ByteForm::Utf8Text || !HoldsBytes()) return true;
  return Send(PrinterEvent::PageEnd);
}

void PathDestination::Close() {
  (void)SendHeld();
  ByteDestination::Close();
  CloseFile();
}

bool PathDestination::HoldsBytes() const {
  if (HasUnsent() || tookAny_) return true;
  struct stat status {};
  const int got = fd_ >= 0 ? ::fstat(fd_, &status) : ::stat(path_.c_str(), &status);
  return got == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

bool PathDestination::Write(std::string_view bytes, std::size_t& done) {
  // A destination that was not ready is opened again at the next attempt. Non-blocking, so that
  // a FIFO without a reader is not ready at once and a stalled one cannot hang the program.
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
      reason_ = std::strerror(errno);
      return false;
    }
    struct stat status {};
    regularFile_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  }
  // The device has timed out when it takes nothing for the stall time; a large write to a slow
  // device that keeps taking bytes has not.
  const auto stall = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(stallSeconds_));
  auto deadline = std::chrono::steady_clock::now() + stall;
  done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      tookAny_ = true;
      deadline = std::chrono::steady_clock::now() + stall;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A device that takes nothing for a while has timed out, as a printer on the old port
      // did: what it has not taken is tried again after the user's key.
      // A signal that ends the program does not wait for the device either; the wait is cut
      // into slices, so one that arrives just before it is seen soon too.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        reason_ = "took nothing for " + PlainNumberText(stallSeconds_) + " seconds";
        break;
      }
      if (PendingEndingSignal() != 0) break;
      pollfd ready{fd_, POLLOUT, 0};
      ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), kSignalCheckMs)));
      continue;
    }
    reason_ = n < 0 ? std::strerror(errno) : "took no bytes";
    CloseFile();
    break;
  }
  return done == bytes.size();
}

void PathDestination::WriteAtEnd(std::string_view bytes) {
  // No wait: a device that does not take them at once keeps the program from ending no longer.
  const int fd = fd_ >= 0 ? fd_ : ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  int ignored = 0;
  if (fd >= 0) WriteAll(fd, bytes, ignored);
}

void PathDestination::CloseFile() {
  (void)FinishWriteBehind();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  regularFile_ = false;
}

std::unique_ptr<PrinterDestination> MakePathDestination(std::string path, ByteForm form, double stallSeconds) {
  return std::make_unique<PathDestination>(std::move(path), form, stallSeconds);
}

}  // namespace qf
