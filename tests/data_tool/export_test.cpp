// Export as a user runs it: it keeps edits, stays within the price file, leaves no scratch folder,
// and agrees with check on what is a defect.
#include <gtest/gtest.h>

#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::Quoted;
using test::RunTool;
using test::ScratchFolder;

constexpr std::size_t kFirstNameByte = 4;  // of a vendor record, after the bytes never read

// Counts the direct entries of the folder, without descending. The default-constructed iterator is
// the end. A folder that does not exist makes the iterator throw, so the tests create "tmp" before
// they count in it.
std::size_t EntryCount(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// A scratch folder with the minimal source built into "data".
struct Built {
  ScratchFolder scratch;
  // The build is checked with EXPECT because the fatal ASSERT macros return from the function they
  // stand in and cannot be used in a constructor. A failed build therefore lets the test run on,
  // against data that may be absent.
  Built() {
    test::WriteFiles(scratch / "source", test::MinimalSource());
    EXPECT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(data())).status, 0);
  }
  std::filesystem::path data() const { return scratch / "data"; }
  // The options are put straight before the first folder, so a caller ends them with a blank, as
  // in "--force ". TMPDIR is set for this one command, which lets a test look into its own "tmp"
  // for anything the export left there.
  test::ToolRun Export(const std::string& into, const std::string& options = "") const {
    return RunTool("export " + options + Quoted(data()) + " " + Quoted(scratch / into),
                   "TMPDIR=" + Quoted(scratch / "tmp") + " ");
  }
  test::ToolRun Check() const { return RunTool("check " + Quoted(data())); }
};

TEST(ExportTest, KeepsEditsUnlessForced) {
  Built built;
  std::filesystem::create_directories(built.scratch / "tmp");
  // A folder that exists but is empty is as good a target as one that does not exist yet, which
  // "mine" shows next.
  std::filesystem::create_directories(built.scratch / "empty");
  EXPECT_EQ(built.Export("empty").status, 0);
  ASSERT_EQ(built.Export("mine").status, 0);
  const std::string edited = "description,vendor,price\nMy own machine,1,5.00\n";
  // The folder now holds the previous export, unchanged, and one file the export does not write.
  // Neither stops a second export.
  test::WriteFiles(built.scratch / "mine", {{"notes.txt", "mine\n"}});
  EXPECT_EQ(built.Export("mine").status, 0) << "other files are no edit";

  test::WriteFiles(built.scratch / "mine", {{"386.csv", edited}});
  // The steps of this test build on one another: the edit made here stays in place for the next
  // two exports, because a refusal leaves the file as it was.
  const auto refused = built.Export("mine");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "quillfen-data: export: " + (built.scratch / "mine" / "386.csv").string() +
                             " differs from the export (edited?): use --force to replace it, or export into a new "
                             "folder\n");
  EXPECT_EQ(test::ReadWholeFile(built.scratch / "mine" / "386.csv"), edited);

  // With the edited 386.csv still there, this makes two differing files. Both must be named in one
  // message, so that the user does not meet them one run at a time.
  test::WriteFiles(built.scratch / "mine", {{"ZQMenu", "my help\n"}});
  const auto two = built.Export("mine");
  EXPECT_EQ(two.status, 1);
  EXPECT_NE(two.err.find("386.csv and " + (built.scratch / "mine" / "ZQMenu").string() +
                         " differ from the export (edited?): use --force to replace them"),
            std::string::npos)
      << two.err;

  // Force replaces the two files the export writes and leaves notes.txt alone. The replaced
  // 386.csv equals the source it was built from byte for byte, which shows that build and export
  // undo each other here.
  const auto forced = built.Export("mine", "--force ");
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(test::ReadWholeFile(built.scratch / "mine" / "386.csv"), test::MinimalSource().at("386.csv"));
  EXPECT_EQ(test::ReadWholeFile(built.scratch / "mine" / "notes.txt"), "mine\n");
  EXPECT_EQ(EntryCount(built.scratch / "tmp"), 0u) << "a scratch folder was left behind";
}

TEST(ExportTest, StaysWithinThePriceFileAndLeavesNoScratchFolder) {
  Built built;
  std::filesystem::create_directories(built.scratch / "tmp");
  // A reference is the first record and the number of records: 1~9999999 means records 1 to
  // 9999999, and 5~2 means 5 and 6. The price file has two records, so the first line keeps 1 and
  // 2 and loses the rest, and the second line loses both.
  test::WriteFiles(built.data(), {{"386.SVV", "Item|1~9999999\r\nBeyond|5~2\r\n"}});
  // Without the bound this export needs gigabytes; a limit makes that fail at once. Sanitizers
  // reserve more address space than any such limit allows.
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;
#else
  // The limit is in units of 1024 bytes, so about 2 GB. It is a command of its own, ended by the
  // semicolon, and holds for what the same shell starts after it. It has to come before the TMPDIR
  // assignment, which must stand directly before the tool.
  const std::string limit = "ulimit -v 2000000; ";
#endif
  const auto run = RunTool("export " + Quoted(built.data()) + " " + Quoted(built.scratch / "out"),
                           limit + "TMPDIR=" + Quoted(built.scratch / "tmp") + " ");
  // Status 1 does not mean a refusal here: the files are written, and the report of what was not
  // kept goes to standard output, with standard error left empty.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("386.SVV line 1: records 3-9999999 are beyond 386.RND (2 records); not kept\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("386.SVV line 2: records 5-6 are beyond 386.RND (2 records); not kept\n"),
            std::string::npos)
      << run.out;
  // The row without a description is the second price of "Item". "Beyond" has no record left and
  // so has no row at all.
  EXPECT_EQ(test::ReadWholeFile(built.scratch / "out" / "386.csv"), "description,vendor,price\nItem,1,100.00\n,2,99.50\n");
  EXPECT_EQ(EntryCount(built.scratch / "tmp"), 0u);
  EXPECT_EQ(built.Check().status, 1);

  // A folder holding another folder is refused as a target. This is the failing path, on which the
  // scratch folder must be gone as well.
  std::filesystem::create_directories(built.scratch / "home" / "documents");
  const auto failed = built.Export("home");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("holds the folder documents"), std::string::npos) << failed.err;
  EXPECT_EQ(EntryCount(built.scratch / "tmp"), 0u);
}

TEST(ExportTest, AgreesWithCheckOnWhatIsADefect) {
  {
    // Bytes past the last whole record: the program never reads them.
    Built built;
    std::filesystem::create_directories(built.scratch / "tmp");
    // Three bytes added after the two whole records. Export speaks of them as record 3 and says
    // the rebuilt file differs, yet returns 0, in line with check, which finds no defect.
    test::WriteFiles(built.data(), {{"XT.RND", test::ReadWholeFile(built.data() / "XT.RND") + "abc"}});
    const auto check = built.Check();
    EXPECT_EQ(check.status, 0) << check.out;
    const auto run = built.Export("out");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "XT.RND records 3-3: no line references them; not kept\nXT.RND: build of the exported source "
                       "gives other bytes\n");
  }
  {
    // A NUL in a text file: shown as a blank, refused by build, reported by check.
    Built built;
    std::filesystem::create_directories(built.scratch / "tmp");
    // The length is given because a string made from the literal alone would end at the NUL. The
    // five characters are A, NUL, B, CR and LF.
    test::WriteFiles(built.data(), {{"ZQMenu", std::string("A\0B\r\n", 5)}});
    const auto check = built.Check();
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "ZQMenu:1: a NUL character, which the program shows as a blank and build refuses\n");
    const auto run = built.Export("out");
    // The same loss of bytes as in the case before, but with status 1, since check counts the NUL
    // as a defect. The file is written all the same, with a blank for the NUL and LF for the CR
    // LF.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "ZQMenu line 1: a NUL character is exported as the blank the program shows\n"
                       "ZQMenu: build of the exported source gives other bytes\n");
    EXPECT_EQ(test::ReadWholeFile(built.scratch / "out" / "ZQMenu"), "A B\n");
  }
  {
    // Control codes, which build refuses in fields that reach the printer.
    Built built;
    std::filesystem::create_directories(built.scratch / "tmp");
    std::string vendors = test::ReadWholeFile(built.data() / "VENDORS.RE2");
    // Overwrites the first character of the first vendor's name in place, so the length of the
    // file and the position of the later records stay the same. The character is code 7, the
    // number check reports.
    vendors[kFirstNameByte] = '\a';
    // The escape \x01 ends before the "m", which is no hexadecimal digit. A description starting
    // with a letter from a to f would be taken into the escape.
    test::WriteFiles(built.data(), {{"XT.SVV", "Plain\x01machine|1~2\r\n"}, {"VENDORS.RE2", vendors}});
    const auto check = built.Check();
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              "XT.SVV:1: the description holds control code 1, which build refuses (it would reach the printer)\n"
              "VENDORS.RE2: record 1: the name holds control code 7, which build refuses (it would reach the printer)\n");
    // Export builds what it has written in order to compare it, and build refuses both control
    // codes. So the defect shows up here as a source that does not build.
    const auto run = built.Export("out");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("the exported source does not build"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace qf::data_tool

namespace qf::data_tool {
namespace {

// What a source cannot hold is refused before anything is written, naming the place.
TEST(ExportTest, RefusesWhatNoSourceCanHold) {
  struct Case {
    std::string what;
    test::Files damage;
    std::string check;  // its line of check's report, if check finds it
    std::string err;
  };
  // In a table an empty description means another price of the item above, so the first case has
  // no form there. In the second, 10000 records of 68 bytes are one more than the highest vendor
  // number, 9999.
  const Case cases[] = {
      {"an item without a description", {{"XT.SVV", "Plain machine|1~1\r\n|2~1\r\n"}},
       "XT.SVV:2: no description before the \"|\"\n",
       "quillfen-data: export: XT.SVV:2: an item without a description, which a table cannot hold (its rows would "
       "become prices of the item above); nothing exported\n"},
      {"more vendors than a source numbers", {{"VENDORS.RE2", std::string(10000 * 68, ' ')}}, "",
       "quillfen-data: export: VENDORS.RE2 holds 10000 records, more than the 9999 vendors a source numbers; "
       "nothing exported\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    test::WriteFiles(scratch / "source", test::MinimalSource());
    ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
    // The damage goes over the built files, after a build that succeeded, so whatever export
    // refuses comes from these bytes alone.
    test::WriteFiles(scratch / "data", c.damage);
    // An empty string means that check is not run for the case, and not that check must report
    // nothing.
    if (!c.check.empty()) {
      EXPECT_EQ(RunTool("check " + Quoted(scratch / "data")).out, c.check);
    }
    const auto run = RunTool("export " + Quoted(scratch / "data") + " " + Quoted(scratch / "out"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    // Not even the target folder may exist, which shows that the refusal comes before the first
    // write.
    EXPECT_FALSE(std::filesystem::exists(scratch / "out"));
  }
}

}  // namespace
}  // namespace qf::data_tool
