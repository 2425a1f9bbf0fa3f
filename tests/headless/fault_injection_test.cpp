// Faults from outside, through the built quillfen: a data file whose reads fail with EIO or that
// shrinks while it is read, a printer file that stops growing at every possible byte, and a
// snapshot file that does so at every line. Each run must end with a clear answer, never a
// crash or a hang, and paper and snapshots hold exactly what went out.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/scenario.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Outcome {
  int status = -1;  // the exit status, or 128 + n for signal n
  std::string out;
  std::string err;
};

// quillfen in dir with the arguments and environment; files it writes may grow to fileLimit
// bytes (0: no limit). Standard output and error come back through pipes, which no limit stops.
Outcome RunQuillfen(const fs::path& dir, const std::vector<std::string>& arguments,
                    const std::vector<std::pair<std::string, std::string>>& env = {}, rlim_t fileLimit = 0,
                    rlim_t descriptorLimit = 0) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (fileLimit > 0) {
      const rlimit limit{fileLimit, fileLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (descriptorLimit > 0) {
      // Only standard input, output and error, as a shell starts a program.
      ::close_range(3, ~0U, 0);
      const rlimit limit{descriptorLimit, descriptorLimit};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ::alarm(60);  // a run that hangs ends as a failure
    std::vector<char*> argv{const_cast<char*>(QUILLFEN_BINARY)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(121);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0 && ::poll(fds, 2, -1) > 0) {
    for (int n = 0; n < 2; ++n) {
      if (fds[n].fd < 0 || fds[n].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(fds[n].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[n]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[n].fd);
        fds[n].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(QUILLFEN_SAMPLE_DIR, folder_.path()); }
  std::string Keys(const std::string& keys) { return folder_.Write("keys", keys); }
  TempFolder folder_{"quillfen-faults"};
};

// Every screen that reads a file: the order information, the welcome screen and the help
// introduction, the main menu's help, a search of the 386 category, an item's prices and
// vendors, and a printed report of every item.
const char* const kEveryReader =
    "<F5>x<ENTER><ENTER><F1><ESC>cVGA<ENTER><ENTER>2<ENTER><ESC><ESC><ESC><F4><ENTER>c<ENTER><ENTER><WAIT 3><F10>";

// The preloaded library is not built with the sanitizers, which want to come first.
std::vector<std::pair<std::string, std::string>> FaultEnvironment(const std::string& file, long long after,
                                                                  const char* kind) {
  return {{"LD_PRELOAD", QUILLFEN_FAILING_READS},
          {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=1:abort_on_error=1"},
          {"QUILLFEN_FAULT_FILE", file},
          {"QUILLFEN_FAULT_AFTER", std::to_string(after)},
          {"QUILLFEN_FAULT_KIND", kind}};
}

// Offsets from the first byte to the last, about a dozen of them.
std::vector<long long> OffsetsInto(const fs::path& file) {
  const auto size = static_cast<long long>(fs::file_size(file));
  std::vector<long long> offsets{0, 1};
  for (long long at = 2; at < size; at += size / 10 + 1) offsets.push_back(at);
  offsets.push_back(size > 0 ? size - 1 : 0);
  return offsets;
}

TEST_F(FaultInjection, ReadErrorAnywhereInADataFileEndsTheRunNamingTheFile) {
  const std::string keys = Keys(kEveryReader);
  const Outcome clean = RunQuillfen(folder_.path(), {"--keys", keys, "--printer", "paper"});
  ASSERT_EQ(clean.status, 0) << clean.err;
  for (const char* file : {"386.SVV", "386.RND", "VENDORS.RE2", "zqcolors", "HelloPUB", "ZQMenu", "ZQOrdPUB"}) {
    int failed = 0;
    for (const long long after : OffsetsInto(folder_ / file)) {
      SCOPED_TRACE(std::string(file) + " failing after " + std::to_string(after) + " bytes");
      const Outcome run = RunQuillfen(folder_.path(), {"--keys", keys, "--printer", "paper"},
                                      FaultEnvironment(file, after, "eio"));
      // Status 0 where the run read less of the file than the fault needed.
      ASSERT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status << ": " << run.err;
      if (run.status == 1) {
        ++failed;
        EXPECT_EQ(run.err, std::string("quillfen: device I/O error: ") + file + " in " +
                               fs::canonical(folder_.path()).string() + ": Input/output error\n");
      } else {
        EXPECT_EQ(run.err, "");
      }
    }
    EXPECT_GT(failed, 0) << file << ": no read ever failed";
  }
}

TEST_F(FaultInjection, DataFileThatShrinksWhileReadEndsTheRunCleanly) {
  const std::string keys = Keys(kEveryReader);
  const fs::path pristine = folder_ / "pristine";
  fs::create_directory(pristine);
  for (const char* file : {"386.SVV", "386.RND", "VENDORS.RE2", "ZQMenu"}) {
    fs::copy_file(folder_ / file, pristine / file);
    for (const long long after : OffsetsInto(folder_ / file)) {
      SCOPED_TRACE(std::string(file) + " shrinking after " + std::to_string(after) + " bytes");
      fs::copy_file(pristine / file, folder_ / file, fs::copy_options::overwrite_existing);
      const Outcome run = RunQuillfen(folder_.path(), {"--keys", keys, "--printer", "paper"},
                                      FaultEnvironment(file, after, "shrink"));
      ASSERT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status << ": " << run.err;
      if (run.status == 1) {
        EXPECT_TRUE(run.err.starts_with("quillfen: ")) << run.err;
      }
    }
    fs::copy_file(pristine / file, folder_ / file, fs::copy_options::overwrite_existing);
  }
}

// A report of the few XT items with "640K", the printer file limited to every size from one byte
// to one short of the whole report: the program says the printer is not ready, another try fails
// the same way, and F2 leads back to the menu. The printer's own bytes and the plain text hold
// exactly what fitted; a PDF that cannot be written whole is not left behind, half or hidden.
TEST_F(FaultInjection, PrinterFileThatStopsGrowingAtAnyByteIsAPrinterNotReady) {
  const std::string keys = Keys("<ENTER><ENTER><F4><ENTER>a640K<ENTER><ENTER><DUMP>x<DUMP><F2><F10>");
  struct Case {
    std::string destination, file;
    bool prefix;   // the file holds the bytes that fitted; otherwise no file at all
    int stride;    // limits tried: every stride-th byte, and for the prefix the bytes around each line end
  };
  for (const Case& c : {Case{"paper", "paper", true, kSanitized ? 7 : 1}, Case{"text:paper", "paper", true, 7},
                        Case{"pdf:paper.pdf", "paper.pdf", false, 401}}) {
    fs::remove(folder_ / c.file);
    const Outcome whole = RunQuillfen(folder_.path(), {"--keys", keys, "--printer", c.destination, "--screen-out", "-"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string paper = folder_.Read(c.file);
    ASSERT_GT(paper.size(), 100u) << c.destination;
    ASSERT_LT(paper.size(), 20000u) << c.destination << ": keep the sweep short";
    EXPECT_EQ(whole.out.find("Printer works better"), std::string::npos);
    std::vector<std::size_t> limits;
    for (std::size_t limit = 1; limit < paper.size(); ++limit) {
      const bool nearLineEnd = c.prefix && paper.substr(limit - 1, 3).find('\n') != std::string::npos;
      if (limit % c.stride == 0 || nearLineEnd) limits.push_back(limit);
    }
    const auto before = std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator());
    for (const std::size_t limit : limits) {
      SCOPED_TRACE(c.destination + " limited to " + std::to_string(limit) + " bytes");
      fs::remove(folder_ / c.file);
      const Outcome run =
          RunQuillfen(folder_.path(), {"--keys", keys, "--printer", c.destination, "--screen-out", "-"}, {}, limit);
      ASSERT_EQ(run.status, 0) << run.err;
      ASSERT_NE(run.out.find("Printer works better when turned on and on line."), std::string::npos);
      if (c.prefix) {
        ASSERT_EQ(folder_.Read(c.file), paper.substr(0, limit));
      } else {
        ASSERT_FALSE(fs::exists(folder_ / c.file));
        ASSERT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), before - 1);
      }
    }
  }
}

// The same report in-process, the printer file's limit lifted while the program says the printer
// is not ready: after the key, the report goes on from the byte that did not fit, so the paper is
// the whole report, nothing lost and nothing doubled, wherever the limit stopped it.
TEST_F(FaultInjection, PrinterFileThatGrowsAgainGetsTheWholeReport) {
  const std::string keys = "<ENTER><ENTER><F4><ENTER>a640K<ENTER><ENTER><DUMP>x<F10>";
  ScenarioOptions options;
  options.baseDirectory = QUILLFEN_SAMPLE_DIR;
  options.printer = "paper";
  const ScenarioResult whole = RunScenario({}, keys, options);
  ASSERT_EQ(whole.status, 0) << whole.error;
  ASSERT_GT(whole.printed.size(), 100u);

  // A write past the limit fails with EFBIG instead of ending the process.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit unlimited{};
  ::getrlimit(RLIMIT_FSIZE, &unlimited);
  bool wasNotReady = false;
  std::size_t limit = 1;
  options.beforeStart = [&](Program&) {
    // Set here, once the run's files are in place; lifted at the first snapshot.
    const rlimit limited{static_cast<rlim_t>(limit), unlimited.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
  };
  options.onSnapshot = [&](const Snapshot& s) {
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    wasNotReady = wasNotReady || TextUtf8(s, 25).find("Printer works better") != std::string::npos;
  };
  const std::size_t stride = kSanitized ? 5 : 1;
  for (; limit < whole.printed.size(); limit += stride) {
    SCOPED_TRACE("printer file limited to " + std::to_string(limit) + " bytes until the retry");
    wasNotReady = false;
    const ScenarioResult run = RunScenario({}, keys, options);
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_TRUE(wasNotReady);
    ASSERT_EQ(run.printed, whole.printed);
  }
  std::signal(SIGXFSZ, previous);
}

// A second report of the session to a PDF, the file that takes both limited to sizes through
// it: the first report's PDF stays whole at its path while the printer is not ready, and once
// the limit is lifted the key brings the PDF of both, the same as a run without a limit.
TEST_F(FaultInjection, PdfOfASecondReportThatCannotBeWrittenKeepsTheFirstAndGetsBothAfterTheKey) {
  ::setenv("SOURCE_DATE_EPOCH", "1798848000", 1);
  const std::string keys = "<ENTER><ENTER><F4><ENTER>a640K<ENTER><ENTER><DUMP><F4><ENTER>cMONO<ENTER><ENTER><DUMP>x<F10>";
  ScenarioOptions options;
  options.baseDirectory = QUILLFEN_SAMPLE_DIR;
  options.printer = "pdf:report.pdf";
  std::string first;
  std::string both;
  options.afterRun = [&](const fs::path& dir) { both = ReadWholeFile(dir / "report.pdf"); };
  options.onSnapshot = [&](const Snapshot&) {
    if (first.empty()) first = ReadWholeFile("report.pdf");
  };
  ASSERT_EQ(RunScenario({}, keys, options).status, 0);
  ASSERT_TRUE(first.starts_with("%PDF-"));
  ASSERT_GT(both.size(), first.size());

  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit unlimited{};
  ::getrlimit(RLIMIT_FSIZE, &unlimited);
  for (std::size_t limit = both.size() / 10; limit < both.size(); limit += both.size() / 10) {
    SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes after the first report");
    int snapshot = 0;
    bool notReady = false;
    std::string whileNotReady;
    std::string after;
    options.onSnapshot = [&](const Snapshot& s) {
      if (++snapshot == 1) {
        const rlimit limited{static_cast<rlim_t>(limit), unlimited.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
      } else if (snapshot == 2) {
        notReady = TextUtf8(s, 25).find("Printer works better") != std::string::npos;
        whileNotReady = ReadWholeFile("report.pdf");
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
      }
    };
    options.afterRun = [&](const fs::path& dir) {
      after = ReadWholeFile(dir / "report.pdf");
      EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                std::distance(fs::directory_iterator(QUILLFEN_SAMPLE_DIR), fs::directory_iterator()) + 1)
          << "only the PDF is added";
    };
    const ScenarioResult run = RunScenario({}, keys, options);
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(notReady);
    EXPECT_EQ(whileNotReady, first);
    EXPECT_EQ(after, both);
  }
  std::signal(SIGXFSZ, previous);
  ::unsetenv("SOURCE_DATE_EPOCH");
}

// A signal that ends the program in the middle of a long report, here while the list file is
// read: a text file has every line printed before it (none held back is lost), and a PDF keeps
// the report finished before and leaves no temporary file at all, even after SIGKILL.
TEST_F(FaultInjection, ASignalInTheMiddleOfAReportLosesNoPrintedLineAndLeavesNoTemporary) {
  std::string list;
  for (int n = 1; n <= 12000; ++n) list += "Item " + std::to_string(n) + "|1~1\r\n";
  folder_.Write("386.SVV", list);
  const std::string keys = Keys("<ENTER><ENTER><F4><ENTER>c<ENTER>");
  const std::string firstThenCut = folder_.Write("keys-pdf", "<ENTER><ENTER><F4><ENTER>a640K<ENTER><ENTER><F4><ENTER>c<ENTER>");
  const Outcome whole = RunQuillfen(folder_.path(), {"--keys", keys, "--printer", "text:whole.txt"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string report = folder_.Read("whole.txt");
  // The scan reads its list a block at a time: after the sample pass's block the report's scan
  // reads from the start again, and the signal comes in the read of its second block.
  constexpr long long kBlock = 128 * 1024;
  const std::size_t firstBlockItems = std::count(list.begin(), list.begin() + kBlock, '\n');
  const std::string lastBefore = "Item " + std::to_string(firstBlockItems) + ".";
  ASSERT_NE(report.find(lastBefore), std::string::npos);
  const auto entries = [&] { return std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()); };
  for (const int signal : {SIGQUIT, SIGUSR1, SIGTERM, SIGKILL}) {
    for (const std::string kind : {"text", "pdf"}) {
      if (kind == "text" && signal == SIGKILL) continue;  // nothing can write then
      SCOPED_TRACE(kind + " ended by signal " + std::to_string(signal));
      const auto before = entries();
      auto env = FaultEnvironment("386.SVV", 2 * kBlock, "signal");
      env.emplace_back("QUILLFEN_FAULT_SIGNAL", std::to_string(signal));
      // The PDF's run finishes a report of XT first: that one stays in place.
      const Outcome run =
          RunQuillfen(folder_.path(), {"--keys", kind == "text" ? keys : firstThenCut, "--printer", kind + ":cut"}, env);
      EXPECT_EQ(run.status, 128 + signal) << run.err;
      const std::string cut = folder_.Read("cut");
      if (kind == "text") {
        EXPECT_TRUE(report.starts_with(cut));
        EXPECT_NE(cut.find(lastBefore), std::string::npos) << "the lines held back are written";
      } else {
        EXPECT_TRUE(cut.starts_with("%PDF-")) << "the finished report stays";
      }
      fs::remove(folder_ / "cut");
      EXPECT_EQ(entries(), before) << "nothing is left beside the report";
    }
  }
}

// With too few descriptors, the run ends naming the file that found none, its folder and the
// system's reason. The fourth descriptor goes to the vendor file, which stays open; the fifth to
// the category's price file.
TEST_F(FaultInjection, TooFewDescriptorsEndTheRunSayingSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own checks need descriptors of their own";
#endif
  const std::string keys = Keys("<ENTER><ENTER>cVGA<ENTER><ENTER>2<ENTER><ESC><F10>");
  const std::string folder = fs::canonical(folder_.path()).string();
  struct Case {
    rlim_t descriptors;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {4, 1, "quillfen: cannot open: 386.RND in " + folder + ": Too many open files\n"},
      {5, 1, "quillfen: cannot open: 386.SVV in " + folder + ": Too many open files\n"},
      {6, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.descriptors) + " descriptors");
    const Outcome run = RunQuillfen(folder_.path(), {"--keys", keys}, {}, 0, c.descriptors);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
}

// On a file system without unnamed files the PDF and its spooled lines use named ones: both
// reports of the run go in place under the longest name there is, and nothing else is left,
// beside the PDF or in TMPDIR.
TEST_F(FaultInjection, WithoutUnnamedFilesAPdfStillGoesInPlaceAndLeavesNothing) {
  const std::string keys = Keys("<ENTER><ENTER><F4><ENTER>a640K<ENTER><ENTER><F4><ENTER>cMONO<ENTER><ENTER><F10>");
  TempFolder tmpdir("qf-no-tmpfile");
  const std::string name = std::string(251, 'r') + ".pdf";
  const auto before = std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator());
  auto env = FaultEnvironment("", 0, "no-tmpfile");
  env.emplace_back("TMPDIR", tmpdir.path().string());
  const Outcome run = RunQuillfen(folder_.path(), {"--keys", keys, "--printer", "pdf:" + name}, env);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(folder_.Read(name).starts_with("%PDF-"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), before + 1);
  EXPECT_TRUE(fs::is_empty(tmpdir.path()));
  if (std::system("command -v pdfinfo >/dev/null") == 0) {
    const std::string command = "pdfinfo '" + (folder_ / name).string() + "' | grep -q '^Pages: *3$'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "one page of 640K, two of MONO";
  }
}

// Snapshots written to a file that stops growing at the start of every line and in its middle:
// the run ends with status 1 and says so; the file holds what fitted.
TEST_F(FaultInjection, SnapshotFileThatStopsGrowingAtAnyLineFailsTheRun) {
  const std::string keys = Keys("<DUMP><ENTER><DUMP><ENTER><DUMP>c<DUMP>VGA<ENTER><ENTER><DUMP>2<ENTER><DUMP><F10>");
  const Outcome whole = RunQuillfen(folder_.path(), {"--keys", keys, "--screen-out", "shots"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string shots = folder_.Read("shots");
  std::vector<std::size_t> limits;
  for (std::size_t end = shots.find('\n'); end != std::string::npos; end = shots.find('\n', end + 1)) {
    limits.push_back(end + 1 - 1500);  // inside the line
    limits.push_back(end + 1);         // after it: the next line cannot start
  }
  limits.pop_back();  // the whole file fits
  ASSERT_GE(limits.size(), 10u);
  for (const std::size_t limit : limits) {
    SCOPED_TRACE("snapshot file limited to " + std::to_string(limit) + " bytes");
    const Outcome run = RunQuillfen(folder_.path(), {"--keys", keys, "--screen-out", "shots"}, {}, limit);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillfen: cannot write snapshots to: shots: File too large\n");
    EXPECT_EQ(folder_.Read("shots"), shots.substr(0, limit));
  }
}

}  // namespace
}  // namespace qf::test
