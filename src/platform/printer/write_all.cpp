/*
 * Repeats short writes from where the last one stopped.
 */
#include "platform/printer/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace qf {

std::size_t WriteAll(int fd, std::string_view bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write of 0 sets no errno, so EIO is reported, and stopping avoids an endless loop.
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  return done;
}

}  // namespace qf
