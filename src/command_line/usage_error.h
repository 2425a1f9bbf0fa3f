// A mistake on the command line, told the way GNU programs tell it:
//   quillfen: unrecognized option '--frob'
//   Try 'quillfen --help' for more information.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qf {

// The exit status of a usage error.
constexpr int kUsageStatus = 2;

class UsageError : public std::runtime_error {
 public:
  // message is what follows "PROGRAM: ", its first line naming the mistake; command is the
  // subcommand whose --help to try, empty for the program's own.
  explicit UsageError(const std::string& message, std::string command = {})
      : std::runtime_error(message), command_(std::move(command)) {}
  const std::string& command() const { return command_; }

 private:
  std::string command_;
};

// "invalid argument 'VALUE' for 'OPTION'", then the values it takes.
UsageError InvalidArgument(std::string_view value, std::string_view option,
                           std::initializer_list<std::string_view> valid, std::string command = {});

// Writes the error on standard error, followed by the line that points to --help, and gives
// kUsageStatus.
int ReportUsageError(std::string_view program, const UsageError& error);

}  // namespace qf
