// The check's findings: every defect once, at its place, and nothing on sound data.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "build.h"
#include "check.h"
#include "core/records.h"
#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::Files;
using test::ScratchFolder;

// Builds source and writes the result into dir, replacing files of the same name and leaving
// others alone. The source lives in a folder of its own that is gone on return, so dir holds
// nothing but data files.
void WriteBuilt(const std::filesystem::path& dir, const Files& source) {
  ScratchFolder folder;
  test::WriteFiles(folder.path(), source);
  Files files;
  for (auto& [name, bytes] : BuildDataFiles(folder.path())) files[name] = bytes;
  test::WriteFiles(dir, files);
}

// Returns the line count times, each with CR LF: Lines(2, "7") is "7\r\n7\r\n".
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

TEST(CheckTest, BuiltDataHasNoDefects) {
  ScratchFolder dir;
  WriteBuilt(dir.path(), test::MinimalSource());
  EXPECT_EQ(CheckDataDirectory(dir.path()).defects.shown(), std::vector<std::string>{});
  EXPECT_EQ(CheckDataDirectory(QUILLFEN_SAMPLE_DIR).defects.shown(), std::vector<std::string>{});
}

TEST(CheckTest, ReportsEachDefectOnceAtItsPlace) {
  ScratchFolder dir;
  WriteBuilt(dir.path(), test::MinimalSource());
  Files damaged;
  // Record 1 is sound. Record 2 names vendor 0, record 3 names vendor 9 where only two exist, and
  // record 4 costs 10000000 cents, which prints as 100000.00, nine characters in a field of eight.
  // The lines "Vendor zero", "Vendor far" and "Too dear" below refer to them one by one.
  damaged["XT.RND"] = EncodePriceRecord({1, 100}) + EncodePriceRecord({0, 100}) + EncodePriceRecord({9, 100}) +
                      EncodePriceRecord({2, 10000000});
  damaged["XT.SVV"] =
      "Good|1~1\r\n"
      "No bar here\r\n"
      "No tilde|1\r\n"
      "Letters|x~1\r\n"
      "Long reference|0000000001~1\r\n"
      "Vendor zero|2~1\r\n"
      "Vendor far|3~1\r\n"
      "Too dear|4~1\r\n"
      "Beyond|1~5\r\n" +
      std::string(56, 'x') + "|1~1\r\n" +
      "Zero count|1~0\r\n"
      "Tilde~2 in description|1~1\r\n";
  damaged["zqcolors"] = Lines(4, "7") + "16\r\n" + Lines(16, "7");
  damaged["HelloPUB"] = Lines(25, "row");
  damaged["ZQOrdPUB"] = "top\r\n" + std::string(81, '-') + "\r\n";
  damaged["ZQMenu"] = Lines(401, "help");
  damaged["ZQPage1"] = "one\r\ntwo\r\n" + std::string(70, '.') + "\r\n";
  // Written over the sound files, so what is not damaged here stays free of defects.
  test::WriteFiles(dir.path(), damaged);
  std::filesystem::remove(dir / "ZQPrint");
  // Only the missing file is expected, with no further defect for the 486 items whose records went
  // with it.
  std::filesystem::remove(dir / "486.RND");

  // The whole list is compared, so order counts and an extra finding fails too. "Beyond" covers
  // records 2 to 4 as well, yet their defects appear once, at the lines that refer to them alone.
  const std::vector<std::string> expected = {
      "XT.SVV:2: no \"|\" between description and record reference",
      "XT.SVV:3: no \"~\" between first record number and number of records",
      "XT.SVV:4: the first record number is not a whole number of 1 or more",
      "XT.SVV:5: record reference \"0000000001~1\" is longer than the 11 characters an item keeps",
      "XT.RND: record 2: vendor number 0 names no vendor (line 6)",
      "XT.RND: record 3: vendor number 9 is beyond VENDORS.RE2 (2 records) (line 7)",
      "XT.RND: record 4: price 100000.00 is too wide for the list's 8-character field (line 8)",
      "XT.SVV:9: records 1-5 go beyond XT.RND (4 records)",
      "XT.SVV:10: description of 56 characters, more than 55",
      "XT.SVV:11: the number of records is not a whole number of 1 or more",
      "XT.SVV:12: the description holds a \"~\"",
      "486.RND: missing",
      "zqcolors: 21 lines, fewer than the 22 the program reads",
      "zqcolors:5: colour 16 is outside 0-15",
      "HelloPUB: 25 lines, more than the 24 a screen holds",
      "ZQOrdPUB:2: 81 characters, wider than the 80 a screen shows",
      "ZQMenu: 401 lines, more than the 400 the help window holds",
      "ZQPage1:3: 70 characters, wider than the 69 the help window shows",
      "ZQPrint: missing",
  };
  EXPECT_EQ(CheckDataDirectory(dir.path()).defects.shown(), expected);
}

TEST(CheckTest, ReadsLinesAsTheProgramDoes) {
  // LF-only line ends are read like CR LF; a Ctrl-Z ends the file, so what follows it is no defect.
  ScratchFolder dir;
  WriteBuilt(dir.path(), test::MinimalSource());
  // The text after Ctrl-Z has no bar and would be a defect if it were read. ZQMenu has exactly the
  // 400 lines allowed before its Ctrl-Z; the five after it would make it too long. The escape \x1A
  // ends before "no" because n is not a hexadecimal digit.
  test::WriteFiles(dir.path(), {{"XT.SVV", "Plain machine|1~2\n\x1Ano bar after the end\r\n"},
                                {"ZQMenu", Lines(400, "help") + "\x1A" + Lines(5, "never read")}});
  EXPECT_EQ(CheckDataDirectory(dir.path()).defects.shown(), std::vector<std::string>{});
}

// The check finds files as the program does: the exact name, else the one in another case.
TEST(CheckTest, NamesMatchAsTheProgramMatchesThem) {
  ScratchFolder dir;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLFEN_SAMPLE_DIR)) {
    std::string name = entry.path().filename().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::filesystem::copy_file(entry.path(), dir.path() / name);
  }
  EXPECT_EQ(CheckDataDirectory(dir.path()).defects.shown(), std::vector<std::string>{});

  // Needs a file system that tells case apart. Now two names match ZQMenu apart from case and
  // neither matches exactly, so there is no rule to choose between them.
  std::filesystem::copy_file(dir.path() / "zqmenu", dir.path() / "ZQMENU");
  EXPECT_EQ(CheckDataDirectory(dir.path()).defects.shown(),
            std::vector<std::string>{"ZQMenu (ZQMENU or zqmenu): names that differ only in case, none exactly ZQMenu"});
}

}  // namespace
}  // namespace qf::data_tool
