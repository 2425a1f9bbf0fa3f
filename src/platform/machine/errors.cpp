/*
 * Gives error codes their wording and builds the message of a ProgramError. The reason is stored
 * separately and does not appear in the message.
 */
#include "platform/machine/errors.h"

namespace qf {

const char* ErrorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::BadFileNumber: return "bad file number";
    case ErrorCode::FileNotFound: return "file not found";
    case ErrorCode::DeviceIoError: return "device I/O error";
    case ErrorCode::InputPastEnd: return "input past end";
    case ErrorCode::BadRecordNumber: return "bad record number";
    case ErrorCode::BadFileName: return "bad file name";
    case ErrorCode::PermissionDenied: return "permission denied";
    case ErrorCode::NotRegularFile: return "not a regular file";
    case ErrorCode::CannotOpen: return "cannot open";
    case ErrorCode::FileTooLarge: return "file too large";
  }
  return "error";
}

namespace {
std::string Describe(ErrorCode code, const std::string& file) {
  std::string text = ErrorName(code);
  // FileNotFound with "A.TXT" gives "file not found: A.TXT"; without a name the colon is left out
  // too.
  if (!file.empty()) text += ": " + file;
  return text;
}
}  // namespace

// The base class is initialised before the members, so Describe reads file before it is moved into
// file_.
ProgramError::ProgramError(ErrorCode code, std::string file, std::string reason)
    : std::runtime_error(Describe(code, file)), code_(code), file_(std::move(file)), reason_(std::move(reason)) {}

}  // namespace qf
