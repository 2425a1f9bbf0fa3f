// Export after build, and build after export.
#include <gtest/gtest.h>

#include "build.h"
#include "core/records.h"
#include "data_tool/tool_fixture.h"
#include "export.h"
#include "replace_directory.h"

namespace qf::data_tool {
namespace {

using test::Files;
using test::ScratchFolder;

TEST(RoundTripTest, BuildAfterExportGivesTheSameBytes) {
  ScratchFolder scratch;
  ReplaceDirectory(scratch / "data", BuildDataFiles(test::SampleSource()));
  // Empty notes matter as much as equal bytes: export adds a note for whatever it drops or cannot
  // reproduce.
  EXPECT_EQ(ExportDataDirectory(scratch / "data", scratch / "source").notes, std::vector<std::string>{});
  ReplaceDirectory(scratch / "again", BuildDataFiles(scratch / "source"));
  EXPECT_EQ(test::ReadFolder(scratch / "again"), test::ReadFolder(scratch / "data"));

  // The second export is compared with the first and not with the sample, so the sample itself
  // need not be spelled the way export writes.
  EXPECT_EQ(ExportDataDirectory(scratch / "again", scratch / "source2").notes, std::vector<std::string>{});
  EXPECT_EQ(test::ReadFolder(scratch / "source2"), test::ReadFolder(scratch / "source"));
}

TEST(RoundTripTest, KeepsFieldsThatNeedQuoting) {
  ScratchFolder scratch;
  Files source = test::MinimalSource();
  // Leading blanks, commas and doubled quotes are the risks here. In the built file the quoting is
  // gone: "Say ""hi"", ok" becomes Say "hi", ok, and each item points at its own single record,
  // 1~1 and 2~1.
  source["vendors.csv"] = "number,name,phone1,phone2\n1,\"  Indented, Inc.\",\"\",\"(612) 555-0101\"\n2,B,,\n";
  source["486.csv"] = "description,vendor,price\n\" Leading blank\",1,1.00\n\"Say \"\"hi\"\", ok\",2,2.00\n";
  test::WriteFiles(scratch / "source", source);
  ReplaceDirectory(scratch / "data", BuildDataFiles(scratch / "source"));
  EXPECT_EQ(test::ReadWholeFile(scratch / "data" / "486.SVV"), " Leading blank|1~1\r\nSay \"hi\", ok|2~1\r\n");

  EXPECT_EQ(ExportDataDirectory(scratch / "data", scratch / "exported").notes, std::vector<std::string>{});
  ReplaceDirectory(scratch / "again", BuildDataFiles(scratch / "exported"));
  EXPECT_EQ(test::ReadFolder(scratch / "again"), test::ReadFolder(scratch / "data"));
}

TEST(RoundTripTest, ExportSaysWhatItCouldNotKeep) {
  ScratchFolder scratch;
  ScratchFolder source;
  test::WriteFiles(source.path(), test::MinimalSource());
  ReplaceDirectory(scratch / "data", BuildDataFiles(source.path()));
  std::string vendors = test::ReadWholeFile(scratch / "data" / "VENDORS.RE2");
  vendors[0] = 'X';  // a byte the program never reads
  // Each file loses something different. XT.SVV now refers to record 1 only, which leaves record 2
  // of XT.RND without a line, and its second line has no bar to split at. ZQMenu has text after a
  // Ctrl-Z (0x1A).
  test::WriteFiles(scratch / "data",
                   {{"VENDORS.RE2", vendors},
                    {"XT.SVV", "Plain machine|1~1\r\nno bar\r\n"},
                    {"ZQMenu", "help\r\n\x1A trailing bytes"}});

  // The comparison depends on order: first the notes on what was dropped while reading, then one
  // note for each file whose rebuilt bytes differ.
  const std::vector<std::string> expected = {
      "VENDORS.RE2 record 1: bytes the program never reads, or NUL characters, are not kept",
      "XT.SVV line 2: not an item with a description and its records; not kept",
      "XT.RND records 2-2: no line references them; not kept",
      "ZQMenu: line ends, bytes after a Ctrl-Z or the ends of over-long lines are not kept",
      "XT.SVV: build of the exported source gives other bytes",
      "XT.RND: build of the exported source gives other bytes",
      "VENDORS.RE2: build of the exported source gives other bytes",
      "ZQMenu: build of the exported source gives other bytes",
  };
  EXPECT_EQ(ExportDataDirectory(scratch / "data", scratch / "source").notes, expected);
  // The 99.50 row is gone with record 2, and the text below ends before the Ctrl-Z with its CR LF
  // turned into LF.
  EXPECT_EQ(test::ReadWholeFile(scratch / "source" / "XT.csv"), "description,vendor,price\nPlain machine,1,100.00\n");
  EXPECT_EQ(test::ReadWholeFile(scratch / "source" / "ZQMenu"), "help\n");
}

}  // namespace
}  // namespace qf::data_tool
