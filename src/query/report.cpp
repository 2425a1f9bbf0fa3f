#include "query/report.h"

#include <string_view>
#include <vector>

#include "core/printer_output.h"
#include "core/text.h"
#include "data/item_table.h"
#include "data/unpack.h"
#include "data/unpacked_item.h"
#include "platform/text/number_text.h"
#include "query/list_page.h"

namespace qf {

namespace {

constexpr int kPrintZoneWidth = 14;
constexpr std::size_t kDottedWidth = 53;
constexpr int kPriceColumn = 57;
constexpr int kVendorColumn = 67;
constexpr int kPhone1Column = 94;
constexpr int kPhone2Column = 112;
// A vendor list this short holds no offer.
constexpr std::size_t kNoOfferLength = 5;
constexpr std::string_view kSelectionsLead = "Reporting on selections: ";
constexpr char kDealersOnlyMark = '*';
constexpr std::string_view kNoteSeparator = "; ";

void NextZone(std::string& line) { line.append(kPrintZoneWidth - line.size() % kPrintZoneWidth, ' '); }

// Blanks up to the 1-based column.
void MoveToColumn(std::string& line, int column) {
  const auto target = static_cast<std::size_t>(column - 1);
  if (line.size() < target) line.append(target - line.size(), ' ');
}

// Whether text is a price as unpacking writes it and the price column shows it unchanged: eight
// characters, blanks, an optional minus, whole dollars without leading zeros, two decimals; not
// "-0.00", which the column shows without its sign.
bool IsPlainPrice(std::string_view text) {
  if (text.size() != kPriceEntryWidth) return false;
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return false;
  const bool negative = text[at] == '-';
  if (negative) ++at;
  const std::size_t point = text.size() - 3;
  if (at >= point || text[point] != '.') return false;
  if (text[at] == '0' && point - at > 1) return false;
  bool zero = true;
  for (std::size_t i = at; i < text.size(); ++i) {
    if (i == point) continue;
    if (text[i] < '0' || text[i] > '9') return false;
    zero = zero && text[i] == '0';
  }
  return !(negative && zero);
}

}  // namespace

void AppendPriceField(std::string& line, std::string_view priceText) {
  // The text read as a number and written in the column's form, which for a plain price is the
  // text itself: then it is not read at all.
  if (IsPlainPrice(priceText)) {
    line += priceText;
  } else {
    line += FormatNumberField("#####.##", Val(priceText));
  }
}

std::string ReportHeaderLine(const std::array<std::string, 4>& searchTerms) {
  if (IsBlank(searchTerms[1])) return "Reporting on all.";
  std::string line = std::string(kSelectionsLead) + searchTerms[1];
  NextZone(line);
  line += searchTerms[2];
  NextZone(line);
  line += searchTerms[3];
  return line;
}

void PrintReportHeader(Program& p) {
  const std::string header = ReportHeaderLine(p.searchTerms);
  const std::string_view terms =
      header.starts_with(kSelectionsLead) ? std::string_view(header).substr(kSelectionsLead.size()) : "";
  const std::string_view listFile = p.dataFileName;
  p.printedUnpackErrors.clear();
  // A report reads the vendor file as it is now.
  p.vendors.Clear();
  StartPrintedReport(p, listFile.substr(0, listFile.rfind('.')), TrimTrailingBlanks(terms));
  PrintText(p, header, true);
}

void PrintReportItem(Program& p, std::string& entry, int itemNumber, int& pageLineCount) {
  // Only a destination of rows reads the item as data; for the others it is not put together.
  const bool keepsItem = p.m.printer.CountsRows();
  std::vector<bool> offerFailed;
  UnpackItemDetail(p, entry, keepsItem ? &offerFailed : nullptr);
  const UnpackedParts parts = SplitUnpackedItem(entry);
  ReportItem item;
  item.number = itemNumber;
  if (keepsItem) {
    for (const char c : parts.description) {
      if (c == kDealersOnlyMark) {
        item.dealersOnly = true;
      } else {
        item.description += c;
      }
    }
    item.description = std::string(TrimBlanks(item.description));
    for (const std::string& error : p.printedUnpackErrors) {
      if (!item.note.empty()) item.note += kNoteSeparator;
      item.note += error;
    }
  }
  p.printedUnpackErrors.clear();
  std::string line;
  line.reserve(kPhone2Column + kPhoneWidth);
  line = parts.description;
  if (line.size() < kDottedWidth) line.resize(kDottedWidth, '.');
  std::string_view prices = parts.prices;
  std::string_view vendors = parts.vendors;

  if (vendors.size() <= kNoOfferLength) {
    // No offer: the description stands alone on its line.
    PrintText(p, line, true);
    SendPrintedItem(p, item);
    return;
  }
  for (std::size_t offer = 0; vendors.size() > kNoOfferLength; ++offer) {
    // A price too wide to be filled is read whole, so that it and the prices after it print right.
    const std::size_t priceLength = PriceTextWidth(prices);
    MoveToColumn(line, kPriceColumn);
    AppendPriceField(line, prices.substr(0, priceLength));
    const VendorFields vendor = VendorEntryAt(vendors, 0);
    MoveToColumn(line, kVendorColumn);
    line += vendor.name;
    MoveToColumn(line, kPhone1Column);
    line += vendor.phone1;
    MoveToColumn(line, kPhone2Column);
    line += vendor.phone2;
    PrintText(p, line, true);
    line.clear();
    if (keepsItem && (offer >= offerFailed.size() || !offerFailed[offer])) {
      item.offers.push_back({std::string(TrimBlanks(prices.substr(0, priceLength))),
                             std::string(TrimTrailingBlanks(vendor.name)), std::string(TrimTrailingBlanks(vendor.phone1)),
                             std::string(TrimTrailingBlanks(vendor.phone2))});
    }
    if (vendors.size() > kVendorEntryWidth + 1) {
      ++pageLineCount;
      vendors.remove_prefix(kVendorEntryWidth);
    } else {
      vendors = {};
    }
    prices = prices.size() > priceLength + 1 ? prices.substr(priceLength) : std::string_view{};
  }
  SendPrintedItem(p, item);
}

bool PrintReport(Program& p, KeptLines& lines, int& itemCount) {
  Console& con = p.m.console;
  PrintReportHeader(p);
  bool keptAny = false;
  std::string line;
  for (;;) {
    // The page's line count, raised by the items' further lines too.
    int pageCount = 0;
    while (pageCount < kReportPageLines && lines.Next(line)) {
      if (++pageCount == 1) ClearListPage(con);
      keptAny = true;
      std::string entry = KeepInItemTable(p, std::move(line), ++itemCount);
      PrintReportItem(p, entry, itemCount, pageCount);
    }
    BlankRestOfListPage(con);
    if (lines.AtEnd()) break;
    EndReportPage(p);
  }
  EndReport(p);
  return keptAny;
}

void EndReportPage(Program& p) { EndPrintedPage(p); }

// The report is titled after its header line, without the blanks that pad the zones.
void EndReport(Program& p) { FinishPrintedReport(p, TrimTrailingBlanks(ReportHeaderLine(p.searchTerms))); }

}  // namespace qf
