#include "platform/printer/csv_destination.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/cp437.h"
#include "platform/printer/path_destination.h"

namespace qf {

namespace {

// Whether the field must be quoted: a quote, a comma or semicolon (a separator in some locales'
// spreadsheets) or a line end in it. One pass over the field, as most fields need none.
bool NeedsQuotes(std::string_view utf8) {
  for (const char c : utf8) {
    if (c == '"' || c == ',' || c == ';' || c == '\r' || c == '\n') return true;
  }
  return false;
}

}  // namespace

void AppendCsvField(std::string& row, std::string_view utf8) {
  if (!NeedsQuotes(utf8)) {
    row += utf8;
    return;
  }
  row += '"';
  for (const char c : utf8) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void AppendCsvTextField(std::string& row, std::string_view utf8) {
  if (utf8.empty() || std::string_view("=+-@\t\r").find(utf8.front()) == std::string_view::npos) {
    AppendCsvField(row, utf8);
    return;
  }
  AppendCsvField(row, "'" + std::string(utf8));
}

namespace {

// UTF-8, so that spreadsheet programs do not take it for their local code page.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvDestination : public PathDestination {
 public:
  explicit CsvDestination(std::string path) : PathDestination(std::move(path), ByteForm::Utf8Text) {}

  // The printed layout (lines, page ends, condensed print) does not reach the rows: only items do.
  bool Send(std::string_view) override { return SendBytes({}); }
  bool Send(PrinterEvent) override { return SendBytes({}); }
  bool SendLine(std::string_view) override { return SendBytes({}); }
  bool HoldLines(const PrintedLines&) override { return TakesWithoutWriting(); }

  bool StartReport(const ReportStart& start) override {
    rows_ = 0;
    reportFields_.clear();
    AppendField(reportFields_, start.category);
    AppendField(reportFields_, start.search);
    if (HoldsBytes()) return SendBytes({});
    return SendBytes(std::string(kByteOrderMark) + std::string(kCsvHeaderRow));
  }

  bool SendItem(const ReportItem& item) override {
    // What every row of the item repeats is put together once.
    std::string& lead = lead_;
    lead = reportFields_;
    lead += std::to_string(item.number);
    lead += ',';
    AppendField(lead, item.description);
    const std::string_view dealersOnly = item.dealersOnly ? "yes," : ",";
    std::string& rows = itemRows_;
    rows.clear();
    const auto row = [&](const ReportOffer* offer, std::string_view note) {
      rows += lead;
      AppendField(rows, offer->price, AppendCsvField);
      for (const std::string* field : {&offer->vendor, &offer->phone1, &offer->phone2}) AppendField(rows, *field);
      rows += dealersOnly;
      AppendCsvTextField(rows, cp437::ToUtf8(note));
      rows += "\r\n";
    };
    const ReportOffer none;
    if (item.offers.empty()) row(&none, item.note);
    for (std::size_t n = 0; n < item.offers.size(); ++n) row(&item.offers[n], n == 0 ? item.note : "");
    rows_ += std::max<std::uint64_t>(1, item.offers.size());
    return SendBytes(rows);
  }

  std::optional<std::uint64_t> OwnCount() const override { return rows_; }

 private:
  std::uint64_t rows_ = 0;  // of the report under way, kept ones and held ones alike

  // A field of code page 437 text in UTF-8, and the comma after it.
  void AppendField(std::string& row, std::string_view codePage,
                   void (*append)(std::string&, std::string_view) = AppendCsvTextField) {
    utf8_.clear();
    cp437::AppendUtf8(utf8_, codePage);
    append(row, utf8_);
    row += ',';
  }

  std::string utf8_;  // a field on its way
  std::string lead_;      // the fields every row of the item starts with
  std::string itemRows_;  // the item's rows, on their way
  std::string reportFields_;  // the category and the search, for every row of the report
};

}  // namespace

std::unique_ptr<PrinterDestination> MakeCsvDestination(std::string path) {
  return std::make_unique<CsvDestination>(std::move(path));
}

}  // namespace qf
