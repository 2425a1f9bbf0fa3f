#include "screen/screen_file.h"

#include <string_view>

namespace qf {

namespace {
constexpr int kTextRows = 24;  // row 25 is the caller's prompt
}  // namespace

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
  files.OpenInput(kScreenChannel, name);
  // Text stops at the end of row 24, so row 25 stays free and the screen never scrolls.
  std::size_t cellsLeft = kTextRows * kScreenCols;
  for (int line = 1; line <= kTextRows && !files.Eof(kScreenChannel); ++line) {
    const std::string text = files.LineInput(kScreenChannel);
    const std::string_view shown = std::string_view(text).substr(0, cellsLeft);
    con.Print(shown);
    cellsLeft -= shown.size();
    if (con.Row() < kTextRows) {
      con.LineEnd();
      cellsLeft = static_cast<std::size_t>((kTextRows - con.Row() + 1) * kScreenCols);
    }
  }
  files.Close(kScreenChannel);
  con.Locate(row, col);
  con.ShowCursor(true);
}

}  // namespace qf
