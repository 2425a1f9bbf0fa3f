// A page of the price list: twenty numbered list lines on rows 4 to 23, columns 3 to 78.
#pragma once
#include "core/program_state.h"
#include "query/item_scan.h"

namespace qf {

inline constexpr int kListPageLines = 20;
inline constexpr int kListTopRow = 4;
inline constexpr int kListBottomRow = kListTopRow + kListPageLines - 1;
inline constexpr int kListLeftCol = 3;
inline constexpr int kListWidth = 76;  // columns 3 to 78
// A line of a page with no item is blanked from the column after the list's first.
inline constexpr int kListEmptyLineCol = kListLeftCol + 1;
inline constexpr int kListEmptyLineWidth = kListWidth - 2;

// Blanks the whole page before its first line is shown (or, for a report, before a paper page
// is printed) and hides the cursor.
void ClearListPage(Console& con);
// Blanks the page's rows from the cursor's down when the cursor is on the page.
void BlankRestOfListPage(Console& con);
// Blanks the whole page in the current colours, the cursor left where it was.
void BlankListPage(Console& con);

// Writes the numbered list line of item table entry number on the cursor row and ends the line.
void ShowListLine(Program& p, double number);

// Keeps the next page of lines in the item table from itemCount + 1 and shows them; blanks the
// rest of the page. False when no line was kept.
bool ShowNextListPage(Program& p, KeptLines& lines, int& itemCount);

}  // namespace qf
