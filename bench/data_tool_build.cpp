// The data tool's build over a category of 100,000 rows: in the plain form, and as a spreadsheet
// writes it (semicolons, Windows-1252, $ and thousands separators in decimal-comma form, every
// row repeating its item's description).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "build.h"
#include "support/temp_folder.h"

namespace {

// Times BuildDataFiles on a source folder generated on disk, once for each of two spellings of the
// same prices. Source writes the folder and sets the options that match its spelling; Build
// constructs it before the timing loop, so generating the files is not measured, and keeps it
// alive until the last pass has read them.
constexpr int kRows = 100000;
constexpr int kPricesPerItem = 4;

struct Source {
  explicit Source(bool spreadsheet) {
    const char sep = spreadsheet ? ';' : ',';
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(folder.Path(name)) << text; };
    write("vendors.csv", std::string("number") + sep + "name" + sep + "phone1" + sep + "phone2\n1" + sep +
                             "Vendor" + sep + sep + "\n");
    std::string table = spreadsheet ? "Price;Description;Vendor;Notes\r\n" : "description,vendor,price\n";
    for (int n = 0; n < kRows; ++n) {
      // Four consecutive rows share a number, which makes 25,000 items. The byte E9 is an accented
      // e in Windows-1252 and is not valid UTF-8 here, so it goes with the encoding option set
      // below.
      const std::string description = "Caf\xE9 386-25 model " + std::to_string(n / kPricesPerItem);
      // Stays within 10000 to 99999, always five digits, so the cuts below are in range: n = 5
      // gives 10005, written as 100.05 or $100,05.
      const std::string cents = std::to_string(10000 + n % 90000);
      const std::string dollars = cents.substr(0, cents.size() - 2);
      if (spreadsheet) {
        const std::string grouped = dollars.size() > 3 ? dollars.substr(0, dollars.size() - 3) + "." + dollars.substr(dollars.size() - 3) : dollars;
        table += "$" + grouped + "," + cents.substr(cents.size() - 2) + ";" + description + ";1;\r\n";
      } else {
        // Only the first row of an item names it; the other three start with an empty field, as in
        // ",1,100.05" for n = 5.
        table += (n % kPricesPerItem == 0 ? "Cafe 386-25 model " + std::to_string(n / kPricesPerItem) : "") + ",1," +
                 dollars + "." + cents.substr(cents.size() - 2) + "\n";
      }
    }
    // Only 386 gets the rows; the rest get the header line, cut just after its newline.
    for (const char* category : {"XT", "286", "386", "486", "OTHERS"}) {
      write(std::string(category) + ".csv", std::string(category) == "386" ? table : table.substr(0, table.find('\n') + 1));
    }
    std::string colours;
    for (int i = 1; i <= 22; ++i) colours += "7\n";
    write("zqcolors", colours);
    for (const char* name : {"HelloPUB", "ZQOrdPUB", "ZQMenu", "ZQPage1", "ZQPage2", "ZQComp1", "ZQSearch", "ZQPrint"}) {
      write(name, "text\n");
    }
    options.groupRepeated = spreadsheet;
    options.decimalComma = spreadsheet;
    if (spreadsheet) options.encoding = qf::data_tool::SourceEncoding::Cp1252;
  }
  qf::test::TempFolder folder;
  qf::data_tool::BuildOptions options;
};

void Build(benchmark::State& state, bool spreadsheet) {
  const Source source(spreadsheet);
  for (auto _ : state) {
    const auto files = qf::data_tool::BuildDataFiles(source.folder.path(), source.options);
    benchmark::DoNotOptimize(files.size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BuildPlainRows(benchmark::State& state) { Build(state, false); }
void BM_BuildSpreadsheetRows(benchmark::State& state) { Build(state, true); }

BENCHMARK(BM_BuildPlainRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSpreadsheetRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
