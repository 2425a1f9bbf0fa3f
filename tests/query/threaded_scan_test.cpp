// The threaded scan over a list file that changes while it is read: every kept line is a whole
// line the file held, in file order, none twice, and the scan ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "query/item_scan.h"
#include "support/fake_machine.h"

namespace qf::test {
namespace {

// Line n holds VGA when n is a multiple of 7; the kept lines are told apart by their numbers.
std::string Lines(const std::string& lead, int from, int count) {
  std::string text;
  for (int n = from; n < from + count; ++n) text += lead + " " + std::to_string(n) + (n % 7 == 0 ? " VGA" : " mono") + "|1~1\r\n";
  return text;
}

int NumberOf(const std::string& line) { return std::stoi(line.substr(line.find(' ') + 1)); }

TEST(ThreadedScan, AFileThatShrinksOrGrowsWhileItIsReadGivesWholeLinesInOrderAndEnds) {
  constexpr int kLines = 3000;
  for (const bool grows : {false, true}) {
    for (const int threads : {2, 8}) {
      SCOPED_TRACE(std::string(grows ? "grows" : "shrinks") + ", " + std::to_string(threads) + " threads");
      TempFolder folder("qf-threaded-scan");
      const std::string list = Lines("Item", 0, kLines);
      const std::string path = folder.Write("XT.SVV", list);
      // Cut after a whole line, half way; or a second part written after the first.
      const std::size_t cut = list.find('\n', list.size() / 2) + 1;
      FakeProgram fake;
      fake.m.files.OpenInput(kListChannel, path);
      fake.p.searchTerms = {"", "VGA", "", ""};
      int checkPoints = 0;
      fake.backend.atCheckPoint = [&](Machine&, CheckKind) {
        if (++checkPoints != 300) return;
        if (grows) {
          std::ofstream(path, std::ios::app | std::ios::binary) << Lines("Later", kLines, 1000);
        } else {
          ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(cut)), 0);
        }
      };
      ListScan scan(fake.p, ScanThreading{threads, 1009, 0, 0});
      std::vector<int> kept;
      std::string line;
      for (int calls = 0; calls < 10000 && scan.Next(line); ++calls) {
        ASSERT_TRUE(line.ends_with(" VGA|1~1")) << line;
        const int n = NumberOf(line);
        ASSERT_EQ(line, (n < kLines ? "Item " : "Later ") + std::to_string(n) + " VGA|1~1");
        if (!kept.empty()) {
          ASSERT_GT(n, kept.back());
        }
        kept.push_back(n);
      }
      EXPECT_TRUE(scan.AtEnd());
      ASSERT_FALSE(kept.empty());
      // What was read before the cut may still be kept; what was written after it is.
      if (grows) {
        EXPECT_EQ(kept.back(), kLines + 1000 - 1 - (kLines + 1000 - 1) % 7);
      }
    }
  }
}

}  // namespace
}  // namespace qf::test
