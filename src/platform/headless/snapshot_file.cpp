/*
 * Gathers stream output in a 64 KB buffer and writes it to a file descriptor when the buffer
 * fills, is flushed or is destroyed. Once an error is recorded, WriteOut skips the write and
 * reports failure.
 */
#include "platform/headless/snapshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/printer/write_all.h"

namespace qf {

SnapshotFile::~SnapshotFile() {
  buffer_.WriteOut();
  if (buffer_.fd >= 0) ::close(buffer_.fd);
}

bool SnapshotFile::Open(const std::string& path) {
  buffer_.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (buffer_.fd >= 0) return true;
  buffer_.error = errno;
  stream_.setstate(std::ios::badbit);
  return false;
}

SnapshotFile::Buffer::Buffer() : bytes(64 * 1024) { setp(bytes.data(), bytes.data() + bytes.size()); }

bool SnapshotFile::Buffer::WriteOut() {
  if (error == 0 && fd >= 0) WriteAll(fd, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())), error);
  // The buffer is emptied after a failure too, so the unwritten bytes are dropped.
  setp(bytes.data(), bytes.data() + bytes.size());
  return error == 0;
}

int SnapshotFile::Buffer::overflow(int c) {
  if (!WriteOut()) return traits_type::eof();
  // WriteOut has just made room, so the character that did not fit can be stored.
  if (c != traits_type::eof()) {
    *pptr() = static_cast<char>(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int SnapshotFile::Buffer::sync() { return WriteOut() ? 0 : -1; }

}  // namespace qf
