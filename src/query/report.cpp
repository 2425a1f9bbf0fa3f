#include "query/report.h"

#include <cstring>
#include <string_view>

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
constexpr std::size_t kPriceColumn = 57;
constexpr std::size_t kVendorColumn = 67;
constexpr std::size_t kPhone1Column = 94;
constexpr std::size_t kPhone2Column = 112;
constexpr std::string_view kSelectionsLead = "Reporting on selections: ";
constexpr char kDealersOnlyMark = '*';
constexpr std::string_view kNoteSeparator = "; ";

void NextZone(std::string& line) { line.append(kPrintZoneWidth - line.size() % kPrintZoneWidth, ' '); }

// Blanks up to the 1-based column of the line that starts at lineStart.
void MoveToColumn(std::string& text, std::size_t lineStart, std::size_t column) {
  const std::size_t target = lineStart + column - 1;
  if (text.size() < target) text.append(target - text.size(), ' ');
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

// A field of its known width into its 1-based column.
template <std::size_t kWidth>
void Put(char* line, std::size_t column, std::string_view field) {
  std::memcpy(line + column - 1, field.data(), kWidth);
}

// The rest of an offer's line, from where its description or blanks end, to the end of its
// second telephone number.
void AppendOffer(std::string& text, std::size_t lineStart, const PriceRecord& priceRecord, const VendorRecord& vendor) {
  const PriceDigits price(priceRecord);
  const std::size_t lead = text.size() - lineStart;
  const bool plain = lead < kPriceColumn && price.Text().size() == kPriceEntryWidth &&
                     vendor.name.size() == kVendorNameWidth && vendor.phone1.size() == kPhoneWidth &&
                     vendor.phone2.size() == kPhoneWidth;
  if (plain) {
    // Every field in its column: blanks to the line's end, and the fields put in place.
    text.resize(lineStart + kPhone2Column - 1 + kPhoneWidth, ' ');
    char* const line = text.data() + lineStart;
    Put<kPriceEntryWidth>(line, kPriceColumn, price.Text());
    Put<kVendorNameWidth>(line, kVendorColumn, vendor.name);
    Put<kPhoneWidth>(line, kPhone1Column, vendor.phone1);
    Put<kPhoneWidth>(line, kPhone2Column, vendor.phone2);
    return;
  }
  MoveToColumn(text, lineStart, kPriceColumn);
  AppendPriceField(text, price.Text());
  MoveToColumn(text, lineStart, kVendorColumn);
  text += vendor.name;
  MoveToColumn(text, lineStart, kPhone1Column);
  text += vendor.phone1;
  MoveToColumn(text, lineStart, kPhone2Column);
  text += vendor.phone2;
}

void PrintReportItem(Program& p, const std::string& entry, int itemNumber, int& pageLineCount, PrintedLines& lines) {
  // Only a destination of rows reads the item as data; for the others it is not put together.
  const bool keepsItem = p.m.printer.CountsRows();
  const std::string_view description =
      TrimBlanks(std::string_view(entry).substr(0, static_cast<std::size_t>(kDescriptionWidth)));
  ReportItem item;
  item.number = itemNumber;
  if (keepsItem) {
    for (const char c : description) {
      if (c == kDealersOnlyMark) {
        item.dealersOnly = true;
      } else {
        item.description += c;
      }
    }
    item.description = std::string(TrimBlanks(item.description));
  }
  lines.Clear();
  std::string& text = lines.Text();
  text = description;
  if (text.size() < kDottedWidth) text.resize(kDottedWidth, '.');
  bool first = true;
  ForEachOffer(p, entry, OfferRecordsOf(p, entry), [&](bool failed) {
    if (!first) ++pageLineCount;
    first = false;
    const PriceRecord& price = p.priceBuffer;
    const VendorRecord& vendor = p.vendorBuffer;
    AppendOffer(text, lines.LineStart(), price, vendor);
    lines.EndLine();
    if (keepsItem && !failed) {
      item.offers.push_back({std::string(TrimBlanks(PriceText(price))), std::string(TrimTrailingBlanks(vendor.name)),
                             std::string(TrimTrailingBlanks(vendor.phone1)), std::string(TrimTrailingBlanks(vendor.phone2))});
    }
  });
  // No offer: the description stands alone on its line.
  if (first) lines.EndLine();
  if (keepsItem) {
    for (const std::string& error : p.printedUnpackErrors) {
      if (!item.note.empty()) item.note += kNoteSeparator;
      item.note += error;
    }
  }
  p.printedUnpackErrors.clear();
  PrintLines(p, lines);
  SendPrintedItem(p, item);
}

bool PrintReport(Program& p, KeptLines& lines, int& itemCount) {
  Console& con = p.m.console;
  PrintReportHeader(p);
  bool keptAny = false;
  std::string line;
  PrintedLines itemLines;
  for (;;) {
    // The page's line count, raised by the items' further lines too.
    int pageCount = 0;
    while (pageCount < kReportPageLines && lines.Next(line)) {
      if (++pageCount == 1) ClearListPage(con);
      keptAny = true;
      const std::string entry = KeepInItemTable(p, std::move(line), ++itemCount);
      PrintReportItem(p, entry, itemCount, pageCount, itemLines);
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
