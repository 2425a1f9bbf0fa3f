// The data tool's build over a category with a fault on every row, beside the same table without
// faults: 100,000 and 1,000,000 rows. Time should grow with the rows alone (10 times the rows,
// about 10 times the time) and stay near the clean table's; the faults kept stop at the first 50.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "build.h"
#include "support/temp_folder.h"

namespace {

struct Source {
  Source(int rows, bool faulty) {
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(folder.Path(name)) << text; };
    write("vendors.csv", "number,name,phone1,phone2\n1,Vendor,,\n");
    std::string table = "description,vendor,price\n";
    for (int n = 0; n < rows; ++n) {
      table += "Ashgrove 386-25 model " + std::to_string(n) + ",1," + (faulty ? "(25.09)" : "25.09") + "\n";
    }
    for (const char* category : {"XT", "286", "386", "486", "OTHERS"}) {
      write(std::string(category) + ".csv", std::string(category) == "386" ? table : "description,vendor,price\n");
    }
    std::string colours;
    for (int i = 1; i <= 22; ++i) colours += "7\n";
    write("zqcolors", colours);
    for (const char* name : {"HelloPUB", "ZQOrdPUB", "ZQMenu", "ZQPage1", "ZQPage2", "ZQComp1", "ZQSearch", "ZQPrint"}) {
      write(name, "text\n");
    }
  }
  qf::test::TempFolder folder;
};

void BM_BuildRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool faulty = state.range(1) != 0;
  const Source source(rows, faulty);
  std::size_t kept = 0;
  for (auto _ : state) {
    qf::data_tool::BuildReport report;
    const auto files = qf::data_tool::BuildDataFiles(source.folder.path(), {}, &report);
    benchmark::DoNotOptimize(files.size());
    kept = report.faults.shown().size();
    if (faulty && report.faults.errors() != rows) state.SkipWithError("not every row's fault was counted");
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["faults_kept"] = static_cast<double>(kept);
}

BENCHMARK(BM_BuildRows)
    ->ArgNames({"rows", "faulty"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
