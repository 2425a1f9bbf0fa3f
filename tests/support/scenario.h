// The whole program run in-process on the headless back end, over a fixture directory made for
// the case, with helpers to read the snapshots it leaves.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/console.h"
#include "platform/headless/snapshot.h"

namespace qf {
struct Program;
}  // namespace qf

namespace qf::test {

// File name (relative to the run's directory) to its bytes.
using FixtureFiles = std::map<std::string, std::string>;

struct ScenarioOptions {
  bool mono = false;  // the colour probe fails
  // Where "lpt1:" leads; by default the file LPT1.PRN of the run's directory. A relative path is
  // taken in the run's directory.
  std::optional<std::string> printer;
  // A directory whose files are copied in before the fixture files (which win on a clash).
  std::optional<std::string> baseDirectory;
  // Runs on the fresh program state just before start-up (to set up a state keys cannot reach).
  std::function<void(Program&)> beforeStart;
  // Sees every snapshot as it is taken, while the program is where it took it.
  std::function<void(const Snapshot&)> onSnapshot;
  // Runs in the run's directory once the program has ended, before the directory is removed.
  std::function<void(const std::filesystem::path&)> afterRun;
};

struct ScenarioResult {
  int status = 0;     // as quillfen would exit: 0, 1 for a fatal error, 2 for a bad script
  std::string error;  // the line quillfen would write on standard error ("quillfen: ..."), or empty
  std::vector<Snapshot> snapshots;  // every <DUMP>, then the last snapshot
  std::string snapshotJson;         // the same as JSON Lines
  std::string printed;              // the bytes the printer's file holds after the run (a path, text: or pdf:)

  // The last snapshot (the screen as the program left it).
  const Snapshot& Final() const;
};

// Runs the program with the key script in a fresh temporary directory holding files; the
// working directory is that directory during the run, and the directory is removed after it.
ScenarioResult RunScenario(const FixtureFiles& files, std::string_view keys, const ScenarioOptions& options = {});

// Rectangles are 1-based and inclusive, as the screens give them.
struct Rect {
  int top, left, bottom, right;
};
inline constexpr Rect kWholeScreen{1, 1, kScreenRows, kScreenCols};

// Row row as code page bytes (80 of them), or count cells from col.
std::string Text(const Snapshot& s, int row);
std::string Text(const Snapshot& s, int row, int col, int count);
// The same as UTF-8 glyphs.
std::string TextUtf8(const Snapshot& s, int row);
std::string TextUtf8(const Snapshot& s, int row, int col, int count);
// Every row of the rectangle as UTF-8, each row followed by a line feed.
std::string RectUtf8(const Snapshot& s, Rect r);

const Cell& CellAt(const Snapshot& s, int row, int col);
std::uint8_t Attr(const Snapshot& s, int row, int col);
// The cells of the rectangle, row by row.
std::vector<Cell> Cells(const Snapshot& s, Rect r);

// Whether two snapshots hold the same cells (characters and colours) in the rectangle; the
// failure names the first cell that differs.
::testing::AssertionResult SameCells(const Snapshot& a, const Snapshot& b, Rect r = kWholeScreen);

}  // namespace qf::test
