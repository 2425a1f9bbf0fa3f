#include "data/unpack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/printer_output.h"
#include "core/records.h"
#include "data/formatting.h"
#include "data/unpacked_item.h"
#include "platform/text/number_text.h"

namespace qf {

namespace {

// Record numbers are whole numbers well inside the range where doubles count exactly.
constexpr double kRecordLimit = 9007199254740992.0;  // 2^53

void ReportUnpackError(Program& p, std::string_view given) {
  std::string line = UnpackErrorLine(given, p.priceBuffer.vendor);
  // The sample page is never printed, and neither are its errors.
  if (p.printerOn && !p.samplePass) {
    // Whole: past the printer's width it goes on on the next line, like all printed text.
    PrintText(p, line, true);
    p.printedUnpackErrors.push_back(std::move(line));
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
  p.priceBuffer = DecodePriceRecord(p.m.files.RecordView(kPriceChannel, n));
  return true;
}

bool ReadVendorRecord(Program& p, std::int64_t n) {
  if (n < 1) return false;
  if (const VendorRecord* kept = p.vendors.Find(n)) {
    CopyVendorRecord(*kept, p.vendorBuffer);
    return true;
  }
  DecodeVendorRecord(p.m.files.RecordView(kVendorChannel, n), p.vendorBuffer);
  p.vendors.Keep(n, p.vendorBuffer);
  return true;
}

}  // namespace

// Whole cents as dollars with two decimals, right-aligned in eight columns, written from the whole
// number: what the old rounding to the template "10000.00" made of the price divided by 100.
PriceDigits::PriceDigits(const PriceRecord& record) {
  // Two digits at a time, in 32 bits: every price's cents fit.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::int32_t cents = record.price;
  std::uint32_t left = cents < 0 ? 0u - static_cast<std::uint32_t>(cents) : static_cast<std::uint32_t>(cents);
  char* const end = text_ + sizeof text_;
  std::memset(end - kPriceEntryWidth, ' ', kPriceEntryWidth);
  char* at = end - 2;
  std::memcpy(at, kPairs + 2 * (left % 100), 2);
  left /= 100;
  *--at = '.';
  while (left >= 100) {
    at -= 2;
    std::memcpy(at, kPairs + 2 * (left % 100), 2);
    left /= 100;
  }
  if (left >= 10) {
    at -= 2;
    std::memcpy(at, kPairs + 2 * left, 2);
  } else {
    *--at = static_cast<char>('0' + left);
  }
  if (cents < 0) *--at = '-';
  start_ = static_cast<std::size_t>(std::min<const char*>(at, end - kPriceEntryWidth) - text_);
}

std::size_t PriceTextWidth(std::string_view prices) {
  constexpr std::size_t kWidth = kPriceEntryWidth;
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
  // text is replaced only at the end.
  const std::string_view given = text;
  const std::size_t bar = FindItemLineMarks(given).bar;
  const std::string_view afterBar = bar == std::string_view::npos ? std::string_view{} : given.substr(bar + 1);
  if (!ReadPriceRecord(p, RecordNumber(Val(afterBar)))) ReportUnpackError(p, given);
  const std::string price = PriceText(p.priceBuffer);
  const std::string_view description = given.substr(0, bar);
  // Cut, so that the entry keeps its price and reference in their columns.
  if (description.size() > static_cast<std::size_t>(kDescriptionWidth)) ReportUnpackError(p, given);
  std::string entry;
  entry.reserve(kDescriptionWidth + price.size() + (bar == std::string_view::npos ? 0 : given.size() - bar));
  entry.append(description.substr(0, kDescriptionWidth));
  entry.resize(kDescriptionWidth, ' ');
  entry += price;
  if (bar != std::string_view::npos) entry.append(given.substr(bar));
  text = std::move(entry);
}

bool UnpackOffer(Program& p, std::string_view entry, std::int64_t n) {
  const bool priceRead = ReadPriceRecord(p, n);
  if (!priceRead) ReportUnpackError(p, entry);
  const bool vendorRead = ReadVendorRecord(p, p.priceBuffer.vendor);
  if (!vendorRead) ReportUnpackError(p, entry);
  return !priceRead || !vendorRead;
}

OfferRecords OfferRecordsOf(Program& p, std::string_view entry) {
  const auto [bar, tilde] = FindItemLineMarks(entry);
  const double firstValue = bar == std::string::npos ? 0.0 : Val(entry.substr(bar + 1));
  const double countValue = tilde == std::string::npos ? 0.0 : Val(entry.substr(tilde + 1));
  OfferRecords r;
  r.first = RecordNumber(firstValue);
  r.count = countValue < 1 ? 0 : RecordNumber(std::floor(countValue));
  r.last = r.first + r.count - 1;
  r.fileRecords = p.m.files.RecordCount(kPriceChannel);
  return r;
}

void UnpackItemDetail(Program& p, std::string& text, std::vector<bool>* offerFailed) {
  // text is replaced only at the end.
  const std::string_view given = text;
  // The prices go straight after the description, the vendors after them once all are read.
  // Room for the usual few offers; a damaged count does not reserve more.
  constexpr std::int64_t kUsualOffers = 16;
  const OfferRecords records = OfferRecordsOf(p, given);
  const auto room = static_cast<std::size_t>(std::clamp<std::int64_t>(records.count, 0, kUsualOffers));
  std::string item;
  item.reserve(kDescriptionWidth + room * (kPriceEntryWidth + kVendorEntryWidth) + 1);
  item.append(given.substr(0, kDescriptionWidth));
  item.resize(kDescriptionWidth, ' ');
  std::string vendors;
  vendors.reserve(room * kVendorEntryWidth);
  ForEachOffer(p, given, records, [&](bool failed) {
    AppendPriceText(item, p.priceBuffer);
    if (offerFailed != nullptr) offerFailed->push_back(failed);
    vendors += p.vendorBuffer.name;
    vendors += p.vendorBuffer.phone1;
    vendors += p.vendorBuffer.phone2;
  });
  item += '~';
  item += vendors;
  text = std::move(item);
}

}  // namespace qf
