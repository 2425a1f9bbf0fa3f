#include "platform/machine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/machine/errors.h"
#include "platform/machine/file_names.h"

namespace qf {

namespace {
constexpr std::size_t kTextBlockSize = 128 * 1024;
constexpr std::int64_t kRecordBlockSize = 64 * 1024;
constexpr char kCtrlZ = 26;
}  // namespace

struct Files::Channel {
  std::string name;
  int fd = -1;
  bool random = false;
  int recordLength = 0;
  // Text input: the unread bytes are buffer[bufferPos, bufferEnd); buffer[0] stands at
  // bufferOffset in the file.
  std::vector<char> buffer;
  std::int64_t bufferOffset = 0;
  std::size_t bufferPos = 0;
  std::size_t bufferEnd = 0;
  bool atEnd = false;  // no more bytes to read, or a Ctrl-Z was reached
  std::size_t limit = Files::kNoLimit;  // the most read of a text file since it was opened
  std::size_t taken = 0;                // bytes read of it so far
  // Random access: one block of whole records read ahead, and the file size seen with it.
  std::vector<char> block;
  std::int64_t blockStart = -1;  // byte offset of the block; -1 before the first read
  std::size_t blockGot = 0;      // bytes the file gave for it; fewer than its size at the end
  std::int64_t fileSize = -1;    // -1 until asked
  std::string record;            // the record RecordView gave last

  ~Channel() {
    if (fd >= 0) ::close(fd);
  }

  // Keeps the unread bytes and reads more after them; false when nothing more came (the end of
  // the file, a Ctrl-Z taken, or a buffer full of one unfinished line).
  bool Refill(const std::string& file) {
    if (atEnd) return false;
    if (buffer.empty()) buffer.resize(kTextBlockSize);
    if (bufferPos > 0) {
      bufferOffset += static_cast<std::int64_t>(bufferPos);
      std::memmove(buffer.data(), buffer.data() + bufferPos, bufferEnd - bufferPos);
      bufferEnd -= bufferPos;
      bufferPos = 0;
    }
    if (bufferEnd == buffer.size()) return false;
    for (;;) {
      const ssize_t got = ::read(fd, buffer.data() + bufferEnd, buffer.size() - bufferEnd);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw ProgramError(ErrorCode::DeviceIoError, file, std::strerror(errno));
      if (got == 0) {
        atEnd = true;
        return false;
      }
      bufferEnd += static_cast<std::size_t>(got);
      taken += static_cast<std::size_t>(got);
      if (limit != Files::kNoLimit && taken > limit) throw ProgramError(ErrorCode::FileTooLarge, file, "more than 16 MiB");
      return true;
    }
  }

  // Nothing from a Ctrl-Z on is part of the file. The buffer may hold one: it is found where a
  // line is taken, not in a pass of its own over every block read.
  void EndAt(std::size_t at) {
    bufferEnd = at;
    atEnd = true;
  }

  bool HasByte(const std::string& file) {
    if (bufferPos >= bufferEnd && !(Refill(file) && bufferPos < bufferEnd)) return false;
    if (buffer[bufferPos] != kCtrlZ) return true;
    EndAt(bufferPos);
    return false;
  }

  std::int64_t Size() {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size <= 0) return 0;
    return info.st_size;
  }

  // Records are read ahead in blocks of about kRecordBlockSize bytes, whole records each.
  std::int64_t BlockSize() const { return recordLength * std::max<std::int64_t>(1, kRecordBlockSize / recordLength); }

  // The record at offset in the block read ahead, or null when the block does not hold all of it
  // (past the end of what the file gave, it is read again, in case the file has grown).
  const char* WholeRecordInBlock(std::int64_t offset) const {
    if (blockStart < 0 || offset < blockStart || offset - blockStart >= BlockSize()) return nullptr;
    const auto at = static_cast<std::size_t>(offset - blockStart);
    return at + static_cast<std::size_t>(recordLength) <= blockGot ? block.data() + at : nullptr;
  }

  // Copies recordLength bytes at offset into out, from the block read ahead when it holds them.
  void ReadRecord(std::int64_t offset, char* out) {
    const auto length = static_cast<std::size_t>(recordLength);
    if (WholeRecordInBlock(offset) == nullptr) LoadBlock(offset - offset % BlockSize(), static_cast<std::size_t>(BlockSize()));
    const auto at = static_cast<std::size_t>(offset - blockStart);
    const std::size_t got = at < blockGot ? std::min(length, blockGot - at) : 0;
    if (got > 0) std::memcpy(out, block.data() + at, got);
    std::memset(out + got, 0, length - got);
  }

  void LoadBlock(std::int64_t start, std::size_t size) {
    block.resize(size);
    blockStart = start;
    blockGot = 0;
    while (blockGot < size) {
      const ssize_t got = ::pread(fd, block.data() + blockGot, size - blockGot, static_cast<off_t>(start) + static_cast<off_t>(blockGot));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        blockStart = -1;
        throw ProgramError(ErrorCode::DeviceIoError, name, std::strerror(errno));
      }
      if (got == 0) break;
      blockGot += static_cast<std::size_t>(got);
    }
    // The size goes with the block, so that counting records costs no call of its own.
    fileSize = Size();
  }
};

namespace {
// "file not found" only where there is no such file; any other reason is told as it is.
[[noreturn]] void ThrowOpenError(int err, const std::string& name) {
  if (err == ENOENT) throw ProgramError(ErrorCode::FileNotFound, name);
  if (err == EACCES || err == EPERM) throw ProgramError(ErrorCode::PermissionDenied, name);
  throw ProgramError(ErrorCode::CannotOpen, name, std::strerror(err));
}

// Opens a data file for reading, or gives -1 with errno set. Without blocking, so that a FIFO
// or a device under a data file's name cannot stop the program in open(); only a regular file
// is taken (a link to /dev/zero would be one endless line). Errors name the file as the program
// names it.
int OpenDataFile(const std::string& path, const std::string& name, int extraFlags = 0) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extraFlags, 0644);
  if (fd < 0) return fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    ThrowOpenError(err, name);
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

void Files::OpenInput(int channel, const std::string& name, std::size_t limit) {
  Close(channel);
  const int fd = OpenDataFile(FindFileName(folder_, name), name);
  if (fd < 0) ThrowOpenError(errno, name);
  auto ch = std::make_unique<Channel>();
  ch->name = name;
  ch->fd = fd;
  ch->limit = limit;
  channels_[channel] = std::move(ch);
}

std::string Files::LineInput(int channel) {
  Channel& ch = Open(channel, "line input");
  if (!ch.HasByte(ch.name)) throw ProgramError(ErrorCode::InputPastEnd, ch.name);
  std::string line;
  for (;;) {
    const char* begin = ch.buffer.data() + ch.bufferPos;
    const auto available = ch.bufferEnd - ch.bufferPos;
    const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
    std::size_t length = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - begin) : available;
    if (const void* ctrlZ = std::memchr(begin, kCtrlZ, length)) {
      length = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - begin);
      ch.EndAt(ch.bufferPos + length);
      lineEnd = nullptr;
    }
    // One byte over the limit is kept, so that a CR right at the limit is still taken off.
    if (line.size() < kMaxLineLength + 1) line.append(begin, std::min(length, kMaxLineLength + 1 - line.size()));
    ch.bufferPos += length;
    if (lineEnd != nullptr) {
      ++ch.bufferPos;
      break;
    }
    if (!ch.HasByte(ch.name)) break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return line;
}

std::string_view Files::BufferedLines(int channel) {
  Channel& ch = Open(channel, "line input");
  if (ch.random) return {};
  for (;;) {
    const char* begin = ch.buffer.data() + ch.bufferPos;
    const auto available = ch.bufferEnd - ch.bufferPos;
    if (const void* last = available > 0 ? ::memrchr(begin, '\n', available) : nullptr) {
      return {begin, static_cast<std::size_t>(static_cast<const char*>(last) - begin) + 1};
    }
    if (!ch.Refill(ch.name)) return {};
  }
}

void Files::SkipBuffered(int channel, std::size_t bytes) {
  Channel& ch = Open(channel, "line input");
  ch.bufferPos += std::min(bytes, ch.bufferEnd - ch.bufferPos);
}

bool Files::Eof(int channel) {
  Channel& ch = Open(channel, "end of file");
  if (ch.random) return true;
  return !ch.HasByte(ch.name);
}

void Files::Rewind(int channel) {
  Channel& ch = Open(channel, "rewind");
  if (ch.random) return;
  if (::lseek(ch.fd, 0, SEEK_SET) < 0) {
    // Not seekable: open it afresh.
    const std::string name = ch.name;
    OpenInput(channel, name, ch.limit);
    return;
  }
  ch.bufferOffset = 0;
  ch.bufferPos = ch.bufferEnd = 0;
  ch.atEnd = false;
  ch.taken = 0;
}

std::int64_t Files::Position(int channel) {
  Channel& ch = Open(channel, "position");
  return ch.random ? 0 : ch.bufferOffset + static_cast<std::int64_t>(ch.bufferPos);
}

void Files::SeekTo(int channel, std::int64_t offset) {
  Channel& ch = Open(channel, "seek");
  if (ch.random) return;
  if (offset >= ch.bufferOffset && offset <= ch.bufferOffset + static_cast<std::int64_t>(ch.bufferEnd)) {
    ch.bufferPos = static_cast<std::size_t>(offset - ch.bufferOffset);
    return;
  }
  if (::lseek(ch.fd, offset, SEEK_SET) < 0) throw ProgramError(ErrorCode::DeviceIoError, ch.name);
  ch.bufferOffset = offset;
  ch.bufferPos = ch.bufferEnd = 0;
  ch.atEnd = false;
}

SharedInput Files::ShareInput(int channel) {
  Channel& ch = Open(channel, "share");
  const int fd = ::fcntl(ch.fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) throw ProgramError(ErrorCode::DeviceIoError, ch.name);
  return SharedInput(fd);
}

SharedInput::SharedInput(int fd) : fd_(fd) {}

SharedInput::SharedInput(SharedInput&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

SharedInput::~SharedInput() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t SharedInput::Size() const {
  struct stat info {};
  return ::fstat(fd_, &info) == 0 && info.st_size > 0 ? info.st_size : 0;
}

std::size_t SharedInput::ReadAt(std::int64_t offset, char* into, std::size_t size) const {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, into + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void Files::OpenRandom(int channel, const std::string& name, int recordLength) {
  Close(channel);
  const std::string path = FindFileName(folder_, name);
  int fd = OpenDataFile(path, name);
  if (fd < 0 && errno == ENOENT) {
    fd = OpenDataFile(path, name, O_CREAT | O_EXCL);
    // A directory that cannot take the new file: the file reads as empty.
  } else if (fd < 0) {
    ThrowOpenError(errno, name);
  }
  auto ch = std::make_unique<Channel>();
  ch->name = name;
  ch->fd = fd;
  ch->random = true;
  ch->recordLength = recordLength;
  channels_[channel] = std::move(ch);
}

std::string Files::GetRecord(int channel, std::int64_t n) { return std::string(RecordView(channel, n)); }

std::string_view Files::RecordView(int channel, std::int64_t n) {
  Channel& ch = Open(channel, "get");
  if (n < 1) throw ProgramError(ErrorCode::BadRecordNumber, ch.name);
  constexpr std::int64_t kMaxRecord = (std::int64_t{1} << 62) / 128;
  if (ch.fd >= 0 && n <= kMaxRecord) {
    // A whole record in the block read ahead is seen where it is.
    if (const char* inBlock = ch.WholeRecordInBlock((n - 1) * ch.recordLength)) {
      return std::string_view(inBlock, static_cast<std::size_t>(ch.recordLength));
    }
    ch.record.resize(static_cast<std::size_t>(ch.recordLength));
    ch.ReadRecord((n - 1) * ch.recordLength, ch.record.data());
  } else {
    ch.record.assign(static_cast<std::size_t>(ch.recordLength), '\0');
  }
  return ch.record;
}

std::int64_t Files::RecordCount(int channel) {
  Channel& ch = Open(channel, "record count");
  if (!ch.random || ch.fd < 0) return 0;
  if (ch.fileSize < 0) ch.fileSize = ch.Size();
  return (ch.fileSize + ch.recordLength - 1) / ch.recordLength;
}

bool Files::IsOpen(int channel) const {
  return channel >= 1 && channel < kChannels && channels_[channel] != nullptr;
}

const std::string& Files::Name(int channel) const {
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
