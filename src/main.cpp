// quillfen: chooses the machine the program runs on (a terminal or a key script) and starts it.
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "command_line/parse_command_line.h"
#include "command_line/usage_error.h"
#include "core/program_state.h"
#include "platform/machine/errors.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/snapshot_file.h"
#include "platform/signals/signal_watch.h"
#include "platform/machine/machine.h"
#include "platform/terminal/terminal_backend.h"
#include "query/scan_workers.h"
#include "query/term_prefilter.h"
#include "shell/printing_row.h"
#include "shell/run_program.h"

namespace {

int Fail(int status, const std::string& message) {
  std::cerr << "quillfen: " << message << '\n';
  return status;
}

// A mistake in the options, with the pointer to --help.
int Usage(const std::string& message) { return qf::ReportUsageError("quillfen", qf::UsageError(message)); }

bool NoColorWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// A key script is read whole before the run; one that never ends (/dev/zero, a pipe that keeps
// writing) must not take the memory with it.
constexpr std::size_t kKeyScriptLimit = 16 * 1024 * 1024;

// The system's words for err, after ": "; nothing when there is no error to tell.
std::string Reason(int err) { return err != 0 ? std::string(": ") + std::strerror(err) : ""; }

// Reads the key script into text; gives why it could not, or "".
std::string ReadScript(const std::string& name, std::string& text) {
  const int fd = name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string problem;
  std::vector<char> block(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = std::strerror(errno);
    if (got <= 0) break;
    if (text.size() + static_cast<std::size_t>(got) > kKeyScriptLimit) {
      problem = "larger than 16 MiB, the most a key script may hold";
      break;
    }
    text.append(block.data(), static_cast<std::size_t>(got));
  }
  if (fd != STDIN_FILENO) ::close(fd);
  return problem;
}

// The sample data directory beside this program, installed or in the build tree, as a real
// path; empty when there is none.
std::string SampleFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  for (const char* relative : {QUILLFEN_INSTALLED_SAMPLE, QUILLFEN_BUILT_SAMPLE}) {
    const auto folder = std::filesystem::weakly_canonical(program.parent_path() / relative, error);
    if (!error && std::filesystem::is_directory(folder, error)) return folder.string();
  }
  return {};
}

// The folder as an absolute path, for messages.
std::string FolderShown(const std::string& folder) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "." : folder, error).lexically_normal();
  if (error) return folder;
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
  return path.string();
}

// Whether the error is one of a data file's, opened or read.
bool AboutDataFile(qf::ErrorCode code) {
  using qf::ErrorCode;
  for (const ErrorCode dataFileError : {ErrorCode::FileNotFound, ErrorCode::BadFileName, ErrorCode::NotRegularFile,
                                        ErrorCode::PermissionDenied, ErrorCode::CannotOpen, ErrorCode::DeviceIoError,
                                        ErrorCode::InputPastEnd, ErrorCode::BadRecordNumber,
                                        ErrorCode::FileTooLarge}) {
    if (code == dataFileError) return true;
  }
  return false;
}

// The line that ends a run after a fatal error: where a data file was looked for, the system's
// reason, and what to do.
std::string FailureText(const qf::ProgramError& error, const std::string& dataFolder) {
  using qf::ErrorCode;
  const ErrorCode code = error.code();
  if (!AboutDataFile(code)) return error.what();
  std::string where = std::string(error.what()) + " in " + FolderShown(dataFolder);
  if (!error.reason().empty()) where += ": " + error.reason();
  if (code == ErrorCode::BadFileName) return where + ": the names differ only in case; keep one of them";
  if (code != ErrorCode::FileNotFound) return where;
  const std::string sample = SampleFolder();
  if (sample.empty() || FolderShown(dataFolder) == sample) {
    return where + " (make a data directory with quillfen-data build)";
  }
  return where + " (make a data directory with quillfen-data build, or try the sample: quillfen --data " + sample + ")";
}

// Runs the program to its end on the files of dataFolder and gives the exit status.
// In the terminal, what the reports came to is told after the run.
int Run(qf::Backend& backend, const std::string& printer, const std::string& dataFolder, bool interactive) {
  qf::Machine machine(backend, printer);
  machine.files.SetFolder(dataFolder);
  qf::Program program(machine);
  const qf::RunOutcome outcome = qf::RunProgram(program);
  if (const std::string printed = qf::RunReportsText(machine.printer); interactive && !printed.empty()) {
    std::cerr << "quillfen: " << printed << '\n';
  }
  // Why the printer was not ready, for a user who gave up at the message.
  for (const std::string& reason : machine.printer.Failures()) std::cerr << "quillfen: printer " << reason << '\n';
  if (outcome.error) {
    std::cerr << "quillfen: " << FailureText(*outcome.error, dataFolder) << '\n';
  } else if (!outcome.failure.empty()) {
    std::cerr << "quillfen: " << outcome.failure << '\n';
  }
  return outcome.status;
}

// What the command line asks for.
struct Options {
  std::string data;  // "" is the current directory
  std::string keys;
  std::string screenOut;
  std::string printer = qf::Printer::kDefaultDestination;
  bool mono = false;
  bool noMouse = false;
  bool quiet = false;
  bool headless = false;
  bool snapshotsWanted = false;
};

constexpr const char* kHelp =
    "Usage: quillfen [OPTION]...\n"
    "A keyboard-driven price database for buyers of personal computers: full screen\n"
    "in this terminal, on the data files of a data directory.\n"
    "\n"
    "  -C, --data DIR         read the data files from DIR (default: $QUILLFEN_DATA,\n"
    "                           else the current directory)\n"
    "      --printer DEST     where printed reports go: lp or lp:QUEUE (a print\n"
    "                           queue, as text), lp-raw or lp-raw:QUEUE (the\n"
    "                           printer's own bytes), text:PATH, pdf:PATH, csv:PATH\n"
    "                           (a spreadsheet), or a file for the printer's bytes\n"
    "                           (default: $QUILLFEN_PRINTER, else ./LPT1.PRN)\n"
    "      --mono             take the display to be monochrome\n"
    "      --no-mouse         do not ask the terminal for mouse reports (its own\n"
    "                           selection then works)\n"
    "  -q, --quiet            no terminal bells (snapshots still record the sounds)\n"
    "      --keys FILE        headless: take the keys from the key script FILE\n"
    "                           (- for standard input); no terminal is used\n"
    "      --screen-out FILE  headless: write screen snapshots as JSON Lines to FILE\n"
    "                           (- for standard output)\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "Keys: F1 help, F2 main menu, F3 search, F4 printing on or off, F5 order\n"
    "information, F10 leave. Where the terminal keeps the function keys, Alt+1 ...\n"
    "Alt+9 and Alt+0 act as F1 ... F10. Ctrl-C ends the program at once, Ctrl-Z\n"
    "suspends it (fg brings it back), Ctrl-L draws the screen again. A click on a\n"
    "function key's label on the top line acts as that key; the mouse wheel scrolls\n"
    "the help window. At 80 x 24 one row of the 25 is left out (a blank one, else\n"
    "the key line). Fields take code page 437's letters (é, ü); a paste is typed\n"
    "into the field, line ends as blanks, never as Enter; what passes its end goes.\n"
    "\n"
    "Environment: QUILLFEN_DATA, QUILLFEN_PRINTER, NO_COLOR (set and not empty: as\n"
    "--mono), CUPS_SERVER, LC_PAPER and PAPERSIZE (the paper of pdf:),\n"
    "SOURCE_DATE_EPOCH (the day on pdf: pages), TMPDIR, TERM, LC_CTYPE,\n"
    "QUILLFEN_THREADS (the search's threads), QUILLFEN_SCAN_PATH (its vector path).\n"
    "\n"
    "Exit status: 0 after F10 or a used-up key script, 1 after a fatal error, 2 for a\n"
    "usage error, 128+n when signal n ended the run.\n"
    "\n"
    "Key scripts, snapshots, printer destinations and the rest: man quillfen\n";

// The value of an environment variable; empty when it is not set.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Reads the command line into options; gives an exit status when the run ends here (help,
// version, a usage error).
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
  CLI::App app;
  app.set_version_flag("--version", std::string("quillfen ") + QUILLFEN_VERSION);
  const CLI::Option* dataOption = app.add_option("-C,--data", options.data);
  // Given with an empty FILE, an option still asks for its file: headless, and snapshots.
  const CLI::Option* keysOption = app.add_option("--keys", options.keys);
  const CLI::Option* screenOutOption = app.add_option("--screen-out", options.screenOut);
  const CLI::Option* printerOption = app.add_option("--printer", options.printer);
  app.add_flag("--mono", options.mono);
  app.add_flag("--no-mouse", options.noMouse);
  app.add_flag("-q,--quiet", options.quiet);
  try {
    qf::ParseCommandLine(app, argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << kHelp;
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << "quillfen " << QUILLFEN_VERSION << '\n';
    return 0;
  } catch (const qf::UsageError& error) {
    return qf::ReportUsageError("quillfen", error);
  }
  options.headless = keysOption->count() > 0;
  options.snapshotsWanted = screenOutOption->count() > 0;
  if (options.snapshotsWanted && !options.headless) return Usage("--screen-out needs --keys");
  // The command line wins over the environment.
  const char* printerFrom = "--printer";
  if (printerOption->count() == 0 && !Environment("QUILLFEN_PRINTER").empty()) {
    options.printer = Environment("QUILLFEN_PRINTER");
    printerFrom = "QUILLFEN_PRINTER";
  }
  if (qf::IsUnknownDestinationKind(options.printer)) {
    return Usage("invalid argument '" + options.printer + "' for '" + printerFrom + "'\nValid destinations: " +
                 qf::kDestinationKinds + "; for a file of that name write ./" + options.printer);
  }
  if (const std::string problem = qf::PrinterDestinationProblem(options.printer); !problem.empty()) {
    return Usage(problem);
  }
  const char* dataFrom = "--data";
  if (dataOption->count() == 0) {
    options.data = Environment("QUILLFEN_DATA");
    dataFrom = "QUILLFEN_DATA";
  } else if (options.data.empty()) {
    return Usage("--data needs a folder");
  }
  std::error_code error;
  if (!options.data.empty() && !std::filesystem::is_directory(options.data, error)) {
    return Fail(qf::kUsageStatus, std::string("no such folder: ") + options.data + " (" + dataFrom + ")");
  }
  if (const std::string problem = qf::ScanPathProblem(); !problem.empty()) return Usage(problem);
  if (const std::string problem = qf::ScanThreadsProblem(); !problem.empty()) return Usage(problem);
  options.mono = options.mono || NoColorWanted();
  return std::nullopt;
}

// Where the snapshots go: standard output, the snapshot file, or nowhere.
std::ostream* SnapshotStream(const Options& options, qf::SnapshotFile& snapshotFile) {
  if (options.screenOut == "-") return &std::cout;
  return options.snapshotsWanted ? &snapshotFile.stream() : nullptr;
}

// Makes the back end the options ask for (opening the snapshot file of a headless run); gives an
// exit status when that is a usage error.
std::optional<int> MakeBackend(const Options& options, qf::SnapshotFile& snapshotFile,
                               std::unique_ptr<qf::Backend>& backend) {
  if (!options.headless) {
    try {
      backend = qf::MakeTerminalBackend(qf::TerminalOptions{options.mono, !options.noMouse, options.quiet});
    } catch (const qf::TerminalStartError& error) {
      return Fail(error.systemFault() ? 1 : qf::kUsageStatus, error.what());
    }
    return std::nullopt;
  }
  std::string script;
  if (const std::string problem = ReadScript(options.keys, script); !problem.empty()) {
    return Fail(qf::kUsageStatus, "cannot read key script: " + options.keys + ": " + problem);
  }
  qf::HeadlessOptions headless;
  headless.scriptText = std::move(script);
  headless.colour = !options.mono;
  if (options.snapshotsWanted && options.screenOut != "-") {
    if (!snapshotFile.Open(options.screenOut)) {
      return Fail(qf::kUsageStatus, "cannot write snapshots to: " + options.screenOut + Reason(snapshotFile.error()));
    }
  }
  headless.snapshots = SnapshotStream(options, snapshotFile);
  try {
    backend = qf::MakeHeadlessBackend(headless);
  } catch (const qf::KeyScriptError& error) {
    return Fail(qf::kUsageStatus, options.keys + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) +
                                 ": " + error.what());
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // A printer destination that goes away (a FIFO whose reader closed, a file over its size limit)
  // is a printer that is not ready, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  if (const auto status = ParseOptions(argc, argv, options)) return *status;
  std::unique_ptr<qf::Backend> backend;
  qf::SnapshotFile snapshotFile;
  if (const auto status = MakeBackend(options, snapshotFile, backend)) return *status;
  // A signal that ends a key script's run still lets the printer write what it holds.
  if (options.headless) qf::signal_watch::InstallWithoutTerminal();
  int status = Run(*backend, options.printer, options.data, !options.headless);
  backend.reset();
  std::ostream* snapshots = SnapshotStream(options, snapshotFile);
  if (snapshots != nullptr && !snapshots->flush()) {
    // Snapshots that did not reach their file are a failed run, not a quiet success.
    std::cerr << "quillfen: cannot write snapshots to: " << options.screenOut
              << Reason(snapshotFile.error()) << '\n';
    if (status == 0) status = 1;
  }
  if (status > 128 && status < 128 + 65) {
    // Ended by a signal: end the same way, now that the terminal is back.
    std::signal(status - 128, SIG_DFL);
    std::raise(status - 128);
  }
  return status;
}
