#include "data/unpack.h"

#include <algorithm>
#include <cmath>

#include "core/printer_output.h"
#include "data/formatting.h"
#include "platform/number_text.h"

namespace qf {

namespace {

constexpr int kPriceFieldWidth = 8;
// Record numbers are whole numbers well inside the range where doubles count exactly.
constexpr double kRecordLimit = 9007199254740992.0;  // 2^53

void ReportUnpackError(Program& p, std::string_view given) {
  std::string line = UnpackErrorLine(given, p.priceBuffer.vendor);
  // The sample page is never printed, and neither are its errors.
  if (p.printerOn && !p.samplePass) {
    // Whole: past the printer's width it goes on on the next line, like all printed text.
    PrintText(p, line, true);
    return;
  }
  // At the cursor the line would push the list out of its rows and scroll the frame away.
  Console& con = p.m.console;
  const int row = con.Row();
  const int col = con.Col();
  line.resize(kUnpackErrorWidth, ' ');
  con.Locate(kUnpackErrorRow, 1);
  con.Print(line);
  con.Locate(row, col);
}

std::int64_t RecordNumber(double value) {
  return RoundHalfEven(std::clamp(value, -kRecordLimit, kRecordLimit));
}

// Reads price record n into the shared buffer; false (buffer kept) for a number below 1.
bool ReadPriceRecord(Program& p, std::int64_t n) {
  if (n < 1) return false;
  p.priceBuffer = DecodePriceRecord(p.m.files.GetRecord(kPriceChannel, n));
  return true;
}

bool ReadVendorRecord(Program& p, std::int64_t n) {
  if (n < 1) return false;
  p.vendorBuffer = DecodeVendorRecord(p.m.files.GetRecord(kVendorChannel, n));
  return true;
}

}  // namespace

std::string PriceText(const PriceRecord& record) {
  std::string templateText = "10000.00";
  std::string value = PlainNumberText(static_cast<double>(record.price) / 100.0);
  FormatDecimals(templateText, value);
  if (value.size() < kPriceFieldWidth) value.insert(0, kPriceFieldWidth - value.size(), ' ');
  return value;
}

std::size_t PriceTextWidth(std::string_view prices) {
  constexpr std::size_t kWidth = kPriceFieldWidth;
  const std::size_t point = prices.find('.');
  if (point == std::string_view::npos) return kWidth;
  return std::max(kWidth, std::min(prices.size(), point + 3));
}

std::string UnpackErrorLine(std::string_view given, std::int32_t vendorNumber) {
  std::string line = "*************Error unpacking ";
  line += given;
  line += " vdrnum=";
  line += SignedNumberText(vendorNumber);
  return line;
}

void UnpackListEntry(Program& p, std::string& text) {
  const std::string given = text;
  const std::size_t bar = given.find('|');
  const std::string_view afterBar =
      bar == std::string::npos ? std::string_view{} : std::string_view(given).substr(bar + 1);
  if (!ReadPriceRecord(p, RecordNumber(Val(afterBar)))) ReportUnpackError(p, given);
  const std::string price = PriceText(p.priceBuffer);
  std::string description = given.substr(0, bar);
  if (description.size() > static_cast<std::size_t>(kDescriptionWidth)) {
    ReportUnpackError(p, given);
    // Cut, so that the entry keeps its price and reference in their columns.
    description.resize(kDescriptionWidth);
  }
  description.resize(kDescriptionWidth, ' ');
  text = description + price;
  if (bar != std::string::npos) text += given.substr(bar);
}

void UnpackItemDetail(Program& p, std::string& text) {
  const std::string given = text;
  const std::size_t bar = given.find('|');
  // The count follows the "~" of the reference: a "~" in a damaged description is its text.
  const std::size_t tilde = given.find('~', bar == std::string::npos ? 0 : bar);
  const double firstValue = bar == std::string::npos ? 0.0 : Val(std::string_view(given).substr(bar + 1));
  const double countValue = tilde == std::string::npos ? 0.0 : Val(std::string_view(given).substr(tilde + 1));
  const std::int64_t first = RecordNumber(firstValue);
  const std::int64_t count = countValue < 1 ? 0 : RecordNumber(std::floor(countValue));
  const std::int64_t last = first + count - 1;
  const std::int64_t fileRecords = p.m.files.RecordCount(kPriceChannel);

  std::string prices;
  std::string vendors;
  auto unpackRecord = [&](std::int64_t n) {
    if (!ReadPriceRecord(p, n)) ReportUnpackError(p, given);
    prices += PriceText(p.priceBuffer);
    if (!ReadVendorRecord(p, p.priceBuffer.vendor)) ReportUnpackError(p, given);
    vendors += p.vendorBuffer.name;
    vendors += p.vendorBuffer.phone1;
    vendors += p.vendorBuffer.phone2;
  };
  if (count > 0) {
    if (first < 1) unpackRecord(first);
    for (std::int64_t n = std::max<std::int64_t>(first, 1); n <= std::min(last, fileRecords); ++n) unpackRecord(n);
    if (last > fileRecords) unpackRecord(std::max(first, fileRecords + 1));
  }
  std::string description = given.substr(0, kDescriptionWidth);
  description.resize(kDescriptionWidth, ' ');
  text = description + prices + "~" + vendors;
}

}  // namespace qf
