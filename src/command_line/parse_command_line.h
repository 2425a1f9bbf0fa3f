// The command line read with CLI11, its mistakes told in the GNU form of usage_error.h.
#pragma once

#include <CLI/App.hpp>

namespace qf {

// Parses argv with app. --help and --version still end the parse with CLI::CallForHelp and
// CLI::CallForVersion; any other mistake throws UsageError, naming the subcommand it was in.
void ParseCommandLine(CLI::App& app, int argc, const char* const* argv);

}  // namespace qf
