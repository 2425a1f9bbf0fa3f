#include "query/item_detail.h"

#include <string>
#include <vector>

#include "core/console_helpers.h"
#include "data/formatting.h"
#include "data/item_table.h"
#include "data/unpack.h"
#include "platform/number_text.h"
#include "screen/box_chars.h"
#include "screen/windows.h"

namespace qf {

namespace {

constexpr std::string_view kKeyLine = " F1=HELP    F2=MENU    F5=ORDER INFO.   F10=EXIT TO DOS";
constexpr std::string_view kDealersNote = "NOTE: These vendors sell to dealers only.";
constexpr std::string_view kColumnHeader = "Price     Vendor                     Phone Numbers";
constexpr std::string_view kContinue = "<< Hit any key to continue. >>";
constexpr std::string_view kPriceField = "#####.##";
constexpr int kPricesPerPage = 6;
constexpr int kFrameLeft = 6, kFrameRight = 75;
constexpr int kVendorEntryWidth = kVendorNameWidth + 2 * kPhoneWidth;  // 59

struct PriceLine {
  double price;
  std::size_t vendorAt;  // where its 59 characters start in the vendor list
};

// The entries of the price list and the vendor list: one price text (eight characters, more for
// a price too wide to be filled, which would otherwise shift every price after it) and fifty-nine
// characters of vendor each.
std::vector<PriceLine> SplitEntries(const std::string& priceList, const std::string& vendorList) {
  std::vector<PriceLine> lines;
  std::size_t priceAt = 0;
  std::size_t vendorAt = 0;
  for (;;) {
    const std::string_view prices = std::string_view(priceList).substr(priceAt);
    const std::size_t length = PriceTextWidth(prices);
    lines.push_back({Val(prices.substr(0, length)), vendorAt});
    const std::size_t filled = prices.find_last_not_of(' ');
    if (filled == std::string_view::npos || filled + 1 <= length) break;
    priceAt += length;
    if (vendorList.size() - vendorAt > 60) vendorAt += kVendorEntryWidth;
  }
  return lines;
}

std::string Piece(const std::string& text, std::size_t at, std::size_t width) {
  return at < text.size() ? text.substr(at, width) : std::string();
}

void WriteAt(Console& con, int row, int col, std::string_view text) {
  con.Locate(row, col);
  con.Print(text);
}

// The inner box and the entries from first on, at most six.
void ShowPricePage(Program& p, const std::vector<PriceLine>& lines, const std::string& vendorList, std::size_t first) {
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  DrawBox(con, 11, 10, 23, 71, c[InfoFore], c[InfoBack], box::kSingleFrame, 1);
  con.SetColour(c[InfoFore], c[InfoBack]);
  for (std::size_t i = first; i < lines.size() && i < first + kPricesPerPage; ++i) {
    const int row = 12 + 2 * static_cast<int>(i - first);
    const std::size_t at = lines[i].vendorAt;
    WriteAt(con, row, 27, Piece(vendorList, at, kVendorNameWidth));
    WriteAt(con, row, 54, Piece(vendorList, at + kVendorNameWidth, kPhoneWidth));
    WriteAt(con, row + 1, 54, Piece(vendorList, at + kVendorNameWidth + kPhoneWidth, kPhoneWidth));
    WriteAt(con, row, 14, ScreenNumberField(kPriceField, lines[i].price));
  }
}

// Row 24 of a paged window: which page stands, and the keys that turn it.
void ShowPageHint(Program& p, std::size_t page, std::size_t pages) {
  Console& con = p.m.console;
  const int inner = kFrameRight - kFrameLeft - 1;
  std::string hint = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
                     ".  PgDn/PgUp: more prices.  Other keys: continue.";
  if (hint.size() > static_cast<std::size_t>(inner)) hint.resize(static_cast<std::size_t>(inner));
  const std::size_t left = (static_cast<std::size_t>(inner) - hint.size()) / 2;
  std::string row(left, ' ');
  row += hint;
  row.resize(static_cast<std::size_t>(inner), ' ');
  con.SetColour(p.colours[InfoFore], p.colours[InfoBack]);
  WriteAt(con, 24, kFrameLeft + 1, row);
}

void DrawFrame(Program& p) {
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  const int inner = kFrameRight - kFrameLeft - 1;
  con.SetColour(c[KeyLineFore], c[KeyLineBack]);
  WriteAt(con, 1, 1, std::string(kScreenCols, ' '));
  WriteAt(con, 1, 1, kKeyLine);
  con.SetColour(c[InfoFore], c[InfoBack]);
  WriteAt(con, 4, kFrameLeft, box::kDoubleTopLeft + std::string(inner, box::kDoubleHorizontal) + box::kDoubleTopRight);
  for (int row = 5; row <= 24; ++row) {
    WriteAt(con, row, kFrameLeft, box::kDoubleVertical + std::string(inner, ' ') + box::kDoubleVertical);
  }
  WriteAt(con, 25, kFrameLeft,
          box::kDoubleBottomLeft + std::string(inner, box::kDoubleHorizontal) + box::kDoubleBottomRight);
  for (int row = 5; row <= 24; ++row) WriteAt(con, row, 8, std::string(66, ' '));
  WriteAt(con, 7, 8, std::string(66, box::kSingleHorizontal));
}

}  // namespace

void ShowItemDetail(Program& p, double itemNumber) {
  StackCharge charge(p.stack, 300);
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  p.helpContext = kHelpItemDetail;
  const int cursorRow = con.Row();
  const int cursorCol = con.Col();
  const bool cursorShown = con.CursorVisible();
  std::string saved;
  SaveScreenRect(con, 1, 1, kScreenRows, kScreenCols, saved);
  DrawFrame(p);

  con.SetColour(c[NormalFore], c[NormalBack]);
  std::string item = ItemTableEntry(p, RoundHalfEven(itemNumber));
  UnpackItemDetail(p, item);

  std::string description = item.substr(0, kDescriptionWidth);
  const std::size_t start = description.find_first_not_of(' ');
  description = start == std::string::npos ? std::string() : description.substr(start);
  description.erase(description.find_last_not_of(' ') + 1);
  const auto pad = static_cast<std::size_t>(RoundHalfEven((62.0 - static_cast<double>(description.size())) / 2.0));
  WriteAt(con, 6, 10, std::string(62, ' '));
  WriteAt(con, 6, 10, std::string(pad, ' ') + description + std::string(pad, ' '));

  con.SetColour(c[InfoFore], c[InfoBack]);
  if (description.find('*') != std::string::npos) WriteAt(con, 8, 21, kDealersNote);

  const std::string rest = item.size() > static_cast<std::size_t>(kDescriptionWidth) ? item.substr(kDescriptionWidth) : "";
  const std::size_t tilde = rest.find('~');
  const std::string priceList = rest.substr(0, tilde);
  const std::string vendorList = tilde == std::string::npos ? std::string() : rest.substr(tilde + 1);
  WriteAt(con, 10, 17, kColumnHeader);
  const std::vector<PriceLine> lines = rest.empty() ? std::vector<PriceLine>{} : SplitEntries(priceList, vendorList);
  ShowPricePage(p, lines, vendorList, 0);

  const std::size_t pages = (lines.size() + kPricesPerPage - 1) / kPricesPerPage;
  std::size_t page = 0;
  if (pages <= 1) {
    WriteAt(con, 24, 26, kContinue);
  } else {
    ShowPageHint(p, page, pages);
  }
  for (;;) {
    con.SetColour(c[NormalFore], c[NormalBack]);
    const KeyString key = WaitKey(p);
    if (pages <= 1 || !IsExtended(key) || (KeyCode(key) != scan::PgDn && KeyCode(key) != scan::PgUp)) break;
    const bool forward = KeyCode(key) == scan::PgDn;
    if ((forward && page + 1 >= pages) || (!forward && page == 0)) {
      p.m.Tone(2000, 0.2);
      continue;
    }
    page = forward ? page + 1 : page - 1;
    ShowPricePage(p, lines, vendorList, page * kPricesPerPage);
    ShowPageHint(p, page, pages);
  }
  RestoreScreenRect(con, 1, 1, saved);
  con.Locate(cursorRow, cursorCol);
  con.ShowCursor(cursorShown);
  con.SetColour(c[NormalFore], c[NormalBack]);
}

}  // namespace qf
