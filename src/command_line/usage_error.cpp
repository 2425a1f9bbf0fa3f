/*
 * Builds the text of command-line mistakes and prints it; the error carries its subcommand from
 * where it is made to the line that suggests --help.
 */
#include "command_line/usage_error.h"

#include <iostream>

namespace qf {

UsageError InvalidArgument(std::string_view value, std::string_view option,
                           std::initializer_list<std::string_view> valid, std::string command) {
  std::string message = "invalid argument '" + std::string(value) + "' for '" + std::string(option) + "'";
  message += "\nValid arguments are:";
  for (const std::string_view one : valid) message += "\n  - '" + std::string(one) + "'";
  return UsageError(message, std::move(command));
}

int ReportUsageError(std::string_view program, const UsageError& error) {
  std::string help(program);
  // An error made with command "scan" under "quillfen" points to 'quillfen scan --help'.
  if (!error.command().empty()) help += " " + error.command();
  std::cerr << program << ": " << error.what() << "\nTry '" << help << " --help' for more information.\n";
  return kUsageStatus;
}

}  // namespace qf
