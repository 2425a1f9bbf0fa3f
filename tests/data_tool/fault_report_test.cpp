// A build reports every fault of its source in one run, each at its place, then one summary.
#include <gtest/gtest.h>

#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::Quoted;
using test::RunTool;
using test::ScratchFolder;

// The standard error of a build of the minimal source with the files changed, the scratch
// folder taken out of it.
struct Built {
  int status;
  std::string err;
};

// The files are taken out before the changed ones are put in. A case can so rename a table, by
// removing 486.csv and adding 486.CSV. A name given in both lists would end up with the changed
// bytes.
Built BuildChanged(const test::Files& changed, const std::vector<std::string>& removed = {},
                   const std::string& options = "") {
  ScratchFolder scratch;
  test::Files files = test::MinimalSource();
  for (const auto& name : removed) files.erase(name);
  for (const auto& [name, bytes] : changed) files[name] = bytes;
  test::WriteFiles(scratch / "src", files);
  // The tool runs inside the scratch folder with relative paths, so its messages start with "src/"
  // and can be compared whole, without the random folder name.
  const auto run = RunTool("build " + options + " src data", "cd " + Quoted(scratch.path()) + " && ");
  return {run.status, run.err};
}

const std::string kItems = "description,vendor,price\n";

TEST(FaultReportTest, EveryFaultOfEveryFileInOneRun) {
  const Built built = BuildChanged({
      {"vendors.csv", "number,name,phone1,phone2\n1,First,,\n2,Twenty-six characters long,,\n"},
      {"386.csv", kItems + "A,1,1.00\n,3,1.00\n,1,(5.00)\n,2,1.00\n,x,1.5.0\nB,1\n"},
      {"ZQMenu", "fine\n\xE2\x9C\x93\n"},
  });
  EXPECT_EQ(built.status, 1);
  EXPECT_EQ(built.err,
            "src/vendors.csv:3:3: the vendor name has 26 characters, more than the 25 its field holds\n"
            "src/386.csv:3:2: vendor 3 is not in vendors.csv\n"
            "src/386.csv:4:4: the price \"(5.00)\" is in parentheses, the accountants' form of a negative price: "
            "write it -5.00\n"
            "src/386.csv:6:2: the vendor number \"x\" is not a whole number from 1 to 9999\n"
            "src/386.csv:6:4: the price \"1.5.0\" is not dollars such as 1299.00, $1,299.00 or -5\n"
            "src/386.csv:7: 2 fields, 3 expected (\"description\", \"vendor\", \"price\")\n"
            "src/ZQMenu:2:1: the character \"\xE2\x9C\x93\" (U+2713) is not in code page 437\n"
            "quillfen-data: 7 errors, 0 warnings in 3 files; data left as it was\n");
}

TEST(FaultReportTest, EachKindOfFaultSaysWhatToDo) {
  struct Case {
    std::string what;
    test::Files changed;
    std::vector<std::string> removed;
    std::string err;  // every line but the summary
    // Last and with a default, so that a case can leave it out. Of the cases here, the one about
    // Windows-1252 sets it.
    std::string options = "";
  };
  const std::string header = "number,name,phone1,phone2\n";
  // Some expected texts hold a bound: the price of 100 digits is shown as its first 60 and an
  // ellipsis, and 5000 separators make a header of 5001 columns. Control codes from a field are
  // shown as text such as \x1b, so that printing the message does not send them to the terminal.
  // Two undefined bytes on one line are two faults, at columns 2 and 3.
  const Case cases[] = {
      {"an unnamed extra column", {{"XT.csv", "description,vendor,price,\nA,1,1.00,\n"}}, {},
       "src/XT.csv:1: warning: column 4 has no name and is not read\n"},
      {"a table named in another case", {{"486.CSV", kItems + "A,1,x\n"}}, {"486.csv"},
       "src/486.CSV:2:5: the price \"x\" is not dollars such as 1299.00, $1,299.00 or -5\n"},
      {"a colour file named in capitals", {{"ZQCOLORS", "1\n2\n3\n16\n" + std::string(18, '\n')}}, {"zqcolors"},
       "src/ZQCOLORS:4: the colour 16 is outside 0-15\n"},
      {"two tables equal but for case", {{"486.CSV", kItems}, {"486.Csv", kItems}}, {"486.csv"},
       "src/486.csv (486.CSV or 486.Csv): names that differ only in case, none exactly 486.csv: keep one of them\n"},
      {"a missing table", {}, {"OTHERS.csv"},
       "src/OTHERS.csv: missing; each category needs its table (XT.csv, 286.csv, 386.csv, 486.csv and "
       "OTHERS.csv), and an empty category is a table holding only its header line\n"},
      {"control characters in a quoted field",
       {{"vendors.csv", header + "1,A,,\n2,B,,\n\x1B]0;OWNED\x07\x1B[2J,C,,\n"}}, {},
       "src/vendors.csv:4:1: the vendor number \"\\x1b]0;OWNED\\x07\\x1b[2J\" is not a whole number from 1 to 9999\n"},
      {"a long field cut", {{"XT.csv", kItems + "A,1," + std::string(100, '9') + "\n"}}, {},
       "src/XT.csv:2:5: the price \"" + std::string(60, '9') +
           "\xE2\x80\xA6\" is not dollars within the 32-bit range of cents a price record holds\n"},
      {"a header far too wide", {{"XT.csv", std::string(5000, ';') + "\n"}}, {},
       "src/XT.csv:1: the header has 5001 columns, more than 1000: is this the right table, and its separator?\n"},
      {"the five bytes Windows-1252 leaves undefined, each at its place",
       {{"XT.csv", kItems + "A\x81,1,1.00\nB\x8D\x8F,1,1.00\n\x90,1,\x9D\n"}}, {},
       "src/XT.csv:2:2: the byte 129 is no character of Windows-1252; is the file saved in another encoding?\n"
       "src/XT.csv:3:2: the byte 141 is no character of Windows-1252; is the file saved in another encoding?\n"
       "src/XT.csv:3:3: the byte 143 is no character of Windows-1252; is the file saved in another encoding?\n"
       "src/XT.csv:4:1: the byte 144 is no character of Windows-1252; is the file saved in another encoding?\n"
       "src/XT.csv:4:5: the byte 157 is no character of Windows-1252; is the file saved in another encoding?\n",
       "--encoding cp1252"},
      {"a wrong header, once, and not its rows", {{"XT.csv", "desc,vendor,price\nA,x,y\nB,z,w\n"}}, {},
       "src/XT.csv:1: no column \"description\"; the header holds \"desc\", \"vendor\", \"price\" and needs "
       "description, vendor, price\n"},
      {"a row of 100,000 fields", {{"XT.csv", kItems + "A" + std::string(99999, ',') + "\n"}}, {},
       "src/XT.csv:2: 100000 fields, 3 expected (\"description\", \"vendor\", \"price\")\n"},
      {"malformed UTF-8 on two lines", {{"XT.csv", kItems + "Caf\xE9,1,1.00\nB,1,\xFF\n"}}, {},
       "src/XT.csv:2:4: malformed UTF-8; if the table was saved as Windows-1252 or Latin-1, build with --encoding "
       "cp1252 or --encoding latin1\n"
       "src/XT.csv:3:5: malformed UTF-8; if the table was saved as Windows-1252 or Latin-1, build with --encoding "
       "cp1252 or --encoding latin1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Built built = BuildChanged(c.changed, c.removed, c.options);
    // Cuts the output at the last "quillfen-data: ", where the summary begins. If there is none,
    // rfind gives npos and substr keeps the whole text, so the case with a warning alone can be
    // compared in the same way.
    EXPECT_EQ(built.err.substr(0, built.err.rfind("quillfen-data: ")), c.err);
  }
}

// A table in the source may be a symbolic link to a file elsewhere: it is read as that file.
TEST(FaultReportTest, ATableLinkedFromElsewhereIsReadAsTheFileItNames) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "src", test::MinimalSource());
  test::WriteFiles(scratch / "shared", {{"dealers.csv", "number,name,phone1,phone2\n1,One,,\n2,Two,,\n"}});
  // The name has to be free first, since create_symlink fails on one that exists. The linked table
  // lists vendors 1 and 2, both of which the minimal source's prices refer to.
  std::filesystem::remove(scratch / "src" / "vendors.csv");
  std::filesystem::create_symlink(scratch / "shared" / "dealers.csv", scratch / "src" / "vendors.csv");
  const auto run = RunTool("build src data", "cd " + Quoted(scratch.path()) + " && ");
  EXPECT_EQ(run.status, 0) << run.err;
  // The first vendor's name starts at byte 4 of the file. Finding "One" there shows that the bytes
  // came from the linked table.
  EXPECT_EQ(test::ReadWholeFile(scratch / "data" / "VENDORS.RE2").substr(4, 3), "One");
}

TEST(FaultReportTest, AThousandFaultsShowFiftyAndCountTheRest) {
  std::string table = kItems;
  // Each row has one fault, in its price. For "Item 0,1,bad" the price starts at column 10, the
  // place the first message must give.
  for (int i = 0; i < 1000; ++i) table += "Item " + std::to_string(i) + ",1,bad\n";
  const Built built = BuildChanged({{"386.csv", table}});
  EXPECT_EQ(built.status, 1);
  // Fifty faults and the summary, one line apiece. The summary still gives the full 1000, so
  // faults are counted after they stop being shown.
  EXPECT_EQ(std::count(built.err.begin(), built.err.end(), '\n'), 51);
  EXPECT_TRUE(built.err.starts_with("src/386.csv:2:10: the price \"bad\"")) << built.err.substr(0, 200);
  EXPECT_TRUE(built.err.ends_with("\nquillfen-data: 1000 errors, 0 warnings in 1 file (the first 50 shown); data left "
                                  "as it was\n"))
      << built.err.substr(built.err.size() - 200);
}

TEST(FaultReportTest, CheckShowsFiftyDefectsAndCountsTheRest) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "src", test::MinimalSource());
  ASSERT_EQ(RunTool("build src data", "cd " + Quoted(scratch.path()) + " && ").status, 0);
  std::string lines;
  for (int i = 0; i < 60; ++i) lines += "no bar\r\n";
  // Replaces the built file with 60 lines that have no "|", ten more than are shown.
  test::WriteFiles(scratch / "data", {{"XT.SVV", lines}});
  const auto run = RunTool("check " + Quoted(scratch / "data"));
  EXPECT_EQ(run.status, 1);
  // Check writes its defects to standard output and the summary to standard error, so there are 50
  // lines here and not the 51 of a build, which writes both to standard error.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 50);
  EXPECT_TRUE(run.out.starts_with("XT.SVV:1: no \"|\" between description and record reference\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with("\nXT.SVV:50: no \"|\" between description and record reference\n")) << run.out;
  EXPECT_EQ(run.err, "quillfen-data: " + (scratch / "data").string() + ": 60 defects in 1 file (the first 50 shown)\n");
}

TEST(FaultReportTest, EmptyCategoriesBuildAndCheckClean) {
  ScratchFolder scratch;
  test::Files files = test::MinimalSource();
  // Two ways to be empty: a file without a byte, which builds with a note, and a table with its
  // header alone, which builds without one. The second also has semicolons and capitals, though
  // its neighbours use commas.
  files["XT.csv"] = "";
  files["486.csv"] = "Description;Vendor;Price\r\n";
  test::WriteFiles(scratch / "src", files);
  const auto built = RunTool("build src data", "cd " + Quoted(scratch.path()) + " && ");
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.err, "src/XT.csv: note: an empty file, built as an empty category\n");
  // Three of the five tables still have rows, with one item and two prices in each, hence 3 and 6.
  // The note about the empty file is not counted as a warning.
  EXPECT_EQ(built.out, "built data: 3 items with 6 prices, 2 vendors, no warnings\n");
  EXPECT_EQ(test::ReadWholeFile(scratch / "data" / "XT.SVV"), "");
  EXPECT_EQ(test::ReadWholeFile(scratch / "data" / "486.RND"), "");
  EXPECT_EQ(RunTool("check " + Quoted(scratch / "data")).status, 0);
  const auto exported = RunTool("export " + Quoted(scratch / "data") + " " + Quoted(scratch / "again"));
  EXPECT_EQ(exported.status, 0) << exported.out;
  // The file of no bytes comes back as a header line, so a source exported again does not bring
  // the note back.
  EXPECT_EQ(test::ReadWholeFile(scratch / "again" / "XT.csv"), kItems);
}

}  // namespace
}  // namespace qf::data_tool
