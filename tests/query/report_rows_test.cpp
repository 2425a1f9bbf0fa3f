// A report to a csv: file, read back the way a spreadsheet user's script would (Python's csv
// module), field for field: one row per offer, the header row and byte-order mark once per file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/list_fixture.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kHeader{"category", "search", "item", "description", "price", "vendor",
                                       "phone 1", "phone 2", "dealers only", "note"};

// The rows of the file as Python's csv module reads them, the byte-order mark taken off.
Rows ReadBack(const std::string& path) {
  const std::string command =
      "python3 -c 'import csv,sys\n"
      "for row in csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8-sig\")):\n"
      "  sys.stdout.write(\"\\x1f\".join(row) + \"\\x1e\")' '" + path + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pipe == nullptr || ::pclose(pipe) != 0) return {};
  Rows rows;
  std::vector<std::string> row(1);
  for (const char c : out) {
    if (c == '\x1e') {
      rows.push_back(row);
      row.assign(1, "");
    } else if (c == '\x1f') {
      row.emplace_back();
    } else {
      row.back() += c;
    }
  }
  return rows;
}

std::vector<std::string> Row(const std::string& search, int item, const std::string& description,
                             const std::string& price, int vendor, bool dealersOnly = false, const std::string& note = "") {
  const std::string n = std::to_string(vendor);
  if (vendor == 0) return {"XT", search, std::to_string(item), description, price, "", "", "", dealersOnly ? "yes" : "", note};
  return {"XT", search, std::to_string(item), description, price, "Vendor " + n, "555-000" + n, "555-100" + n,
          dealersOnly ? "yes" : "", note};
}

// The error line unpacking prints for an item whose record cannot be read, as its note.
std::string UnpackNote(const std::string& description, const std::string& price, const std::string& reference) {
  std::string entry = description;
  entry.resize(55, ' ');
  entry += price + reference;
  entry.resize(75, ' ');
  return "*************Error unpacking " + entry + " vdrnum= 0";
}

TEST(CsvReport, EveryOfferIsARowThatReadsBackFieldForField) {
  constexpr char kAwkward[] = "Bad\0\x0C\x0F name *";
  const std::string awkward(kAwkward, sizeof kAwkward - 1);
  const std::string list = "Quote \"this\", comma, semi; ok|1~2\r\n" + awkward + "|3~1\r\n" +
                           "No prices|4~0\r\nBroken|5~2\r\nAll broken|7~1\r\n";
  const std::vector<PriceRecord> prices{{1, -500}, {2, 2147483647}, {3, -2147483647 - 1}, {1, 100},
                                        {0, 100},  {1, 250},        {0, 300}};
  ScenarioOptions options;
  options.printer = "csv:report.csv";
  TempFolder keep("qf-csv");
  options.afterRun = [&](const std::filesystem::path& dir) {
    std::filesystem::copy_file(dir / "report.csv", keep / "report.csv");
  };
  const std::string keys = std::string(kToMainMenu) + "<F4><ENTER>a<ENTER>" + "<F4><ENTER>abroken<ENTER><ENTER>";
  const auto r = RunScenario(CategoryFixture(list, prices), keys, options);
  ASSERT_EQ(r.status, 0) << r.error;

  ASSERT_TRUE(r.printed.starts_with("\xEF\xBB\xBF" "category,search,item,"));
  EXPECT_EQ(r.printed.find("\xEF\xBB\xBF", 1), std::string::npos) << "one byte-order mark";
  EXPECT_EQ(r.printed.find("\r\ncategory,"), std::string::npos) << "one header row";
  EXPECT_EQ(r.printed.find_first_of(std::string("\f\x0F\0", 3)), std::string::npos) << "no printer bytes";

  const std::string broken = UnpackNote("Broken", "    1.00", "|5~2");
  const Rows expected{
      kHeader,
      Row("", 1, "Quote \"this\", comma, semi; ok", "-5.00", 1),
      Row("", 1, "Quote \"this\", comma, semi; ok", "21474836.47", 2),
      Row("", 2, "Bad \u2640\u263c name", "-21474836.48", 3, true),
      Row("", 3, "No prices", "", 0),
      Row("", 4, "Broken", "2.50", 1, false, broken),
      Row("", 5, "All broken", "", 0, false, UnpackNote("All broken", "    3.00", "|7~1")),
      Row("BROKEN", 1, "Broken", "2.50", 1, false, broken),
      Row("BROKEN", 2, "All broken", "", 0, false, UnpackNote("All broken", "    3.00", "|7~1")),
  };
  EXPECT_EQ(ReadBack(keep.Path("report.csv")), expected);
}

// A description that a spreadsheet would take for a formula reads back as text behind an
// apostrophe, wherever it came from; a negative price stays a number.
TEST(CsvReport, ATextThatWouldBeAFormulaIsKeptAsText) {
  const std::string list = "=1+2 cable|1~1\r\n@SUM(A1) mouse|2~1\r\n+12V fan|3~1\r\n-20% sale|4~1\r\nPlain=text|5~1\r\n";
  const std::vector<PriceRecord> prices{{1, -500}, {1, 100}, {1, 200}, {1, 300}, {1, 400}};
  ScenarioOptions options;
  options.printer = "csv:report.csv";
  TempFolder keep("qf-csv-formula");
  options.afterRun = [&](const std::filesystem::path& dir) {
    std::filesystem::copy_file(dir / "report.csv", keep / "report.csv");
  };
  const auto r = RunScenario(CategoryFixture(list, prices), std::string(kToMainMenu) + "<F4><ENTER>a<ENTER>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  const Rows expected{
      kHeader,
      Row("", 1, "'=1+2 cable", "-5.00", 1),
      Row("", 2, "'@SUM(A1) mouse", "1.00", 1),
      Row("", 3, "'+12V fan", "2.00", 1),
      Row("", 4, "'-20% sale", "3.00", 1),
      Row("", 5, "Plain=text", "4.00", 1),
  };
  EXPECT_EQ(ReadBack(keep.Path("report.csv")), expected);
}

// A report cut short keeps the rows of the items printed before it stopped, as text does.
TEST(CsvReport, AReportCutShortKeepsItsRowsSoFar) {
  ScenarioOptions options;
  options.printer = "csv:report.csv";
  const auto files = CategoryFixture(NumberedItems(40), NumberedPrices(40));
  const auto r = RunScenario(files, std::string(kToMainMenu) + "<F4><ENTER>a<ENTER><AFTER 12><F2>", options);
  ASSERT_EQ(r.status, 0) << r.error;
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = r.printed.find("\r\n", at)) != std::string::npos; at += 2) ++rows;
  EXPECT_GT(rows, 2u);
  EXPECT_LT(rows, 41u);
  EXPECT_TRUE(r.printed.ends_with("555-1001,,\r\n")) << "whole rows only";
}

}  // namespace
}  // namespace qf::test
