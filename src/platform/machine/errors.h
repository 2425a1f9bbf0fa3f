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
};

// "file not found", "input past end", ...
const char* ErrorName(ErrorCode code);

class ProgramError : public std::runtime_error {
 public:
  ProgramError(ErrorCode code, std::string file);
  ErrorCode code() const { return code_; }
  const std::string& file() const { return file_; }

 private:
  ErrorCode code_;
  std::string file_;
};

// Ends the run with an exit status: the headless script used up (0) or a signal (128 + n).
struct RunEnded {
  int status;
};

}  // namespace qf
