/*
 * Shows the kept lines a page at a time in the list rows of the screen. ShowNextListPage stores
 * each line in the item table under the next number and prints it from there, then blanks the rows
 * left over. The console's cursor row links these steps: it tells where the next line goes and
 * where blanking starts.
 */
#include "query/list_page.h"

#include <array>
#include <cstring>
#include <string>

#include "data/formatting.h"
#include "data/item_table.h"
#include "platform/text/number_text.h"

namespace qf {

namespace {

bool RowsBlank(const Console& con, int fromRow) {
  std::array<Cell, kListWidth> blanks;
  blanks.fill(Cell{' ', con.Attr()});
  for (int row = fromRow; row <= kListBottomRow; ++row) {
    // Compares colours too, so blanks in another colour are written again.
    if (std::memcmp(blanks.data(), &con.At(row, kListLeftCol), sizeof blanks) != 0) return false;
  }
  return true;
}

void BlankListRows(Console& con, int fromRow) {
  con.ShowCursor(false);
  // A report blanks the rows at every paper page; mostly they are blank already.
  if (RowsBlank(con, fromRow)) {
    con.Locate(kListBottomRow, kListLeftCol + kListWidth);
    return;
  }
  const std::string blanks(kListWidth, ' ');
  for (int row = fromRow; row <= kListBottomRow; ++row) {
    con.Locate(row, kListLeftCol);
    con.Print(blanks);
  }
}

}  // namespace

void ClearListPage(Console& con) {
  BlankListRows(con, kListTopRow);
  con.Locate(kListTopRow, kListLeftCol + 1);
}

void BlankListPage(Console& con) {
  const int row = con.Row();
  const int column = con.Col();
  const bool visible = con.CursorVisible();
  BlankListRows(con, kListTopRow);
  con.Locate(row, column);
  con.ShowCursor(visible);
}

void BlankRestOfListPage(Console& con) {
  if (con.Row() >= kListTopRow && con.Row() <= kListBottomRow) BlankListRows(con, con.Row());
}

void ShowListLine(Program& p, double number) {
  Console& con = p.m.console;
  const std::int64_t n = RoundHalfEven(number);
  con.Locate(con.Row(), kListLeftCol);
  con.Print(ListLineText(ItemTableEntry(p, n), n));
  con.LineEnd();
}

bool ShowNextListPage(Program& p, KeptLines& lines, int& itemCount) {
  Console& con = p.m.console;
  int pageCount = 0;
  std::string line;
  // The count is tested first: reading past a full page would lose a line.
  while (pageCount < kListPageLines && lines.Next(line)) {
    // With no line found the page is not cleared, and only the rows from the cursor down are
    // blanked.
    if (++pageCount == 1) ClearListPage(con);
    KeepInItemTable(p, std::move(line), ++itemCount);
    ShowListLine(p, itemCount);
  }
  BlankRestOfListPage(con);
  return pageCount > 0;
}

}  // namespace qf
