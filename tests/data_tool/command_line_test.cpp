// quillfen-data as a user runs it: exit statuses, messages, and a data directory never half-written.
#include <gtest/gtest.h>

#include <unistd.h>

#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::Quoted;
using test::RunTool;
using test::ScratchFolder;

// Counts direct entries, folders and hidden ones included, which is how the tests below notice a
// temporary folder left beside the data.
std::size_t EntryCount(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(CommandLineTest, ExitStatuses) {
  struct Case {
    std::string arguments;
    int status;
  };
  // Status 2 covers a wrong command line as well as folders that cannot be used as given: one that
  // does not exist, or a target that is the source itself, even when spelled with a trailing "/.".
  const Case cases[] = {
      {"--help", 0},
      {"build --help", 0},
      {"check --help", 0},
      {"export --help", 0},
      {"", 2},
      {"frobnicate", 2},
      {"check", 2},
      {"check /nonexistent/quillfen", 2},
      {"build " + Quoted(test::SampleSource()), 2},
      {"check " + Quoted(QUILLFEN_SAMPLE_DIR), 0},
      {"build " + Quoted(test::SampleSource()) + " " + Quoted(test::SampleSource() / "."), 2},
      {"export " + Quoted(QUILLFEN_SAMPLE_DIR) + " " + Quoted(QUILLFEN_SAMPLE_DIR), 2},
  };
  for (const auto& c : cases) {
    const auto run = RunTool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out << run.err;
  }
}

TEST(CommandLineTest, TheBuiltSampleChecksClean) {
  const auto run = RunTool("check " + Quoted(QUILLFEN_SAMPLE_DIR));
  EXPECT_EQ(run.status, 0);
  // The whole output is compared, so the counts have to follow when the sample's source changes.
  EXPECT_EQ(run.out, std::string(QUILLFEN_SAMPLE_DIR) + ": no defects (186 items, 12 vendors)\n");
}

TEST(CommandLineTest, AFailedBuildLeavesTheDirectoryAsItWas) {
  ScratchFolder scratch;
  test::Files source = test::MinimalSource();
  test::WriteFiles(scratch / "source", source);
  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  // A file that build does not produce, so the snapshot below also shows whether foreign files are
  // left alone.
  test::WriteFiles(scratch / "data", {{"LPT1.PRN", "printed\r\n"}});
  const test::Files before = test::ReadFolder(scratch / "data");

  test::WriteFiles(scratch / "source", {{"286.csv", "description,vendor,price\nA,1,1.234\n"}});
  const auto run = RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, (scratch / "source" / "286.csv").string() +
                         ":2:5: the price \"1.234\" is not dollars with at most two decimals (prices "
                         "are whole cents)\nquillfen-data: 1 error, 0 warnings in 1 file; " +
                         (scratch / "data").string() + " left as it was\n");
  EXPECT_EQ(test::ReadFolder(scratch / "data"), before);
  // The two entries are source and data.
  EXPECT_EQ(EntryCount(scratch.path()), 2u) << "a temporary folder was left behind";
}

TEST(CommandLineTest, ARebuildReplacesTheDataAndKeepsOtherFiles) {
  ScratchFolder scratch;
  test::Files source = test::MinimalSource();
  test::WriteFiles(scratch / "source", source);
  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  test::WriteFiles(scratch / "data", {{"LPT1.PRN", "printed\r\n"}});
  test::WriteFiles(scratch / "source", {{"XT.csv", "description,vendor,price\nNew machine,2,5.00\n"}});

  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  const test::Files data = test::ReadFolder(scratch / "data");
  // The 20 files of a build and LPT1.PRN, which was carried over from the old folder.
  EXPECT_EQ(data.size(), 21u);
  // The new table has one offer, so the item refers to one record, starting at number 1. Nothing
  // of the earlier XT table is left.
  EXPECT_EQ(data.at("XT.SVV"), "New machine|1~1\r\n");
  EXPECT_EQ(data.at("LPT1.PRN"), "printed\r\n");
  EXPECT_EQ(EntryCount(scratch.path()), 2u) << "the old folder was left behind";
}

TEST(CommandLineTest, RefusesToReplaceAFolderHoldingFolders) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "source", test::MinimalSource());
  std::filesystem::create_directories(scratch / "home" / "documents");
  test::WriteFiles(scratch / "home", {{"XT.SVV", ""}});  // a data directory, else it is refused before
  const auto run = RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "home"));
  EXPECT_EQ(run.status, 1);
  // Only this part of the message is looked for; the status alone would not tell this refusal from
  // another one.
  EXPECT_NE(run.err.find("holds the folder documents"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(scratch / "home" / "documents"));
}

TEST(CommandLineTest, CheckAndExportReportToStandardOutput) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "source", test::MinimalSource());
  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  // One file is taken out of a sound directory, so both commands below have a single cause to
  // report.
  std::filesystem::remove(scratch / "data" / "ZQPage2");

  const auto check = RunTool("check " + Quoted(scratch / "data"));
  EXPECT_EQ(check.status, 1);
  // For check, defects are the result asked for, so they go to standard output, although the
  // status is 1.
  EXPECT_EQ(check.out, "ZQPage2: missing\n");

  const auto exported = RunTool("export " + Quoted(scratch / "data") + " " + Quoted(scratch / "out"));
  EXPECT_EQ(exported.status, 1);
  // The missing file gives two lines: export first says that it could not write it, then builds
  // the exported source again and finds that the result differs from the data directory.
  EXPECT_EQ(exported.out, "ZQPage2: missing; not exported\nZQPage2: build of the exported source gives other bytes\n");
}

}  // namespace
}  // namespace qf::data_tool

namespace qf::data_tool {
namespace {

using test::Quoted;
using test::RunTool;
using test::ScratchFolder;

TEST(CommandLineTest, EveryErrorSaysWhatWasWrong) {
  // The closing hint depends on how far the command line was understood: with no valid command it
  // points to the tool's help, with a faulty build line to the help of build.
  const std::string tryTool = "Try 'quillfen-data --help' for more information.\n";
  const std::string tryBuild = "Try 'quillfen-data build --help' for more information.\n";
  struct Case {
    std::string arguments;
    std::string err;
  };
  // An option the tool does not know is reported before the operands are counted, as "build
  // --strict --frob=1" shows, which lacks both. After "--" a word is an operand even if it starts
  // with a dash, so "check -- -a" looks for a folder named -a.
  const Case cases[] = {
      {"", "quillfen-data: no command given (build, check, export)\n" + tryTool},
      {"frob", "quillfen-data: unknown command 'frob' (build, check, export)\n" + tryTool},
      {"--frob", "quillfen-data: unrecognized option '--frob'\n" + tryTool},
      {"--frob build a b", "quillfen-data: unrecognized option '--frob'\n" + tryTool},
      {"build", "quillfen-data: missing SOURCE operand\n" + tryBuild},
      {"build a", "quillfen-data: missing DIR operand\n" + tryBuild},
      {"build -x a b", "quillfen-data: unrecognized option '-x'\n" + tryBuild},
      {"build --strict --frob=1", "quillfen-data: unrecognized option '--frob=1'\n" + tryBuild},
      {"build a b --encoding", "quillfen-data: option '--encoding' requires an argument\n" + tryBuild},
      {"check a b", "quillfen-data: extra operand 'b'\nTry 'quillfen-data check --help' for more information.\n"},
      {"check -- -a", "quillfen-data: -a: not a folder\n"},
      {"check a -- -b", "quillfen-data: extra operand '-b'\n" + tryTool},
      {"export --force", "quillfen-data: missing DIR operand\nTry 'quillfen-data export --help' for more information.\n"},
      {"build --encoding ebcdic a b",
       "quillfen-data: invalid argument 'ebcdic' for '--encoding'\nValid arguments are:\n  - 'utf-8'\n  - 'cp1252'\n"
       "  - 'latin1'\n" + tryBuild},
      {"build --separator '|' a b",
       "quillfen-data: invalid argument '|' for '--separator'\nValid arguments are:\n  - ','\n  - ';'\n  - 'tab'\n" +
           tryBuild},
      {"check /nonexistent/quillfen", "quillfen-data: /nonexistent/quillfen: not a folder\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
    // Error texts must stay off standard output, where a pipe would take them for results.
    EXPECT_EQ(run.out, "") << c.arguments;
  }
  const auto version = RunTool("--version");
  EXPECT_EQ(version.status, 0);
  // Only the major number is fixed, so a new minor version does not break the test.
  EXPECT_TRUE(version.out.starts_with("quillfen-data 1.")) << version.out;
  // The first line feed is also the last character, so the output is exactly one line.
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
}

TEST(CommandLineTest, BuildAndCheckSayOneLineOnSuccessWithTheWarnings) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "source", test::MinimalSource());
  const std::string data = Quoted(scratch / "data");
  const auto built = RunTool("build " + Quoted(scratch / "source") + " " + data);
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.out, "built " + (scratch / "data").string() + ": 5 items with 10 prices, 2 vendors, no warnings\n");
  EXPECT_EQ(built.err, "");
  const auto checked = RunTool("check " + data);
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out, (scratch / "data").string() + ": no defects (5 items, 2 vendors)\n");

  // One item with one price replaces one item with two, so the later total is still 5 items but 9
  // prices instead of 10. The additional column "notes" causes the single warning.
  test::WriteFiles(scratch / "source", {{"486.csv", "description,vendor,price,notes\nNew,1,5.00,cheap\n"}});
  // Taken after the source was changed but before the strict run, so it holds the data of the
  // first build.
  const test::Files before = test::ReadFolder(scratch / "data");
  const std::string warning = (scratch / "source" / "486.csv").string() + ":1: warning: the column \"notes\" is not read\n";
  // With --strict the warning alone has to stop the build: nothing on standard output, and the old
  // data untouched.
  const auto strict = RunTool("build --strict " + Quoted(scratch / "source") + " " + data);
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, "");
  EXPECT_EQ(strict.err, warning + "quillfen-data: 0 errors, 1 warning in 1 file, and --strict makes warnings errors; " +
                            (scratch / "data").string() + " left as it was\n");
  EXPECT_EQ(test::ReadFolder(scratch / "data"), before);

  // The same source without --strict is built. The warning still goes to standard error, and the
  // summary line counts it.
  const auto warned = RunTool("build " + Quoted(scratch / "source") + " " + data);
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.err, warning);
  EXPECT_EQ(warned.out, "built " + (scratch / "data").string() + ": 5 items with 9 prices, 2 vendors, 1 warning\n");
}

TEST(CommandLineTest, TheBuildOptionsReachTheBuild) {
  ScratchFolder scratch;
  test::Files source = test::MinimalSource();
  // Each option is needed for this table: tabs part the fields, so the semicolon is plain text;
  // the byte E9 is é only in a one-byte encoding; 1.299,00 has a decimal comma; and the repeated
  // description becomes one item only with --group-repeated. The header's capitals must not
  // matter, nor those of LATIN1 on the command line.
  source["XT.csv"] = "Description\tVendor\tPrice\nCaf\xE9;one\t1\t1.299,00\nCaf\xE9;one\t2\t1299,5\n";
  test::WriteFiles(scratch / "source", source);
  const auto run = RunTool("build --separator tab --encoding LATIN1 --decimal-comma --group-repeated " +
                           Quoted(scratch / "source") + " " + Quoted(scratch / "data"));
  EXPECT_EQ(run.status, 1) << "the other tables are separated by commas";
  // Read with tabs, the comma-separated header of vendors.csv is one long column name, so "number"
  // is not found.
  EXPECT_NE(run.err.find("vendors.csv:1: no column \"number\""), std::string::npos) << run.err;

  // The other tables are now written with tabs too, one item with one price each.
  for (const char* category : {"286", "386", "486", "OTHERS"}) {
    source[std::string(category) + ".csv"] = "description\tvendor\tprice\nPlain\t1\t100\n";
  }
  source["vendors.csv"] = "number\tname\tphone1\tphone2\n1\tFirst\t\t\n2\tSecond\t\t\n";
  test::WriteFiles(scratch / "source", source);
  const auto built = RunTool("build --separator tab --encoding LATIN1 --decimal-comma --group-repeated " +
                             Quoted(scratch / "source") + " " + Quoted(scratch / "data"));
  EXPECT_EQ(built.status, 0) << built.err;
  // One item with two prices from XT and four items with one price each make 5 items and 6 prices.
  EXPECT_EQ(built.out, "built " + (scratch / "data").string() + ": 5 items with 6 prices, 2 vendors, no warnings\n");
  // é has become 82, its code in code page 437, and 1~2 shows that both rows went into one item.
  EXPECT_EQ(test::ReadWholeFile(scratch / "data" / "XT.SVV"), "Caf\x82;one|1~2\r\n");
}

TEST(CommandLineTest, RefusesToReplaceTheFolderItRunsIn) {
  ScratchFolder scratch;
  test::WriteFiles(scratch / "source", test::MinimalSource());
  // The first build runs from the folder above, which is allowed and provides the data to protect.
  ASSERT_EQ(RunTool("build source data", "cd " + Quoted(scratch.path()) + " && ").status, 0);
  const test::Files before = test::ReadFolder(scratch / "data");

  // Build puts a new folder in the place of the old one, so a shell standing in the old one would
  // be left in a deleted folder. The name "." must be seen through for this.
  const auto build = RunTool("build ../source .", "cd " + Quoted(scratch / "data") + " && ");
  EXPECT_EQ(build.status, 2);
  EXPECT_EQ(build.err, "quillfen-data: . holds the current directory, which build would leave deleted: run it from "
                       "outside .\n");
  EXPECT_EQ(test::ReadFolder(scratch / "data"), before);

  // Export follows the same rule. Here the folder at stake is the source, and the check for
  // vendors.csv below shows that it is still there.
  const auto exported = RunTool("export ../data .", "cd " + Quoted(scratch / "source") + " && ");
  EXPECT_EQ(exported.status, 2);
  EXPECT_TRUE(exported.err.starts_with("quillfen-data: . holds the current directory")) << exported.err;
  EXPECT_TRUE(std::filesystem::exists(scratch / "source" / "vendors.csv"));
}

TEST(CommandLineTest, RunningOutOfMemoryIsAMessageNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  // Such a build could not even start under the limit, so the test would say nothing about the
  // tool.
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit this test sets";
#endif
  ScratchFolder scratch;
  test::Files source = test::MinimalSource();
  std::string table = "description,vendor,price\n";
  // Each row is 49 bytes, so the table comes to about 19.6 million bytes before anything is made
  // of it.
  for (int i = 0; i < 400000; ++i) table += "Ashgrove 386-25 8MB 40MB HD SVGA Color,1,2509.00\n";
  source["386.csv"] = table;
  test::WriteFiles(scratch / "source", source);
  // ulimit -v counts in units of 1024 bytes, so the tool gets about 82 million bytes of address
  // space. The limit is set in the shell that starts the tool and does not touch the test program.
  const auto run = RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data"), "ulimit -v 80000; ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quillfen-data: out of memory\n");
  // Memory runs out before the target is made, so not even an empty folder may remain.
  EXPECT_FALSE(std::filesystem::exists(scratch / "data"));
}

// The tool run as a user who is not root, where one can be had: as ourselves, or as nobody.
std::string AsUserNotRoot(std::string& reason) {
  // The result is a prefix for RunTool. It is empty both when none is needed and when no other
  // user can be had, so callers have to test reason, not the result.
  if (::geteuid() != 0) return "";
  const std::string asNobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  // A trial run, because setpriv may be missing, or nobody may be unable to reach the program.
  if (RunTool("--version", asNobody).status != 0) {
    reason = "running as root, and setpriv cannot run quillfen-data as nobody";
    return {};
  }
  return asNobody;
}

TEST(CommandLineTest, AnUnreadableFileIsNamedWithTheReason) {
  std::string reason;
  const std::string before = AsUserNotRoot(reason);
  if (!reason.empty()) GTEST_SKIP() << reason;
  ScratchFolder scratch;
  // The tool may run as nobody below, who must be able to enter this folder and create things in
  // it.
  std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
  test::WriteFiles(scratch / "source", test::MinimalSource());
  // Built without the prefix, before any permission is taken away, so the data are complete and
  // sound.
  ASSERT_EQ(RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "data")).status, 0);
  // Root reads a file whatever its mode, so this has an effect only because the runs below use the
  // prefix.
  std::filesystem::permissions(scratch / "data" / "386.SVV", std::filesystem::perms::none);
  std::filesystem::permissions(scratch / "source" / "486.csv", std::filesystem::perms::none);

  const auto check = RunTool("check " + Quoted(scratch / "data"), before);
  EXPECT_EQ(check.status, 1);
  // The unreadable file is the only finding: the system's reason is given, and the file is not
  // reported as missing.
  EXPECT_EQ(check.out, "cannot read: 386.SVV: Permission denied\n");

  // The target does not exist yet. An unreadable table counts as one error like a fault inside a
  // table, and the closing line is the same.
  const auto build = RunTool("build " + Quoted(scratch / "source") + " " + Quoted(scratch / "other"), before);
  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(build.err, "cannot read: " + (scratch / "source" / "486.csv").string() +
                           ": Permission denied\nquillfen-data: 1 error, 0 warnings in 1 file; " +
                           (scratch / "other").string() + " left as it was\n");
}

}  // namespace
}  // namespace qf::data_tool

namespace qf::data_tool {
namespace {

// A report that cannot be written is a failure, said on the stream that still works.
TEST(CommandLineTest, AFullOutputIsAFailure) {
  // RunTool puts the tool's command after this prefix, so sh receives the program as $0 and its
  // arguments as "$@". The redirection thus applies to the tool itself, inside whatever RunTool
  // does to capture output. Writes to /dev/full fail with "No space left on device".
  const std::string toFull = "sh -c '\"$0\" \"$@\" >/dev/full' ";
  const auto check = RunTool("check " + test::Quoted(QUILLFEN_SAMPLE_DIR), toFull);
  // The sample has no defects, so status 1 can only come from the failed write.
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, "quillfen-data: standard output: No space left on device\n");
  // Help gives status 0 when it can be written, so losing its text has to change the status as
  // well.
  const auto help = RunTool("--help", toFull);
  EXPECT_EQ(help.status, 1);
  // This time standard error is full, so the message is lost and the status is all that is left to
  // tell the caller what happened. The failed write must not turn the 2 into a 1.
  const auto errors = RunTool("check /nonexistent/quillfen", "sh -c '\"$0\" \"$@\" 2>/dev/full' ");
  EXPECT_EQ(errors.status, 2) << "a usage error keeps its status";
}

}  // namespace
}  // namespace qf::data_tool
