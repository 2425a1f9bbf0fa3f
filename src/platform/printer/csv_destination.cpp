#include "platform/printer/csv_destination.h"

#include "platform/text/cp437.h"
#include "platform/printer/path_destination.h"

namespace qf {

void AppendCsvField(std::string& row, std::string_view utf8) {
  if (utf8.find_first_of("\",;\r\n") == std::string_view::npos) {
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

namespace {

// UTF-8, so that spreadsheet programs do not take it for their local code page.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvDestination : public PathDestination {
 public:
  explicit CsvDestination(std::string path) : PathDestination(std::move(path), ByteForm::Utf8Text) {}

  // The printed layout (lines, page ends, condensed print) does not reach the rows: only items do.
  bool Send(std::string_view) override { return SendBytes({}); }
  bool Send(PrinterEvent) override { return SendBytes({}); }

  bool StartReport(const ReportStart& start) override {
    start_ = start;
    if (HoldsBytes()) return SendBytes({});
    return SendBytes(std::string(kByteOrderMark) + std::string(kCsvHeaderRow));
  }

  bool SendItem(const ReportItem& item) override {
    std::string rows;
    const auto row = [&](const ReportOffer* offer, std::string_view note) {
      const auto text = [&](std::string_view codePage) {
        AppendCsvField(rows, cp437::ToUtf8(codePage));
        rows += ',';
      };
      text(start_.category);
      text(start_.search);
      rows += std::to_string(item.number) + ',';
      text(item.description);
      text(offer != nullptr ? offer->price : "");
      text(offer != nullptr ? offer->vendor : "");
      text(offer != nullptr ? offer->phone1 : "");
      text(offer != nullptr ? offer->phone2 : "");
      rows += item.dealersOnly ? "yes," : ",";
      AppendCsvField(rows, cp437::ToUtf8(note));
      rows += "\r\n";
    };
    if (item.offers.empty()) row(nullptr, item.note);
    for (std::size_t n = 0; n < item.offers.size(); ++n) row(&item.offers[n], n == 0 ? item.note : "");
    return SendBytes(rows);
  }

 private:
  ReportStart start_;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakeCsvDestination(std::string path) {
  return std::make_unique<CsvDestination>(std::move(path));
}

}  // namespace qf
