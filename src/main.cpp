// quillfen: chooses the machine the program runs on (a terminal or a key script) and starts it.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "core/jumps.h"
#include "core/program_state.h"
#include "platform/ending_signal.h"
#include "platform/errors.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_backend.h"
#include "shell/start_program.h"

namespace {

constexpr int kUsageError = 2;

int Fail(int status, const std::string& message) {
  std::cerr << "quillfen: " << message << '\n';
  return status;
}

bool NoColorWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

bool ReadScript(const std::string& name, std::string& text) {
  // A read that fails (a folder, say) throws from inside the stream buffer.
  try {
    if (name == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
      return !std::cin.bad() && std::ferror(stdin) == 0;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  } catch (const std::exception&) {
    return false;
  }
}

// Runs the program to its end and gives the exit status.
int Run(qf::Backend& backend, const std::string& printer) {
  qf::Machine machine(backend, printer);
  qf::Program program(machine);
  int status = 0;
  std::string failure;
  try {
    qf::StartProgram(program);
  } catch (const qf::ExitToSystem&) {
    status = 0;
  } catch (const qf::RunEnded& ended) {
    status = ended.status;
  } catch (const qf::ProgramError& error) {
    status = 1;
    failure = error.what();
  } catch (const std::exception& error) {
    status = 1;
    failure = std::string("internal error: ") + error.what();
  }
  // A call that an ending signal cut short may have failed on its way out: the signal ended it.
  if (const int signal = qf::PendingEndingSignal()) {
    status = 128 + signal;
    failure.clear();
  }
  machine.files.CloseAll();
  machine.printer.Close();
  backend.Shutdown(machine);
  // Why the printer was not ready, for a user who gave up at the message.
  for (const std::string& reason : machine.printer.Failures()) std::cerr << "quillfen: printer " << reason << '\n';
  if (!failure.empty()) std::cerr << "quillfen: " << failure << '\n';
  return status;
}

// What the command line asks for.
struct Options {
  std::string keys;
  std::string screenOut;
  std::string printer = qf::Printer::kDefaultDestination;
  bool mono = false;
  bool noMouse = false;
  bool headless = false;
  bool snapshotsWanted = false;
};

// Reads the command line into options; gives an exit status when the run ends here (help,
// version, a usage error).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  CLI::App app{
      "Quillfen: a keyboard-driven price database for buyers of personal computers.\n"
      "Runs on the data files of the current directory."};
  app.set_version_flag("--version", std::string("quillfen ") + QUILLFEN_VERSION);
  // Given with an empty FILE, an option still asks for its file: headless, and snapshots.
  const CLI::Option* keysOption =
      app.add_option("--keys", options.keys, "Headless: take keys from the key script FILE (- for standard input)")
          ->type_name("FILE");
  const CLI::Option* screenOutOption =
      app.add_option("--screen-out", options.screenOut,
                     "Headless: write screen snapshots as JSON Lines to FILE (- for standard output)")
          ->type_name("FILE");
  app.add_option("--printer", options.printer,
                 "Where the printer leads: lp or lp:QUEUE (a print queue, as text), lp-raw or lp-raw:QUEUE (the\n"
                 "printer's own bytes), text:PATH (UTF-8 text), pdf:PATH (a PDF of each report), or a file path\n"
                 "(the printer's bytes appended; default LPT1.PRN)")
      ->type_name("DEST");
  app.add_flag("--mono", options.mono, "Take the display to be monochrome (as does NO_COLOR set and not empty)");
  app.add_flag("--no-mouse", options.noMouse,
               "Do not ask the terminal for mouse reports (its own selection then works); otherwise a click on a\n"
               "function key's label acts as the key and the wheel scrolls the help window");
  app.footer(
      "In the terminal, Ctrl-C ends the program, Ctrl-Z suspends it (fg brings it back) and Ctrl-L draws\n"
      "the screen again.\n"
      "Exit status: 0 after F10 or a used-up key script, 1 after a fatal error, 2 for a usage error,\n"
      "128+n when signal n ended the run. See the README for the key-script format.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << "quillfen " << QUILLFEN_VERSION << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    return Fail(kUsageError, std::string(error.what()) + " (see --help)");
  }
  options.headless = keysOption->count() > 0;
  options.snapshotsWanted = screenOutOption->count() > 0;
  if (options.snapshotsWanted && !options.headless) return Fail(kUsageError, "--screen-out needs --keys");
  if (const std::string problem = qf::PrinterDestinationProblem(options.printer); !problem.empty()) {
    return Fail(kUsageError, problem);
  }
  options.mono = options.mono || NoColorWanted();
  return std::nullopt;
}

// Where the snapshots go: standard output, the snapshot file, or nowhere.
std::ostream* SnapshotStream(const Options& options, std::ofstream& snapshotFile) {
  if (options.screenOut == "-") return &std::cout;
  return options.snapshotsWanted ? &snapshotFile : nullptr;
}

// Makes the back end the options ask for (opening the snapshot file of a headless run); gives an
// exit status when that is a usage error.
std::optional<int> MakeBackend(const Options& options, std::ofstream& snapshotFile,
                               std::unique_ptr<qf::Backend>& backend) {
  if (!options.headless) {
    try {
      backend = qf::MakeTerminalBackend(qf::TerminalOptions{options.mono, !options.noMouse});
    } catch (const qf::TerminalStartError& error) {
      return Fail(kUsageError, error.what());
    }
    return std::nullopt;
  }
  std::string script;
  if (!ReadScript(options.keys, script)) return Fail(kUsageError, "cannot read key script: " + options.keys);
  qf::HeadlessOptions headless;
  headless.scriptText = std::move(script);
  headless.colour = !options.mono;
  if (options.snapshotsWanted && options.screenOut != "-") {
    snapshotFile.open(options.screenOut, std::ios::binary | std::ios::trunc);
    if (!snapshotFile) return Fail(kUsageError, "cannot write snapshots to: " + options.screenOut);
  }
  headless.snapshots = SnapshotStream(options, snapshotFile);
  try {
    backend = qf::MakeHeadlessBackend(headless);
  } catch (const qf::KeyScriptError& error) {
    return Fail(kUsageError, options.keys + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) +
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
  std::ofstream snapshotFile;
  if (const auto status = MakeBackend(options, snapshotFile, backend)) return *status;
  int status = Run(*backend, options.printer);
  backend.reset();
  std::ostream* snapshots = SnapshotStream(options, snapshotFile);
  if (snapshots != nullptr && !snapshots->flush()) {
    // Snapshots that did not reach their file are a failed run, not a quiet success.
    std::cerr << "quillfen: cannot write snapshots to: " << options.screenOut << '\n';
    if (status == 0) status = 1;
  }
  if (status > 128 && status < 128 + 65) {
    // Ended by a signal: end the same way, now that the terminal is back.
    std::signal(status - 128, SIG_DFL);
    std::raise(status - 128);
  }
  return status;
}
