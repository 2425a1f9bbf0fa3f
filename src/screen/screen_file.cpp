/*
 * Copies a text file line by line onto a cleared screen, then puts the cursor back at its old
 * place. A count of the free cells cuts the text that would run past the last row it may use.
 */
#include "screen/screen_file.h"

#include <string_view>

#include "core/data_directory.h"

namespace qf {

void ShowScreenFile(Program& p, const std::string& name) {
  StackCharge charge(p.stack, 100);
  Console& con = p.m.console;
  con.ShowCursor(false);
  const int row = con.Row();
  const int col = con.Col();
  con.SetColour(7, 0);
  con.Clear();
  con.SetColour(p.colours[NormalFore], p.colours[NormalBack]);
  con.Clear();
  Files& files = p.m.files;
  files.Close(kScreenChannel);
  files.OpenInput(kScreenChannel, name, Files::kTextFileLimit);
  // Text stops at the end of row 24, so row 25 stays free and the screen never scrolls.
  std::size_t cellsLeft = kScreenFileLines * kScreenCols;
  for (int line = 1; line <= kScreenFileLines && !files.Eof(kScreenChannel); ++line) {
    const std::string text = files.LineInput(kScreenChannel);
    const std::string_view shown = std::string_view(text).substr(0, cellsLeft);
    con.Print(shown);
    cellsLeft -= shown.size();
    if (con.Row() < kScreenFileLines) {
      con.LineEnd();
      // Counted afresh from the cursor's row, since a line end leaves cells unused: on row 3, rows
      // 3 to 24 give 22 rows of cells.
      cellsLeft = static_cast<std::size_t>((kScreenFileLines - con.Row() + 1) * kScreenCols);
    }
  }
  files.Close(kScreenChannel);
  con.Locate(row, col);
  con.ShowCursor(true);
}

}  // namespace qf
