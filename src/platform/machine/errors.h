// Errors the machine raises, as the old runtime numbered them. Three places in the program trap
// them; every other one ends the program with its message.
#pragma once
#include <stdexcept>
#include <string>

namespace qf {

enum class ErrorCode {
  BadFileNumber = 52,
  FileNotFound = 53,
  DeviceIoError = 57,
  InputPastEnd = 62,
  BadRecordNumber = 63,
  BadFileName = 64,
  PermissionDenied = 70,
  // The old runtime's "path/file access error": a name that leads to a device, a FIFO or a folder.
  NotRegularFile = 75,
  // A file that is there but cannot be opened for another reason (too many open files, a loop
  // of symbolic links, ...): the error's reason says which.
  CannotOpen = 76,
  // A text file read beyond the most the program reads of it.
  FileTooLarge = 77,
};

// "file not found", "input past end", ...
const char* ErrorName(ErrorCode code);

class ProgramError : public std::runtime_error {
 public:
  // reason: the system's words for what went wrong ("Too many open files"), where the error's
  // own name does not say it; not part of what().
  ProgramError(ErrorCode code, std::string file, std::string reason = {});
  ErrorCode code() const { return code_; }
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  ErrorCode code_;
  std::string file_;
  std::string reason_;
};

// Ends the run with an exit status: the headless script used up (0) or a signal (128 + n).
struct RunEnded {
  int status;
};

}  // namespace qf
