// Preloaded into quillfen by the fault-injection tests: reads of one file fail with EIO, or the
// file shrinks to half its size, or a signal arrives in the read, once a given number of its bytes
// has been read.
//   QUILLFEN_FAULT_FILE    the file's name as the program opens it (386.SVV)
//   QUILLFEN_FAULT_AFTER   how many of its bytes are read before the fault
//   QUILLFEN_FAULT_KIND    "eio" (the default), "shrink" or "signal"
//   QUILLFEN_FAULT_SIGNAL  for "signal": its number
// With QUILLFEN_FAULT_KIND "no-tmpfile" instead, files without a name cannot be made, as on a
// file system that lacks them.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

int watched = -1;        // the file's descriptor while it is open
long long taken = 0;     // how many of its bytes were read
bool shrunk = false;

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsWatched(const char* path) {
  const char* name = Env("QUILLFEN_FAULT_FILE");
  return *name != '\0' && path != nullptr && std::strcmp(path, name) == 0;
}

// How many of count bytes the read may give; -1 when it must fail.
long long Allowed(std::size_t count) {
  const long long after = std::atoll(Env("QUILLFEN_FAULT_AFTER"));
  const auto wanted = static_cast<long long>(count);
  if (std::strcmp(Env("QUILLFEN_FAULT_KIND"), "shrink") == 0) {
    if (!shrunk && taken + wanted > after) {
      struct stat info {};
      const char* name = Env("QUILLFEN_FAULT_FILE");
      if (::stat(name, &info) == 0 && ::truncate(name, info.st_size / 2) != 0) std::abort();
      shrunk = true;
    }
    return wanted;
  }
  if (taken >= after && std::strcmp(Env("QUILLFEN_FAULT_KIND"), "signal") == 0) {
    ::kill(::getpid(), std::atoi(Env("QUILLFEN_FAULT_SIGNAL")));
    for (;;) ::pause();  // until the signal ends the process
  }
  if (taken >= after) return -1;
  return taken + wanted > after ? after - taken : wanted;
}

// Whether the open asks for a file without a name on a file system that is to lack them.
bool RefusedUnnamed(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE || std::strcmp(Env("QUILLFEN_FAULT_KIND"), "no-tmpfile") != 0) return false;
  errno = EOPNOTSUPP;
  return true;
}

int Opened(int fd, const char* path) {
  if (fd >= 0 && IsWatched(path)) {
    watched = fd;
    taken = 0;
  }
  return fd;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using OpenFunction = int (*)(const char*, int, ...);
using ReadFunction = ssize_t (*)(int, void*, std::size_t);
using PreadFunction = ssize_t (*)(int, void*, std::size_t, off_t);

ssize_t Read(int fd, void* buffer, std::size_t count, off_t offset, bool positioned) {
  static const auto realRead = Next<ReadFunction>("read");
  static const auto realPread = Next<PreadFunction>("pread");
  if (fd == watched && count > 0) {
    const long long allowed = Allowed(count);
    if (allowed < 0) {
      errno = EIO;
      return -1;
    }
    count = static_cast<std::size_t>(allowed);
  }
  const ssize_t got = positioned ? realPread(fd, buffer, count, offset) : realRead(fd, buffer, count);
  if (fd == watched && got > 0) taken += got;
  return got;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static const auto real = Next<OpenFunction>("open");
  va_list args;
  va_start(args, flags);
  const int mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
  va_end(args);
  if (RefusedUnnamed(flags)) return -1;
  return Opened(real(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
  static const auto real = Next<OpenFunction>("open64");
  va_list args;
  va_start(args, flags);
  const int mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
  va_end(args);
  if (RefusedUnnamed(flags)) return -1;
  return Opened(real(path, flags, mode), path);
}

int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  if (fd == watched) watched = -1;
  return real(fd);
}

ssize_t read(int fd, void* buffer, std::size_t count) { return Read(fd, buffer, count, 0, false); }
ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) { return Read(fd, buffer, count, offset, true); }
ssize_t pread64(int fd, void* buffer, std::size_t count, off_t offset) { return Read(fd, buffer, count, offset, true); }

}  // extern "C"
