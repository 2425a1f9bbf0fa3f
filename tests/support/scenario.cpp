/*
 * Runs the whole program once against the headless back end, in a temporary working directory, and
 * gathers what it leaves: status, error line, snapshots and printed file. RunScenario fills the
 * directory, builds the back end from the key script, runs the program and reads the printed file
 * before the directory goes. The functions after it read snapshots, and their cell access goes
 * through At, which checks the range. The working directory belongs to the process, so two
 * scenarios cannot run at once in one process.
 */
#include "support/scenario.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/program_state.h"
#include "platform/text/cp437.h"
#include "platform/machine/errors.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine/machine.h"
#include "shell/run_program.h"
#include "support/temp_folder.h"

namespace qf::test {

namespace fs = std::filesystem;

namespace {

// A fresh directory that is the working directory while it lives, removed afterwards.
class RunDirectory {
 public:
  RunDirectory() : previous_(fs::current_path()), folder_("quillfen-scenario") { fs::current_path(folder_.path()); }
  ~RunDirectory() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the test process.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  const fs::path& Path() const { return folder_.path(); }
  void Write(const std::string& name, const std::string& bytes) const { folder_.Write(name, bytes); }

 private:
  fs::path previous_;
  TempFolder folder_;  // after previous_, so it is removed once the old directory is back
};

// The file a destination writes, or nothing for a print queue.
std::optional<std::string> PrintedFile(const std::string& destination) {
  // A queue is "lp" or "lp-raw", alone or followed by a colon. "lp.txt" is neither, so it counts
  // as a file.
  for (const char* queue : {"lp", "lp-raw"}) {
    if (destination == queue || destination.starts_with(std::string(queue) + ":")) return std::nullopt;
  }
  for (const char* file : {"text:", "pdf:", "csv:"}) {
    if (destination.starts_with(file)) return destination.substr(std::string_view(file).size());
  }
  return destination;
}

// The run as quillfen makes it: the program to its end, then channels, printer and back end
// closed, the error line last.
void RunOn(Backend& backend, const std::string& printer, const ScenarioOptions& options,
           ScenarioResult& result) {
  Machine machine(backend, printer);
  Program program(machine);
  // The hook gets the program fully built but not yet started, so a test can change its state
  // first.
  if (options.beforeStart) options.beforeStart(program);
  const RunOutcome outcome = qf::RunProgram(program);
  result.status = outcome.status;
  if (!outcome.failure.empty()) result.error = "quillfen: " + outcome.failure;
}

}  // namespace

const Snapshot& ScenarioResult::Final() const {
  if (snapshots.empty()) throw std::logic_error("the run left no snapshot");
  return snapshots.back();
}

ScenarioResult RunScenario(const FixtureFiles& files, std::string_view keys, const ScenarioOptions& options) {
  ScenarioResult result;
  RunDirectory directory;
  if (options.baseDirectory) {
    // Without an overwrite option, copy throws on a file that already exists, so this comes before
    // the fixture files are written.
    fs::copy(*options.baseDirectory, directory.Path(), fs::copy_options::recursive);
  }
  for (const auto& [name, bytes] : files) directory.Write(name, bytes);

  const std::string printer = options.printer.value_or(Printer::kDefaultDestination);
  // Declared before the back end, which holds a pointer to it, so the stream outlives it on every
  // way out.
  std::ostringstream json;
  HeadlessOptions headless;
  headless.scriptText = std::string(keys);
  headless.snapshots = &json;
  headless.colour = !options.mono;
  // Each snapshot is stored before the test's own callback sees it. Both captures are by reference
  // and stay valid because the back end is gone before this function returns.
  headless.onSnapshot = [&result, &options](const Snapshot& s) {
    result.snapshots.push_back(s);
    if (options.onSnapshot) options.onSnapshot(s);
  };
  std::unique_ptr<Backend> backend;
  try {
    backend = MakeHeadlessBackend(headless);
  } catch (const KeyScriptError& error) {
    // A faulty key script ends here with status 2 and its position, as in "quillfen: -:1:5: ...".
    // The program never starts, and afterRun is not called.
    result.status = 2;
    result.error = "quillfen: -:" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.what();
    return result;
  }
  RunOn(*backend, printer, options, result);
  // Closed before json is read, so that anything written to the stream on closing is included.
  backend.reset();
  if (options.afterRun) options.afterRun(directory.Path());
  result.snapshotJson = json.str();
  if (const auto file = PrintedFile(printer)) {
    // A relative destination is looked up in the run's directory. If no regular file is there,
    // result.printed is left untouched.
    const fs::path printed = fs::path(*file).is_absolute() ? fs::path(*file) : directory.Path() / *file;
    std::error_code ec;
    if (fs::is_regular_file(printed, ec)) result.printed = ReadWholeFile(printed);
  }
  return result;
}

namespace {
// Rows and columns count from 1 and the cells lie row by row: with 80 columns, row 2, column 1 is
// cell 80.
const Cell& At(const Snapshot& s, int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols)
    throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " + std::to_string(col));
  return s.cells[static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1))];
}
}  // namespace

const Cell& CellAt(const Snapshot& s, int row, int col) { return At(s, row, col); }

std::uint8_t Attr(const Snapshot& s, int row, int col) { return At(s, row, col).attr; }

// Takes one code page byte from each cell. A count that runs past the right edge throws in At; the
// text does not wrap to the next row.
std::string Text(const Snapshot& s, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c) out += static_cast<char>(At(s, row, c).ch);
  return out;
}

std::string Text(const Snapshot& s, int row) { return Text(s, row, 1, kScreenCols); }

std::string TextUtf8(const Snapshot& s, int row, int col, int count) { return cp437::ToUtf8(Text(s, row, col, count)); }

std::string TextUtf8(const Snapshot& s, int row) { return cp437::ToUtf8(Text(s, row)); }

// Both edges of the rectangle are included: left 10 and right 70 give 61 characters a row, each
// row ending in a line feed.
std::string RectUtf8(const Snapshot& s, Rect r) {
  std::string out;
  for (int row = r.top; row <= r.bottom; ++row) out += TextUtf8(s, row, r.left, r.right - r.left + 1) + "\n";
  return out;
}

std::vector<Cell> Cells(const Snapshot& s, Rect r) {
  std::vector<Cell> out;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) out.push_back(At(s, row, col));
  return out;
}

::testing::AssertionResult SameCells(const Snapshot& a, const Snapshot& b, Rect r) {
  // Stops at the first differing cell, row by row, so a failure names only that one.
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      const Cell& x = At(a, row, col);
      const Cell& y = At(b, row, col);
      if (x == y) continue;
      std::ostringstream why;
      // std::hex stays set for the second colour too, while row and column are already written in
      // decimal. int{} makes the colour print as a number, not a character.
      why << "cells differ at row " << row << ", column " << col << ": '" << cp437::ToUtf8(std::string(1, static_cast<char>(x.ch)))
          << "' colour " << std::hex << int{x.attr} << " against '" << cp437::ToUtf8(std::string(1, static_cast<char>(y.ch)))
          << "' colour " << int{y.attr};
      return ::testing::AssertionFailure() << why.str();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qf::test
