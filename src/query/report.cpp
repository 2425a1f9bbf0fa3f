#include "query/report.h"

#include <algorithm>
#include <string_view>

#include "core/printer_output.h"
#include "data/unpack.h"
#include "platform/number_text.h"

namespace qf {

namespace {

constexpr int kPrintZoneWidth = 14;
constexpr std::size_t kDottedWidth = 53;
constexpr int kPriceColumn = 57;
constexpr int kVendorColumn = 67;
constexpr int kPhone1Column = 94;
constexpr int kPhone2Column = 112;
constexpr std::size_t kVendorFieldsWidth = kVendorNameWidth + 2 * kPhoneWidth;  // 59 per offer
// A vendor list this short holds no offer.
constexpr std::size_t kNoOfferLength = 5;
constexpr char kFormFeed = 12;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void NextZone(std::string& line) { line.append(kPrintZoneWidth - line.size() % kPrintZoneWidth, ' '); }

// Blanks up to the 1-based column.
void MoveToColumn(std::string& line, int column) {
  const auto target = static_cast<std::size_t>(column - 1);
  if (line.size() < target) line.append(target - line.size(), ' ');
}

std::string Field(std::string_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? std::string(text.substr(from, count)) : std::string{};
}

}  // namespace

std::string ReportHeaderLine(const std::array<std::string, 4>& searchTerms) {
  if (Trimmed(searchTerms[1]).empty()) return "Reporting on all.";
  std::string line = "Reporting on selections: " + searchTerms[1];
  NextZone(line);
  line += searchTerms[2];
  NextZone(line);
  line += searchTerms[3];
  return line;
}

void PrintReportHeader(Program& p) { PrintText(p, ReportHeaderLine(p.searchTerms), true); }

void PrintReportItem(Program& p, std::string& entry, int& pageLineCount) {
  UnpackItemDetail(p, entry);
  const std::string_view item = entry;

  std::string line(Trimmed(item.substr(0, kDescriptionWidth)));
  if (line.size() < kDottedWidth) line.resize(kDottedWidth, '.');

  // The prices stand after the 55-character description, up to the "~" that unpacking put after
  // them; a "~" inside the description is part of its text.
  const auto descriptionEnd = std::min(item.size(), static_cast<std::size_t>(kDescriptionWidth));
  auto tilde = item.find('~', descriptionEnd);
  if (tilde == std::string_view::npos) tilde = item.size();
  std::string_view prices = item.substr(descriptionEnd, tilde - descriptionEnd);
  std::string_view vendors = tilde < item.size() ? item.substr(tilde + 1) : std::string_view{};

  if (vendors.size() <= kNoOfferLength) {
    // No offer: the description stands alone on its line.
    PrintText(p, line, true);
    return;
  }
  while (vendors.size() > kNoOfferLength) {
    // A price too wide to be filled is read whole, so that it and the prices after it print right.
    const std::size_t priceLength = PriceTextWidth(prices);
    MoveToColumn(line, kPriceColumn);
    line += FormatNumberField("#####.##", Val(prices.substr(0, priceLength)));
    MoveToColumn(line, kVendorColumn);
    line += Field(vendors, 0, kVendorNameWidth);
    MoveToColumn(line, kPhone1Column);
    line += Field(vendors, kVendorNameWidth, kPhoneWidth);
    MoveToColumn(line, kPhone2Column);
    line += Field(vendors, kVendorNameWidth + kPhoneWidth, kPhoneWidth);
    PrintText(p, line, true);
    line.clear();
    if (vendors.size() > kVendorFieldsWidth + 1) {
      ++pageLineCount;
      vendors.remove_prefix(kVendorFieldsWidth);
    } else {
      vendors = {};
    }
    prices = prices.size() > priceLength + 1 ? prices.substr(priceLength) : std::string_view{};
  }
}

void EndReportPage(Program& p) { PrintText(p, std::string_view(&kFormFeed, 1), false); }

void EndReport(Program& p) { FinishPrintedReport(p, ReportHeaderLine(p.searchTerms)); }

}  // namespace qf
