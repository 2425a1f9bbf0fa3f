// The built quillfen's data folder and printer as the command line and the environment choose
// them, its help, and data copied with its names in another case.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/machine/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Finding this text in a run's snapshots shows that it got as far as the main menu with the data
// folder it was given.
const char* const kMainMenu = "C. 386 Compatibles";
// To the main menu, printing on, a search for VGA in the 386 category: a report.
const char* const kReportKeys = "<ENTER><ENTER><F4><ENTER>cVGA<ENTER><ENTER>";

// GoogleTest builds a new fixture for each test, so no test sees another's files. Runs within one
// test share the folder, and out and err there hold the output of the latest run.
class CommandLine : public ::testing::Test {
 protected:
  // Runs quillfen in the test's folder with the environment settings and arguments given, after
  // the shell's words in before.
  int Quillfen(const std::string& environment, const std::string& arguments, const std::string& before = "") {
    // The cd comes first, so relative names in the arguments, and out and err too, belong to the
    // test's folder. The parentheses let the redirection cover a whole pipeline such as "yes |
    // quillfen". env first drops both variables the tester's own shell may have set, then applies
    // the case's settings.
    const std::string command = "cd '" + folder_.path().string() + "' && (" + before +
                                "env -u QUILLFEN_DATA -u QUILLFEN_PRINTER " + environment + " '" QUILLFEN_BINARY "' " +
                                arguments + ") >out 2>err";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code, so it has to be unpacked. No case expects
    // -1, so a shell that did not exit normally fails the comparison.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) { return folder_.Read(name); }
  // Without options fs::copy takes the files directly in the folder and skips its subfolders.
  void CopySample(const std::string& name) { fs::copy(QUILLFEN_SAMPLE_DIR, folder_ / name); }
  // Messages name a data folder by its full path, so expected texts join this to the relative
  // name, as in Here() + "/looped".
  std::string Here() const { return folder_.path().string(); }

  qf::test::TempFolder folder_{"quillfen-command-line"};
};

// The same keys run with the folder chosen in different ways. The test's own folder exists but
// holds no data, so falling back to it shows up as a missing zqcolors.
TEST_F(CommandLine, TheDataFolderIsTheOptionElseTheVariableElseHere) {
  CopySample("data");
  folder_.Write("keys", "<ENTER><ENTER>");
  struct Case {
    std::string environment;
    std::string arguments;
    int status;
    std::string error;  // the start of the line on standard error
  };
  // The option beats the variable, the last of two options wins, and an empty variable counts as
  // none. Status 1 means the folder is there but lacks a data file; status 2 means the choice
  // itself is bad, such as an empty name or a plain file like keys.
  const Case cases[] = {
      {"", "--data data", 0, ""},
      {"", "-C " + Here() + "/data/", 0, ""},
      {"QUILLFEN_DATA=nowhere", "-C data", 0, ""},
      {"", "--data nowhere --data data", 0, ""},
      {"QUILLFEN_DATA=data", "", 0, ""},
      {"QUILLFEN_DATA=", "", 1, "quillfen: file not found: zqcolors in " + Here() + " ("},
      {"", "", 1, "quillfen: file not found: zqcolors in " + Here() + " ("},
      {"", "--data nowhere", 2, "quillfen: no such folder: nowhere (--data)\n"},
      {"", "--data ''", 2, "quillfen: --data needs a folder\n"},
      {"QUILLFEN_DATA=keys", "", 2, "quillfen: no such folder: keys (QUILLFEN_DATA)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " quillfen " + c.arguments);
    EXPECT_EQ(Quillfen(c.environment, c.arguments + " --keys keys --screen-out snapshots"), c.status);
    // An empty expected error matches any text here, so successful runs get the stricter check
    // below.
    EXPECT_TRUE(Read("err").starts_with(c.error)) << Read("err");
    if (c.status == 0) {
      EXPECT_EQ(Read("err"), "");
      EXPECT_NE(Read("snapshots").find(kMainMenu), std::string::npos);
    }
  }
  // The relative snapshot name was taken from the start folder, not from the data folder.
  EXPECT_EQ(fs::exists(folder_ / "data" / "snapshots"), false);
}

TEST_F(CommandLine, UsageErrorsAreToldAsGnuProgramsTellThem) {
  folder_.Write("keys", "<ENTER><ENTER>");
  struct Case {
    std::string arguments;
    std::string error;  // the first line, without the program's name
  };
  // The first bad word is the one reported, so "--frob --data" complains of --frob and not of the
  // missing argument. -C is reported under its long name, and after "--" even --mono is an
  // operand.
  const Case cases[] = {
      {"-V", "unrecognized option '-V'"},
      {"--keys keys --frob=1", "unrecognized option '--frob=1'"},
      {"--frob --data", "unrecognized option '--frob'"},
      {"--data", "option '--data' requires an argument"},
      {"-C", "option '--data' requires an argument"},
      {"--keys keys --printer", "option '--printer' requires an argument"},
      {"--keys keys --mono=maybe", "option '--mono' doesn't allow an argument"},
      {"--keys keys extra", "extra operand 'extra'"},
      {"--keys keys -- --mono", "extra operand '--mono'"},
      {"--screen-out snapshots", "--screen-out needs --keys"},
      {"--data '' --keys keys", "--data needs a folder"},
      {"--keys keys --printer text:", "text: needs a path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("quillfen " + c.arguments);
    EXPECT_EQ(Quillfen("", c.arguments), 2);
    // The whole of standard error is compared, so a second complaint or a missing pointer to
    // --help fails the case.
    EXPECT_EQ(Read("err"), "quillfen: " + c.error + "\nTry 'quillfen --help' for more information.\n");
    EXPECT_EQ(Read("out"), "");
  }
}

// Every failure to open or read a data file, the key script or the snapshot file names the file,
// the folder of a data file, and the system's reason; endless input is cut off at its limit.
TEST_F(CommandLine, EveryFailureNamesTheFileItsFolderAndTheReason) {
  // The script goes through a search to an item's details, far enough to make the program open the
  // files damaged below.
  folder_.Write("keys", "<ENTER><ENTER>cVGA<ENTER><ENTER>2<ENTER><ESC><F10>");
  // Makes a fresh copy of the sample under name, lets damage alter it, and returns the arguments
  // that run it. The name reappears in the expected message, so the two must change together.
  const auto sampleWith = [&](const std::string& name, const std::function<void(const fs::path&)>& damage) {
    CopySample(name);
    damage(folder_ / name);
    return "--data " + name + " --keys keys";
  };
  const std::string looped = sampleWith("looped", [](const fs::path& data) {
    // The old file has to go first, because create_symlink fails on a name already taken. The
    // link's relative target is looked up in the link's own folder, so it leads back to itself.
    fs::remove(data / "386.SVV");
    fs::create_symlink("386.SVV", data / "386.SVV");
  });
  const std::string shortColours = sampleWith("short", [](const fs::path& data) {
    // Two lines are fewer than the program reads from this file, so it meets the end too early.
    std::ofstream(data / "zqcolors", std::ios::binary) << "7\r\n1\r\n";
  });
  const std::string endlessWelcome = sampleWith("endless", [](const fs::path& data) {
    // One byte more than the limit. The expected message spells out 16 MiB, so a change to the
    // constant needs that text changed as well.
    std::ofstream(data / "HelloPUB", std::ios::binary) << std::string(qf::Files::kTextFileLimit + 1, 'x');
  });
  const std::string sample = sampleWith("data", [](const fs::path&) {});
  struct Case {
    std::string before;  // the shell's words before the program
    std::string arguments;
    int status;
    std::string error;
  };
  // A key script or snapshot file that cannot be had gives status 2; a data file that fails gives
  // 1. /dev/full gives 1 as well, since it opens normally and fails at the write. /dev/zero and
  // yes have no end, so those runs finish because reading stops at the limit. The start folder has
  // no data, yet the script's error is the one told, so the script is read first.
  const Case cases[] = {
      {"", looped, 1, "cannot open: 386.SVV in " + Here() + "/looped: Too many levels of symbolic links"},
      {"", shortColours, 1, "input past end: zqcolors in " + Here() + "/short"},
      {"", endlessWelcome, 1, "file too large: HelloPUB in " + Here() + "/endless: more than 16 MiB"},
      {"", "--keys nowhere", 2, "cannot read key script: nowhere: No such file or directory"},
      {"", "--keys .", 2, "cannot read key script: .: Is a directory"},
      {"", "--keys /dev/zero", 2, "cannot read key script: /dev/zero: larger than 16 MiB, the most a key script may hold"},
      {"yes | ", "--keys -", 2, "cannot read key script: -: larger than 16 MiB, the most a key script may hold"},
      {"", sample + " --screen-out nowhere/snapshots", 2,
       "cannot write snapshots to: nowhere/snapshots: No such file or directory"},
      {"", sample + " --screen-out /dev/full", 1, "cannot write snapshots to: /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + "quillfen " + c.arguments);
    EXPECT_EQ(Quillfen("", c.arguments, c.before), c.status);
    EXPECT_EQ(Read("err"), "quillfen: " + c.error + "\n");
  }
}

TEST_F(CommandLine, ThePrinterFileIsTheOptionElseTheVariableElseLpt1InTheStartFolder) {
  CopySample("data");
  folder_.Write("keys", kReportKeys);
  struct Case {
    std::string environment;
    std::string arguments;
    std::string file;
  };
  const Case cases[] = {
      {"", "", "LPT1.PRN"},
      {"QUILLFEN_PRINTER=report.prn", "", "report.prn"},
      {"QUILLFEN_PRINTER=report.prn", "--printer option.prn", "option.prn"},
      {"QUILLFEN_PRINTER=", "", "LPT1.PRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " quillfen " + c.arguments);
    ASSERT_EQ(Quillfen(c.environment, "--data data --keys keys " + c.arguments), 0) << Read("err");
    const std::string printed = Read(c.file);
    // The hex escape ends before R, which is no hex digit; a text starting with A to F would have
    // to be split from it.
    EXPECT_TRUE(printed.starts_with("\x0FReporting on selections: VGA")) << printed.substr(0, 40);
    // Two cases print to LPT1.PRN, so a leftover could pass for the later one's output. With the
    // expected file gone, the loop below also shows that the losing choice wrote nothing: after
    // option.prn is removed, no report.prn may remain.
    fs::remove(folder_ / c.file);
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      EXPECT_FALSE(entry.path().extension() == ".prn" || entry.path().extension() == ".PRN") << entry.path();
    }
  }
  // The same number of entries as the sample means that no printer file landed in the data folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "data"), fs::directory_iterator()),
            std::distance(fs::directory_iterator(QUILLFEN_SAMPLE_DIR), fs::directory_iterator()));
}

// A word before the first ":" that is no kind of destination is a typo, not a file name; a path
// that only looks like one is written with a "/" before the colon.
TEST_F(CommandLine, AnUnknownPrinterKindIsAUsageErrorAndWritesNothing) {
  CopySample("data");
  folder_.Write("keys", kReportKeys);
  // Builds the full expected text; from is the option or variable that supplied the value, which
  // the message must name.
  const auto refusal = [](const std::string& value, const std::string& from) {
    return "quillfen: invalid argument '" + value + "' for '" + from +
           "'\nValid destinations: lp, lp:QUEUE, lp-raw, lp-raw:QUEUE, text:PATH, pdf:PATH, csv:PATH; "
           "for a file of that name write ./" + value + "\nTry 'quillfen --help' for more information.\n";
  };
  struct Case {
    std::string environment, arguments;
    std::string error;  // empty: the run prints, to file
    std::string file;
  };
  // Kinds are matched with their case, so PDF: is refused, and so is a single letter such as c:. A
  // dot before the colon, as in my.file:x, or nothing before it, as in :x, makes the value a plain
  // path. A bad variable does no harm once the option is given.
  const Case cases[] = {
      {"", "--printer pfd:r.pdf", refusal("pfd:r.pdf", "--printer"), ""},
      {"", "--printer PDF:r.pdf", refusal("PDF:r.pdf", "--printer"), ""},
      {"", "--printer c:report", refusal("c:report", "--printer"), ""},
      {"", "--printer lp-rwa:office", refusal("lp-rwa:office", "--printer"), ""},
      {"QUILLFEN_PRINTER=txet:r.txt", "", refusal("txet:r.txt", "QUILLFEN_PRINTER"), ""},
      {"QUILLFEN_PRINTER=txet:r.txt", "--printer r.prn", "", "r.prn"},
      {"", "--printer ./pfd:r.pdf", "", "pfd:r.pdf"},
      {"", "--printer my.file:x", "", "my.file:x"},
      {"", "--printer :x", "", ":x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " quillfen " + c.arguments);
    const int status = Quillfen(c.environment, "--data data --keys keys " + c.arguments);
    EXPECT_EQ(Read("err"), c.error);
    EXPECT_EQ(status, c.error.empty() ? 0 : 2);
    if (!c.file.empty()) {
      EXPECT_TRUE(Read(c.file).starts_with("\x0FReporting on selections: VGA"));
      fs::remove(folder_ / c.file);
    }
    // Beyond the data folder, the script and the two output files nothing may be left, so a
    // refused pfd:r.pdf created neither that file nor r.pdf.
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "keys" || entry.path().filename() == "out" ||
                  entry.path().filename() == "err")
          << entry.path();
    }
  }
}

// A session on the sample: menu, search, list, an item, help; the same screens whatever the case
// of the file names, and nothing added to the folder.
TEST_F(CommandLine, AScanPathTheProcessorLacksOrABadThreadCountIsAUsageError) {
  CopySample("data");
  folder_.Write("keys", "<ENTER><ENTER>cVGA<ENTER><ENTER>");
  // An empty scan path counts as none. The messages are given just up to "portable", as the rest
  // of the list depends on the processor. A thread count must be a number from end to end, so 4x
  // is refused, while 1000 is accepted.
  const struct {
    std::string environment;
    int status;
    std::string error;
  } cases[] = {
      {"QUILLFEN_SCAN_PATH=portable", 0, ""},
      {"QUILLFEN_SCAN_PATH=", 0, ""},
      {"QUILLFEN_SCAN_PATH=fastest", 2, "quillfen: QUILLFEN_SCAN_PATH names no scan path this processor has: 'fastest' (it has portable"},
      {"QUILLFEN_SCAN_PATH=AVX2", 2, "quillfen: QUILLFEN_SCAN_PATH names no scan path this processor has: 'AVX2' (it has portable"},
      {"QUILLFEN_THREADS=1", 0, ""},
      {"QUILLFEN_THREADS=1000", 0, ""},
      {"QUILLFEN_THREADS=0", 2, "quillfen: QUILLFEN_THREADS must be a whole number of threads from 1: '0'\n"},
      {"QUILLFEN_THREADS=-1", 2, "quillfen: QUILLFEN_THREADS must be a whole number of threads from 1: '-1'\n"},
      {"QUILLFEN_THREADS=abc", 2, "quillfen: QUILLFEN_THREADS must be a whole number of threads from 1: 'abc'\n"},
      {"QUILLFEN_THREADS=4x", 2, "quillfen: QUILLFEN_THREADS must be a whole number of threads from 1: '4x'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    EXPECT_EQ(Quillfen(c.environment, "--data data --keys keys"), c.status);
    EXPECT_TRUE(Read("err").starts_with(c.error)) << Read("err");
    if (c.status == 2) {
      EXPECT_TRUE(Read("err").ends_with("\nTry 'quillfen --help' for more information.\n")) << Read("err");
    }
  }
}

TEST_F(CommandLine, DataCopiedWithItsNamesInAnotherCaseOpens) {
  CopySample("data");
  // Five snapshots: the main menu, the search's list, an item, the help and the order information,
  // so that many of the data files are opened by name.
  folder_.Write("keys", "<ENTER><ENTER><DUMP>cVGA<ENTER><ENTER><DUMP>2<ENTER><DUMP><ESC><F1><DUMP><ESC><F5><DUMP>");
  // The sample under its own names sets the screens that both renamed copies must match.
  ASSERT_EQ(Quillfen("", "--data data --keys keys --screen-out expected"), 0) << Read("err");
  for (const bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper case" : "lower case");
    const fs::path copy = folder_ / (upper ? "upper" : "lower");
    fs::create_directory(copy);
    for (const auto& entry : fs::directory_iterator(QUILLFEN_SAMPLE_DIR)) {
      std::string name = entry.path().filename().string();
      // The lambda takes unsigned char because toupper and tolower are undefined for negative
      // values, which a plain char may hold.
      std::transform(name.begin(), name.end(), name.begin(),
                     [upper](unsigned char c) { return static_cast<char>(upper ? std::toupper(c) : std::tolower(c)); });
      // copy_file throws if the target exists, so the sample must not have two names that differ
      // only in case.
      fs::copy_file(entry.path(), copy / name);
    }
    ASSERT_EQ(Quillfen("", "--data " + copy.filename().string() + " --keys keys --screen-out got"), 0) << Read("err");
    EXPECT_EQ(Read("got"), Read("expected"));
    EXPECT_EQ(std::distance(fs::directory_iterator(copy), fs::directory_iterator()),
              std::distance(fs::directory_iterator(QUILLFEN_SAMPLE_DIR), fs::directory_iterator()));
  }
}

TEST_F(CommandLine, NamesThatDifferOnlyInCaseEndTheRunNamingBoth) {
  CopySample("data");
  // After the rename and the copy, no file has the exact name the program asks for and two match
  // it in another case. This needs a file system that tells case apart.
  fs::rename(folder_ / "data" / "zqcolors", folder_ / "data" / "ZQCOLORS");
  fs::copy_file(folder_ / "data" / "ZQCOLORS", folder_ / "data" / "ZqColors");
  folder_.Write("keys", "<ENTER><ENTER>");
  EXPECT_EQ(Quillfen("", "--data data --keys keys"), 1);
  // The message must list ZQCOLORS first whatever order the directory yields; that is byte order,
  // as Q sorts before q.
  EXPECT_EQ(Read("err"), "quillfen: bad file name: zqcolors (ZQCOLORS or ZqColors) in " + Here() +
                             "/data: the names differ only in case; keep one of them\n");
}

TEST_F(CommandLine, HelpIsShortAndPointsToTheManualPage) {
  ASSERT_EQ(Quillfen("", "--help"), 0);
  const std::string help = Read("out");
  EXPECT_TRUE(help.starts_with("Usage: quillfen [OPTION]...\n")) << help;
  for (const char* named : {"-C, --data DIR", "--printer DEST", "--keys FILE", "--screen-out FILE", "--mono", "-q, --quiet",
                            "--version", "Alt+1", "QUILLFEN_DATA", "QUILLFEN_PRINTER", "NO_COLOR", "QUILLFEN_THREADS", "man quillfen"}) {
    EXPECT_NE(help.find(named), std::string::npos) << named;
  }
  std::istringstream lines(help);
  int count = 0;
  // getline drops the line end, so 80 is the text alone; size() counts bytes, so a character
  // outside ASCII would count more than once.
  for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_LE(count, 40);
}

}  // namespace
