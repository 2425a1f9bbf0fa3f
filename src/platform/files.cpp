/*
 * Reads data files through numbered channels, either as text lines or as fixed-length records.
 * Opening a channel first closes what it held, and the file's descriptor then belongs to a Channel
 * object that closes it when destroyed. Text reading goes through one buffer, which LineInput and
 * Eof share by way of Peek, while records are read by position and leave no state behind. Failures
 * are thrown as ProgramError, mostly carrying the file's name as the program gave it.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/file_names.h"

namespace qf {

struct Files::Channel {
  std::string name;
  // Stays -1 for a random file that was missing and could not be created; GetRecord and
  // RecordCount then treat it as empty.
  int fd = -1;
  bool random = false;
  int recordLength = 0;
  // Text input buffer.
  std::vector<char> buffer;
  std::size_t bufferPos = 0;
  std::size_t bufferEnd = 0;
  bool atEnd = false;  // no more bytes, or a Ctrl-Z was reached

  ~Channel() {
    if (fd >= 0) ::close(fd);
  }

  // Makes sure a byte is buffered unless the file has ended; false at the end.
  bool Fill(const std::string& file) {
    if (atEnd) return false;
    if (bufferPos < bufferEnd) return true;
    for (;;) {
      const ssize_t got = ::read(fd, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw ProgramError(ErrorCode::DeviceIoError, file);
      bufferPos = 0;
      bufferEnd = static_cast<std::size_t>(got);
      if (got == 0) atEnd = true;
      return got > 0;
    }
  }

  // Gives the next byte without consuming it, or -1 at the end; the caller advances bufferPos. The
  // unsigned cast keeps bytes from 128 up apart from -1. A Ctrl-Z sets atEnd, so what follows it
  // stays unread until Rewind.
  int Peek(const std::string& file) {
    if (!Fill(file)) return -1;
    const auto c = static_cast<unsigned char>(buffer[bufferPos]);
    if (c == 26) {
      atEnd = true;
      return -1;
    }
    return c;
  }
};

namespace {
ErrorCode OpenError(int err) {
  return (err == EACCES || err == EPERM) ? ErrorCode::PermissionDenied : ErrorCode::FileNotFound;
}

// Opens a data file for reading, or gives -1 with errno set. Without blocking, so that a FIFO
// or a device under a data file's name cannot stop the program in open(); only a regular file
// is taken (a link to /dev/zero would be one endless line). Errors name the file as the program
// names it.
int OpenDataFile(const std::string& path, const std::string& name, int extraFlags = 0) {
  // A failed open is returned, not thrown, because OpenRandom needs errno to tell a missing file
  // from other errors. The mode counts only when extraFlags has O_CREAT.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extraFlags, 0644);
  if (fd < 0) return fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved first, since close may change errno.
    const int err = errno;
    ::close(fd);
    throw ProgramError(OpenError(err), name);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw ProgramError(ErrorCode::NotRegularFile, name);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
}  // namespace

Files::Files() = default;
Files::~Files() = default;

Files::Channel& Files::Open(int channel, const char* operation) {
  if (channel < 1 || channel >= kChannels || !channels_[channel]) {
    throw ProgramError(ErrorCode::BadFileNumber, operation);
  }
  return *channels_[channel];
}

void Files::OpenInput(int channel, const std::string& name) {
  Close(channel);
  const int fd = OpenDataFile(FindFileName(folder_, name), name);
  if (fd < 0) throw ProgramError(OpenError(errno), name);
  auto ch = std::make_unique<Channel>();
  ch->name = name;
  ch->fd = fd;
  ch->buffer.resize(64 * 1024);
  channels_[channel] = std::move(ch);
}

std::string Files::LineInput(int channel) {
  Channel& ch = Open(channel, "line input");
  // Only an end before the first byte is an error: an empty line gives "", and a last line without
  // a line end is returned as it is.
  if (ch.Peek(ch.name) < 0) throw ProgramError(ErrorCode::InputPastEnd, ch.name);
  std::string line;
  for (;;) {
    const int c = ch.Peek(ch.name);
    if (c < 0) break;
    ++ch.bufferPos;
    if (c == '\n') break;
    // One byte beyond the limit is kept so that the carriage return after a line of exactly
    // kMaxLineLength can still be dropped below. Further bytes are consumed but not stored, so the
    // next call starts on the next line.
    if (line.size() < kMaxLineLength + 1) line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return line;
}

bool Files::Eof(int channel) {
  Channel& ch = Open(channel, "end of file");
  if (ch.random) return true;
  return ch.Peek(ch.name) < 0;
}

void Files::Rewind(int channel) {
  Channel& ch = Open(channel, "rewind");
  if (ch.random) return;
  if (::lseek(ch.fd, 0, SEEK_SET) < 0) {
    // Not seekable: open it afresh.
    const std::string name = ch.name;
    // OpenInput destroys ch before it opens the file, hence the copy of the name.
    OpenInput(channel, name);
    return;
  }
  ch.bufferPos = ch.bufferEnd = 0;
  ch.atEnd = false;
}

void Files::OpenRandom(int channel, const std::string& name, int recordLength) {
  Close(channel);
  const std::string path = FindFileName(folder_, name);
  int fd = OpenDataFile(path, name);
  if (fd < 0 && errno == ENOENT) {
    fd = OpenDataFile(path, name, O_CREAT | O_EXCL);
    // A directory that cannot take the new file: the file reads as empty.
  } else if (fd < 0) {
    throw ProgramError(OpenError(errno), name);
  }
  auto ch = std::make_unique<Channel>();
  ch->name = name;
  ch->fd = fd;
  ch->random = true;
  ch->recordLength = recordLength;
  channels_[channel] = std::move(ch);
}

std::string Files::GetRecord(int channel, std::int64_t n) {
  Channel& ch = Open(channel, "get");
  if (n < 1) throw ProgramError(ErrorCode::BadRecordNumber, ch.name);
  // Zero-filled beforehand, so a record past the end, or the missing tail of a short last one,
  // reads as zero bytes.
  std::string record(static_cast<std::size_t>(ch.recordLength), '\0');
  if (ch.fd < 0) return record;
  // Keeps the offset multiplication from overflowing for records of up to 128 bytes: the product
  // stays within 2^62.
  constexpr std::int64_t kMaxRecord = (std::int64_t{1} << 62) / 128;
  if (n > kMaxRecord) return record;
  const off_t offset = static_cast<off_t>((n - 1) * ch.recordLength);
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t got = ::pread(ch.fd, record.data() + done, record.size() - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ProgramError(ErrorCode::DeviceIoError, ch.name);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return record;
}

std::int64_t Files::RecordCount(int channel) {
  Channel& ch = Open(channel, "record count");
  if (!ch.random || ch.fd < 0) return 0;
  struct stat info {};
  if (::fstat(ch.fd, &info) != 0 || info.st_size <= 0) return 0;
  const std::int64_t size = info.st_size;
  // Rounds up, so a partial last record counts: 300 bytes in records of 128 give (300 + 127) / 128
  // = 3.
  return (size + ch.recordLength - 1) / ch.recordLength;
}

bool Files::IsOpen(int channel) const {
  return channel >= 1 && channel < kChannels && channels_[channel] != nullptr;
}

const std::string& Files::Name(int channel) const {
  // Static, because a reference to it is returned. The name of an open channel is valid only until
  // that channel is closed or reopened.
  static const std::string none;
  return IsOpen(channel) ? channels_[channel]->name : none;
}

void Files::Close(int channel) {
  if (channel >= 1 && channel < kChannels) channels_[channel].reset();
}

void Files::CloseAll() {
  for (auto& ch : channels_) ch.reset();
}

}  // namespace qf
