#include "query/item_detail.h"

#include <string>
#include <vector>

#include "core/console_helpers.h"
#include "core/tones.h"
#include "data/formatting.h"
#include "data/item_table.h"
#include "data/unpack.h"
#include "data/unpacked_item.h"
#include "platform/text/number_text.h"
#include "screen/box_chars.h"
#include "screen/saved_screen.h"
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

struct PriceLine {
  double price;
  std::size_t vendorAt;  // where its 59 characters start in the vendor list
};

// The entries of the price list and the vendor list: one price text (eight characters, more for
// a price too wide to be filled, which would otherwise shift every price after it) and fifty-nine
// characters of vendor each.
std::vector<PriceLine> SplitEntries(std::string_view priceList, std::string_view vendorList) {
  std::vector<PriceLine> lines;
  std::size_t priceAt = 0;
  std::size_t vendorAt = 0;
  for (;;) {
    const std::string_view prices = priceList.substr(priceAt);
    const std::size_t length = PriceTextWidth(prices);
    lines.push_back({Val(prices.substr(0, length)), vendorAt});
    const std::size_t filled = prices.find_last_not_of(' ');
    if (filled == std::string_view::npos || filled + 1 <= length) break;
    priceAt += length;
    if (vendorList.size() - vendorAt > 60) vendorAt += kVendorEntryWidth;
  }
  return lines;
}

void WriteAt(Console& con, int row, int col, std::string_view text) {
  con.Locate(row, col);
  con.Print(text);
}

// The inner box and the entries from first on, at most six.
void ShowPricePage(Program& p, const std::vector<PriceLine>& lines, std::string_view vendorList, std::size_t first) {
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  DrawBox(con, 11, 10, 23, 71, c[InfoFore], c[InfoBack], box::kSingleFrame, 1);
  con.SetColour(c[InfoFore], c[InfoBack]);
  for (std::size_t i = first; i < lines.size() && i < first + kPricesPerPage; ++i) {
    const int row = 12 + 2 * static_cast<int>(i - first);
    const VendorFields vendor = VendorEntryAt(vendorList, lines[i].vendorAt);
    WriteAt(con, row, 27, vendor.name);
    WriteAt(con, row, 54, vendor.phone1);
    WriteAt(con, row + 1, 54, vendor.phone2);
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
  con.SetColour(c[KeyLineFore], c[KeyLineBack]);
  WriteAt(con, 1, 1, std::string(kScreenCols, ' '));
  WriteAt(con, 1, 1, kKeyLine);
  DrawBox(con, 4, kFrameLeft, kScreenRows, kFrameRight, c[InfoFore], c[InfoBack], box::kDoubleFrame, 1);
  for (int row = 5; row <= 24; ++row) WriteAt(con, row, 8, std::string(66, ' '));
  WriteAt(con, 7, 8, std::string(66, box::kSingleHorizontal));
}

// Row 6: the description centred; row 8: the dealers' note when the description has a "*".
void ShowHeading(Program& p, const std::string& description) {
  Console& con = p.m.console;
  const auto pad = static_cast<std::size_t>(RoundHalfEven((62.0 - static_cast<double>(description.size())) / 2.0));
  WriteAt(con, 6, 10, std::string(62, ' '));
  WriteAt(con, 6, 10, std::string(pad, ' ') + description + std::string(pad, ' '));
  con.SetColour(p.colours[InfoFore], p.colours[InfoBack]);
  if (description.find('*') != std::string::npos) WriteAt(con, 8, 21, kDealersNote);
}

// The first page of prices, then PgDn and PgUp turn the pages while there are several; any
// other key ends the window.
void PageThroughPrices(Program& p, const std::vector<PriceLine>& lines, std::string_view vendorList) {
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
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
    if (pages <= 1 || !IsExtended(key) || (KeyCode(key) != scan::PgDn && KeyCode(key) != scan::PgUp)) return;
    const bool forward = KeyCode(key) == scan::PgDn;
    if ((forward && page + 1 >= pages) || (!forward && page == 0)) {
      Sound(p, kShortTone);
      continue;
    }
    page = forward ? page + 1 : page - 1;
    ShowPricePage(p, lines, vendorList, page * kPricesPerPage);
    ShowPageHint(p, page, pages);
  }
}

}  // namespace

void ShowItemDetail(Program& p, double itemNumber) {
  StackCharge charge(p.stack, 300);
  Console& con = p.m.console;
  const ColourScheme& c = p.colours;
  p.helpContext = kHelpItemDetail;
  SavedScreen saved(p, 1, 1, kScreenRows, kScreenCols, SavedScreen::kCursorPlace | SavedScreen::kCursorShown);
  DrawFrame(p);

  con.SetColour(c[NormalFore], c[NormalBack]);
  std::string item = ItemTableEntry(p, RoundHalfEven(itemNumber));
  UnpackItemDetail(p, item);
  const UnpackedParts parts = SplitUnpackedItem(item);
  ShowHeading(p, std::string(parts.description));

  WriteAt(con, 10, 17, kColumnHeader);
  // An item of no more than its description has no price line.
  const bool priced = item.size() > static_cast<std::size_t>(kDescriptionWidth);
  const std::vector<PriceLine> lines = priced ? SplitEntries(parts.prices, parts.vendors) : std::vector<PriceLine>{};
  PageThroughPrices(p, lines, parts.vendors);
  saved.Restore();
  con.SetColour(c[NormalFore], c[NormalBack]);
}

}  // namespace qf
