// The scan against a plain reading of the same rule: every line read byte by byte, its key
// copied and upper-cased, every line one check point. Over generated and damaged list files, on
// every path of the vector search, the two readers must keep the same lines and, through the
// same list page and report, leave the same screens, item table and paper, also when a key cuts
// the scan at any check point.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "query/item_scan.h"
#include "query/matching_items.h"
#include "query/term_prefilter.h"
#include "support/fake_machine.h"
#include "support/list_fixture.h"
#include "support/plain_scan.h"

namespace qf::test {
namespace {

// --- The reference: the rule as plainly as it can be written (support/plain_scan.h), as a
// source of kept lines for the program's own list page and report.

class PlainKeptLines final : public KeptLines {
 public:
  PlainKeptLines(Program& p, PlainReader& reader) : p_(p), reader_(reader) {}
  bool Next(std::string& line) override {
    while (!reader_.AtEnd()) {
      line = reader_.Line();
      p_.m.CheckPoint(CheckKind::ScanLine);
      if (PlainMatches(p_.searchTerms, line)) return true;
    }
    return false;
  }
  bool AtEnd() override { return reader_.AtEnd(); }

 private:
  Program& p_;
  PlainReader& reader_;
};

// --- The runs.

struct CutAtCheckPoint {};

// Counts check points; lets them pass at once (as the headless back end does) up to the one
// where the scan is to be cut, as a key pressed with <AFTER n> would cut it.
class CountingBackend : public FakeBackend {
 public:
  std::uint64_t cutAt = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t passed = 0;
  std::function<void()> atCut;
  void CheckPoint(Machine&, CheckKind) override {
    if (++passed != cutAt) return;
    if (atCut) atCut();
    throw CutAtCheckPoint{};
  }
  std::uint64_t QuietCheckPoints() override { return cutAt - passed - 1; }
  void PassCheckPoints(std::uint64_t n) override {
    ASSERT_LT(passed + n, cutAt);
    passed += n;
  }
};

struct Outcome {
  std::vector<CellGrid> screens;  // after each call of the scan
  std::vector<std::array<int, 3>> cursors;  // row, column, shown
  std::vector<std::string> table;
  std::string paper;
  std::string paperAtCut;  // what was on paper when the key came
  std::uint64_t checkPoints = 0;
  bool cut = false;
  int itemCount = 0;
};

struct Case {
  std::string name;
  std::string list;
  std::array<std::string, 4> terms;
};

// The scan as the program runs it, or with the threads and chunks given.
Outcome RunScan(const Case& c, bool printing, std::uint64_t cutAt, bool plain, const ScanThreading* threading = nullptr) {
  TempFolder folder("qf-scan");
  const std::string listPath = folder.Write("XT.SVV", c.list);
  CountingBackend backend;
  backend.cutAt = cutAt;
  Machine m(backend, folder.Path("paper"));
  Program p{m};
  for (int slot = 1; slot <= kColourSlots; ++slot) p.colours.slots[slot] = slot % 16;
  m.files.OpenInput(kListChannel, listPath);
  m.files.OpenRandom(kPriceChannel, folder.Write("XT.RND", PriceFile(NumberedPrices(50))), kPriceRecordLength);
  m.files.OpenRandom(kVendorChannel, folder.Write("VENDORS.RE2", VendorFile(NumberedVendors(3))), kVendorRecordLength);
  p.searchTerms = c.terms;
  if (printing) {
    p.printerOn = true;
    m.printer.SetWidth(134);
    m.printer.Open();
  }
  PlainReader reader{c.list};
  Outcome out;
  backend.atCut = [&] { out.paperAtCut = folder.Read("paper"); };
  m.console.Locate(2, 1);
  try {
    // Paging on until a call keeps nothing (the end of the file); a report is one call.
    for (int calls = 0; calls < 1000; ++calls) {
      const int before = out.itemCount;
      if (plain) {
        PlainKeptLines lines(p, reader);
        LoadMatchingItems(p, lines, out.itemCount);
      } else if (threading != nullptr) {
        ListScan lines(p, *threading);
        LoadMatchingItems(p, lines, out.itemCount);
      } else {
        LoadMatchingItems(p, out.itemCount);
      }
      out.screens.push_back(m.console.Cells());
      out.cursors.push_back({m.console.Row(), m.console.Col(), m.console.CursorVisible()});
      if (printing || out.itemCount == before) break;
    }
  } catch (const CutAtCheckPoint&) {
    out.cut = true;
    out.screens.push_back(m.console.Cells());
  }
  m.printer.Close();
  out.paper = folder.Read("paper");
  // Printed lines are held back for large writes, but never past a check point with a key due.
  if (out.cut) {
    EXPECT_EQ(out.paperAtCut, out.paper);
  }
  out.table.assign(p.itemTable.begin(), p.itemTable.end());
  out.checkPoints = backend.passed;
  return out;
}

std::string Words(std::mt19937& random, int count) {
  static const std::vector<std::string> words = {"Ashgrove", "386SX-16", "4mb", "VGA", "svga", "Mono", "Color",
                                                 "40MB", "HD", "Tower", "plotter", "*Dealer", "\x90" "cran", "86"};
  std::string text;
  for (int n = 0; n < count; ++n) text += (n ? " " : "") + words[random() % words.size()];
  return text;
}

std::vector<Case> Cases() {
  std::mt19937 random(1991);
  std::string generated;
  for (int n = 1; n <= 3000; ++n) generated += Words(random, 3 + static_cast<int>(random() % 5)) + "|" + std::to_string(n % 50 + 1) + "~1\r\n";

  // Damage of every kind the reader and the rule must get right.
  std::string damaged;
  damaged += "VGA without a bar\r\n";
  damaged += "\r\n\n\r\r\n";
  damaged += "Lone\rCR VGA|1~1\r\n";
  damaged += "Term after the bar|VGA 1~1\r\n";
  damaged += "Split VG\nA|2~1\r\n";
  damaged += std::string(Files::kMaxLineLength - 3, 'x') + "VGA|3~1\r\n";  // the term ends at the limit
  damaged += std::string(Files::kMaxLineLength - 2, 'x') + "VGA|4~1\r\n";  // the term crosses it
  damaged += std::string(300000, 'y') + " VGA|5~1\n";                       // longer than a read
  damaged += "vga mono tab\there|6~2\n";
  for (int n = 0; n < 500; ++n) damaged += "filler line " + std::to_string(n) + "|7~1\r\n";
  damaged += "\x90" "CRAN VGA|8~1\r\n";
  damaged += "last before the end VGA|9~1\r\n";
  damaged += "\x1A" "After the Ctrl-Z VGA|10~1\r\n";

  std::string unfinished = generated.substr(0, 5000) + "Unfinished VGA line|3~1";

  std::vector<Case> cases;
  const std::vector<std::array<std::string, 4>> termSets = {
      {"", "VGA", "", ""},  {"", "VGA", "MB", "PLOTTER"}, {"", "", "VGA", ""}, {"", "86", "", ""},
      {"", "MONO", "", "COLOR"}, {"", "vga", "", ""},   {"", "\r", "VGA", ""}, {"", "\x90" "CRAN", "", ""},
      {"", "A", "", ""},     {"", "|", "", ""},           {"", "TOWER", "COLOR", "40MB"}};
  for (const auto& terms : termSets) {
    const std::string label = terms[1] + "/" + terms[2] + "/" + terms[3];
    cases.push_back({"generated " + label, generated, terms});
    cases.push_back({"damaged " + label, damaged, terms});
  }
  cases.push_back({"unfinished last line", unfinished, {"", "VGA", "", ""}});
  cases.push_back({"early Ctrl-Z", generated.substr(0, 2000) + "\x1A" + generated, {"", "VGA", "", ""}});
  return cases;
}

std::vector<std::pair<std::string, ScanPath>> Paths() {
  std::vector<std::pair<std::string, ScanPath>> paths;
  for (const auto& [name, path] : {std::pair{"portable", ScanPath::Portable}, {"sse2", ScanPath::Sse2}, {"avx2", ScanPath::Avx2}, {"avx512bw", ScanPath::Avx512}}) {
    if (ScanPathAvailable(path)) paths.emplace_back(name, path);
  }
  return paths;
}

void ExpectSame(const Outcome& want, const Outcome& got, const std::string& what) {
  EXPECT_EQ(got.cut, want.cut) << what;
  EXPECT_EQ(got.checkPoints, want.checkPoints) << what;
  EXPECT_EQ(got.itemCount, want.itemCount) << what;
  EXPECT_EQ(got.paper, want.paper) << what;
  EXPECT_EQ(got.table, want.table) << what;
  EXPECT_EQ(got.cursors, want.cursors) << what;
  ASSERT_EQ(got.screens.size(), want.screens.size()) << what;
  for (std::size_t n = 0; n < want.screens.size(); ++n) EXPECT_TRUE(got.screens[n] == want.screens[n]) << what << ", screen " << n;
}

// Thread counts, each with a chunk size that puts chunk boundaries everywhere in the lines (in
// a term, on the "|", between CR and LF) and lines longer than a chunk, the threads starting at
// once or after a first stretch read in order; and chunks large enough for a common term to end
// the workers' part.
std::vector<ScanThreading> Threadings() {
  std::vector<ScanThreading> threadings;
  for (const auto& [threads, chunkBytes, inOrderBytes] :
       {std::tuple{1, 97, 0}, {2, 97, 0}, {4, 4099, 1000}, {8, 331, 61}, {2, 65536, 0}}) {
    threadings.push_back({threads, chunkBytes, 0, inOrderBytes});
  }
  return threadings;
}

std::string Label(const ScanThreading& t) {
  return std::to_string(t.threads) + " threads, chunks of " + std::to_string(t.chunkBytes) + " after " +
         std::to_string(t.inOrderBytes) + " bytes in order";
}

class ScanDifferential : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("QUILLFEN_SCAN_PATH"); }
};

TEST_F(ScanDifferential, EveryPathKeepsWhatThePlainRuleKeeps) {
  for (const Case& c : Cases()) {
    for (const bool printing : {false, true}) {
      const Outcome want = RunScan(c, printing, std::numeric_limits<std::uint64_t>::max(), true);
      for (const auto& [name, path] : Paths()) {
        setenv("QUILLFEN_SCAN_PATH", name.c_str(), 1);
        ASSERT_EQ(ChosenScanPath(), path);
        ExpectSame(want, RunScan(c, printing, std::numeric_limits<std::uint64_t>::max(), false),
                   c.name + (printing ? ", report" : ", list") + ", " + name);
      }
    }
  }
}

TEST_F(ScanDifferential, AKeyAtAnyCheckPointCutsTheScanAtTheSameLine) {
  std::mt19937 random(5);
  for (const Case& c : Cases()) {
    for (const bool printing : {false, true}) {
      const std::uint64_t total = RunScan(c, printing, std::numeric_limits<std::uint64_t>::max(), true).checkPoints;
      for (int k = 0; k < 3; ++k) {
        const std::uint64_t cutAt = k == 0 ? 1 : 1 + random() % total;
        const Outcome want = RunScan(c, printing, cutAt, true);
        for (const auto& [name, path] : Paths()) {
          setenv("QUILLFEN_SCAN_PATH", name.c_str(), 1);
          ExpectSame(want, RunScan(c, printing, cutAt, false),
                     c.name + (printing ? ", report" : ", list") + ", cut at " + std::to_string(cutAt) + ", " + name);
        }
      }
    }
  }
}

TEST_F(ScanDifferential, EveryThreadCountKeepsWhatThePlainRuleKeeps) {
  for (const Case& c : Cases()) {
    for (const bool printing : {false, true}) {
      const Outcome want = RunScan(c, printing, std::numeric_limits<std::uint64_t>::max(), true);
      for (const ScanThreading& threading : Threadings()) {
        ExpectSame(want, RunScan(c, printing, std::numeric_limits<std::uint64_t>::max(), false, &threading),
                   c.name + (printing ? ", report" : ", list") + ", " + Label(threading));
      }
    }
  }
}

TEST_F(ScanDifferential, AKeyAtAnyCheckPointCutsAThreadedScanAtTheSameLine) {
  std::mt19937 random(8);
  for (const Case& c : Cases()) {
    for (const bool printing : {false, true}) {
      const std::uint64_t total = RunScan(c, printing, std::numeric_limits<std::uint64_t>::max(), true).checkPoints;
      for (const ScanThreading& threading : Threadings()) {
        const std::uint64_t cutAt = 1 + random() % total;
        ExpectSame(RunScan(c, printing, cutAt, true), RunScan(c, printing, cutAt, false, &threading),
                   c.name + (printing ? ", report" : ", list") + ", cut at " + std::to_string(cutAt) + ", " + Label(threading));
      }
    }
  }
}

}  // namespace
}  // namespace qf::test
