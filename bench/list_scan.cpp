// The price list over a category of a million lines: the first page, a search that reads the
// whole file for its page, paging forward to the table's end, opening an item, and whether memory
// grows with the file (peak resident size before and after scanning all of it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/records.h"
#include "data/unpack.h"
#include "query/matching_items.h"
#include "support/fake_machine.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kRareEvery = 50000;  // lines that hold the rare word: 20 in the file

struct Category {
  // Written line by line, so that building the file does not itself raise the peak size.
  Category() : listPath(folder.Path("XT.SVV")), pricePath(folder.Path("XT.RND")), vendorPath(folder.Path("VENDORS.RE2")) {
    std::ofstream list(listPath, std::ios::binary);
    std::ofstream prices(pricePath, std::ios::binary);
    for (int n = 1; n <= kLines; ++n) {
      list << (n % kRareEvery == 0 ? "Rare board " : "Turbo XT clone ") << n << " 640K|" << n << "~1\r\n";
      prices << qf::EncodePriceRecord({1, n});
    }
    std::ofstream(vendorPath, std::ios::binary) << qf::EncodeVendorRecord({"Vendor", "555-0001", "555-0002"});
  }
  qf::test::TempFolder folder;
  std::string listPath, pricePath, vendorPath;
};

const Category& TheCategory() {
  static const Category category;
  return category;
}

struct Open {
  explicit Open(const Category& c) {
    fake.m.files.OpenInput(qf::kListChannel, c.listPath);
    fake.m.files.OpenRandom(qf::kPriceChannel, c.pricePath, qf::kPriceRecordLength);
    fake.m.files.OpenRandom(qf::kVendorChannel, c.vendorPath, qf::kVendorRecordLength);
  }
  void Search(const char* term) {
    fake.p.searchTerms = {"", term, "", ""};
    fake.m.files.Rewind(qf::kListChannel);
    itemCount = 0;
    fake.m.console.Locate(2, 1);
    qf::LoadMatchingItems(fake.p, itemCount);
  }
  qf::test::FakeProgram fake;
  int itemCount = 0;
};

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_FirstPage(benchmark::State& state) {
  Open open(TheCategory());
  for (auto _ : state) {
    open.Search("");
    benchmark::DoNotOptimize(open.itemCount);
  }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMicrosecond);

// Twenty matches spread over the whole file: the first page reads all million lines.
void BM_RareSearchFirstPage(benchmark::State& state) {
  Open open(TheCategory());
  for (auto _ : state) {
    open.Search("RARE");
    if (open.itemCount != 20) state.SkipWithError("expected 20 matches");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RareSearchFirstPage)->Unit(benchmark::kMillisecond);

// The first page and 39 more, reading on from where each scan stopped: entries 1 to 800.
void BM_PageForwardTo800(benchmark::State& state) {
  Open open(TheCategory());
  for (auto _ : state) {
    open.Search("");
    for (int page = 2; page <= 40; ++page) qf::LoadMatchingItems(open.fake.p, open.itemCount);
    if (open.itemCount != 800) state.SkipWithError("expected 800 entries");
  }
}
BENCHMARK(BM_PageForwardTo800)->Unit(benchmark::kMicrosecond);

void BM_OpenItem(benchmark::State& state) {
  Open open(TheCategory());
  std::string entry;
  for (auto _ : state) {
    entry = std::string(55, 'x') + "    1.00|500000~6";
    qf::UnpackItemDetail(open.fake.p, entry);
    benchmark::DoNotOptimize(entry.data());
  }
}
BENCHMARK(BM_OpenItem)->Unit(benchmark::kMicrosecond);

// A search without a match reads every line; the peak resident size must not grow by the file.
void BM_WholeFileMemory(benchmark::State& state) {
  Open open(TheCategory());
  open.Search("");
  const long before = PeakResidentKb();
  for (auto _ : state) open.Search("NOWHERE");
  state.counters["peak_kb_before"] = static_cast<double>(before);
  state.counters["peak_kb_after"] = static_cast<double>(PeakResidentKb());
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(TheCategory().listPath) / 1024);
}
BENCHMARK(BM_WholeFileMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
