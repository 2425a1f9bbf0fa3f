// Items of any bytes as a csv: destination writes them, read back with a plain reading of RFC
// 4180: every row has its ten fields, each the code page 437 text it was given, in UTF-8, and the
// file starts with the byte-order mark and the header row once.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/printer/csv_destination.h"
#include "platform/text/cp437.h"
#include "support/temp_folder.h"

namespace {

using Row = std::vector<std::string>;

const std::string& Path() {
  static qf::test::TempFolder folder("quillfen-fuzz-rows");
  static const std::string path = folder.Path("rows.csv");
  return path;
}

// Records ended by CR LF; a field quoted when it starts with a quote, whose doubled quotes stand
// for one; false on anything else.
bool ReadRows(const std::string& text, std::vector<Row>& rows) {
  std::size_t at = 0;
  while (at < text.size()) {
    Row row(1);
    for (;;) {
      if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
          if (at >= text.size()) return false;
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              row.back() += '"';
              ++at;
              continue;
            }
            ++at;
            break;
          }
          row.back() += text[at];
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          if (text[at] == '"') return false;
          row.back() += text[at++];
        }
      }
      if (at < text.size() && text[at] == ',') {
        ++at;
        row.emplace_back();
        continue;
      }
      if (text.compare(at, 2, "\r\n") != 0) return false;
      at += 2;
      break;
    }
    rows.push_back(row);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  qf::ReportStart start{input.ConsumeRandomLengthString(16), input.ConsumeRandomLengthString(64), "2027-01-02"};
  qf::ReportItem item;
  item.number = input.ConsumeIntegral<int>();
  item.description = input.ConsumeRandomLengthString(64);
  item.dealersOnly = input.ConsumeBool();
  item.note = input.ConsumeRandomLengthString(128);
  const int offers = input.ConsumeIntegralInRange(0, 3);
  for (int n = 0; n < offers; ++n) {
    item.offers.push_back({input.ConsumeRandomLengthString(16), input.ConsumeRandomLengthString(32),
                           input.ConsumeRandomLengthString(24), input.ConsumeRandomLengthString(24)});
  }

  std::remove(Path().c_str());
  auto destination = qf::MakeCsvDestination(Path());
  if (!destination->StartReport(start) || !destination->Send("a printed line") ||
      !destination->Send(qf::PrinterEvent::PageEnd) || !destination->SendItem(item) || !destination->SendHeld() ||
      !destination->FinishJob("title")) {
    std::abort();
  }
  destination->Close();

  const std::string text = qf::test::ReadWholeFile(Path());
  const std::string mark = "\xEF\xBB\xBF";
  std::vector<Row> rows;
  if (!text.starts_with(mark + std::string(qf::kCsvHeaderRow)) || !ReadRows(text.substr(mark.size()), rows)) std::abort();
  if (rows.size() != 1 + std::max<std::size_t>(item.offers.size(), 1)) std::abort();
  const auto utf8 = [](const std::string& codePage) { return qf::cp437::ToUtf8(codePage); };
  // Text a spreadsheet would take for a formula stands behind an apostrophe.
  const auto asText = [&](const std::string& codePage) {
    const std::string field = utf8(codePage);
    return !field.empty() && std::string("=+-@\t\r").find(field.front()) != std::string::npos ? "'" + field : field;
  };
  for (std::size_t n = 1; n < rows.size(); ++n) {
    const qf::ReportOffer none;
    const qf::ReportOffer& offer = item.offers.empty() ? none : item.offers[n - 1];
    const Row expected{asText(start.category), asText(start.search), std::to_string(item.number), asText(item.description),
                       utf8(offer.price), asText(offer.vendor), asText(offer.phone1), asText(offer.phone2),
                       item.dealersOnly ? "yes" : "", n == 1 ? asText(item.note) : ""};
    if (rows[n] != expected) std::abort();
  }
  return 0;
}
