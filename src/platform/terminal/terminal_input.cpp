#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace qf {
namespace {

// Long enough for the rest of a sequence sent in one go, short enough that Esc feels at once.
constexpr int kSequenceWaitMs = 25;

}  // namespace

bool TerminalInput::Fill(int timeoutMs) {
  if (closed_) return false;
  pollfd fd{fd_, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&fd, 1, timeoutMs);  // a resize must not cut a sequence in two
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  std::uint8_t buffer[4096];
  const ssize_t got = read(fd_, buffer, sizeof buffer);
  if (got > 0) {
    pending_.insert(pending_.end(), buffer, buffer + got);
    return true;
  }
  if (got == 0 || (errno != EINTR && errno != EAGAIN)) closed_ = true;
  return false;
}

std::optional<std::uint8_t> TerminalInput::Get() {
  if (pending_.empty() && !Fill(kSequenceWaitMs)) return std::nullopt;
  if (pending_.empty()) return std::nullopt;
  const std::uint8_t byte = pending_.front();
  pending_.pop_front();
  return byte;
}

}  // namespace qf
