#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>

#include "platform/printer/paper_size.h"
#include "platform/printer/path_destination.h"
#include "platform/printer/printer.h"
#include "platform/signals/ending_actions.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  test::TempFolder folder_{"qf-printer"};
  const std::filesystem::path dir_ = folder_.path();
};

// The condensed switch, a line and a page end, as each destination that writes a file has them.
TEST_F(PrinterTest, FileDestinationsAppendTheirOwnFormOfWhatIsPrinted) {
  struct Case {
    std::string prefix;
    std::string expected;
  };
  const Case cases[] = {
      {"", "old\x0F" "Caf\x82 \x01.\r\n\x0C"},
      {"text:", "oldCafé ☺.\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const auto path = (dir_ / ("out" + c.prefix)).string();
    std::ofstream(path, std::ios::binary) << "old";
    Printer printer(c.prefix + path);
    printer.Open();
    printer.SetWidth(134);
    EXPECT_TRUE(printer.StartCondensed());
    EXPECT_TRUE(printer.Print("Caf\x82 \x01.", true));
    EXPECT_TRUE(printer.EndPage());
    EXPECT_TRUE(printer.FinishReport("Reporting on all."));
    printer.Close();
    EXPECT_EQ(test::ReadWholeFile(path), c.expected);
    EXPECT_TRUE(printer.Failures().empty());
  }
}

TEST_F(PrinterTest, TextPastTheWidthGoesOnOnANewLine) {
  const auto path = (dir_ / "out").string();
  Printer printer(path);
  printer.Open();
  printer.SetWidth(5);
  printer.Print("abcdefghijk", true);
  printer.Print("xy", true);
  printer.Close();
  EXPECT_EQ(test::ReadWholeFile(path), "abcde\r\nfghij\r\nk\r\nxy\r\n");
}

TEST_F(PrinterTest, DestinationsThatCannotTakeTheBytesAreNotReadyWithTheReason) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (dir_ / "no" / "such" / "dir").string();
  struct Case {
    std::string destination;
    std::string reason;
  };
  const Case cases[] = {
      {"/dev/full", "/dev/full: No space left on device"},
      {fifo, fifo + ": No such device or address"},
      {missing, missing + ": No such file or directory"},
      {"text:" + missing, "text:" + missing + ": No such file or directory"},
      {"pdf:" + missing, "pdf:" + missing + ": No such file or directory"},
      {"pdf:" + dir_.string(), "pdf:" + dir_.string() + ": Is a directory"},
      // A finished PDF would replace the node with a file.
      {"pdf:" + fifo, "pdf:" + fifo + ": not a regular file"},
      {"pdf:/dev/null", "pdf:/dev/null: not a regular file"},
      {"csv:" + missing, "csv:" + missing + ": No such file or directory"},
      {"csv:" + dir_.string(), "csv:" + dir_.string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    Printer printer(c.destination);
    printer.Open();  // never fails on its own
    printer.SetWidth(134);
    EXPECT_FALSE(printer.StartCondensed());
    EXPECT_TRUE(printer.HasUnsent());
    EXPECT_EQ(printer.NotReadyReason(), c.reason);
    EXPECT_FALSE(printer.Print("line", true));
    EXPECT_FALSE(printer.Resend());
    EXPECT_FALSE(printer.FinishReport("title"));
    // The same failure again and again is one failure of the run.
    EXPECT_EQ(printer.Failures(), std::vector<std::string>{c.reason});
    printer.Close();
    EXPECT_FALSE(printer.HasUnsent());
    EXPECT_EQ(printer.NotReadyReason(), "");
  }
  struct stat null {};
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// The file the PDF is written to beside its path has a name only at the last moment, and that
// name fits wherever the path's does.
TEST_F(PrinterTest, APdfOfTheLongestNameThereIsGoesInPlace) {
  for (const std::size_t length : {247u, 248u, 255u}) {
    SCOPED_TRACE(length);
    const std::string path = (dir_ / (std::string(length - 4, 'r') + ".pdf")).string();
    Printer printer("pdf:" + path);
    printer.Open();
    ASSERT_TRUE(printer.StartCondensed()) << printer.NotReadyReason();
    ASSERT_TRUE(printer.Print("Reporting on all.", true));
    ASSERT_TRUE(printer.FinishReport("Reporting on all.")) << printer.NotReadyReason();
    printer.Close();
    EXPECT_TRUE(test::ReadWholeFile(path).starts_with("%PDF-"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    std::filesystem::remove(path);
  }
}

// Text and rows take no bytes for the condensed switch: a full device shows itself at the first
// bytes of the report.
TEST_F(PrinterTest, AFullDeviceIsNotReadyAtTheReportsStart) {
  for (const std::string destination : {"text:/dev/full", "csv:/dev/full"}) {
    SCOPED_TRACE(destination);
    Printer printer(destination);
    printer.Open();
    EXPECT_TRUE(printer.StartCondensed());
    const bool started = printer.StartReport("386", "VGA");
    EXPECT_EQ(started && printer.Print("line", true), false);
    EXPECT_EQ(printer.NotReadyReason(), destination + ": No space left on device");
  }
}

TEST_F(PrinterTest, AFailedSendIsRetriedWhenTheDestinationIsBack) {
  const auto path = (dir_ / "later" / "LPT1.PRN").string();
  Printer printer(path);
  printer.Open();
  EXPECT_FALSE(printer.Print("line", true));
  EXPECT_FALSE(printer.NotReadyReason().empty());
  std::filesystem::create_directories(dir_ / "later");
  EXPECT_TRUE(printer.Resend());
  EXPECT_EQ(printer.NotReadyReason(), "");
  EXPECT_EQ(printer.Failures().size(), 1u);  // kept for the end of the run
  printer.Close();
  EXPECT_EQ(test::ReadWholeFile(path), "line\r\n");
}

// A PDF comes into place only when its report is finished; until then an earlier file of the
// name stays as it was, and a dropped report leaves no file behind.
TEST_F(PrinterTest, APdfIsPutInPlaceWhenTheReportIsFinishedAndADroppedOneLeavesNothing) {
  const auto path = (dir_ / "report.pdf").string();
  std::ofstream(path, std::ios::binary) << "earlier";
  Printer printer("pdf:" + path);
  printer.Open();
  ASSERT_TRUE(printer.StartCondensed()) << printer.NotReadyReason();
  ASSERT_TRUE(printer.Print("Reporting on all.", true));
  printer.Close();
  EXPECT_EQ(test::ReadWholeFile(path), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

  printer.Open();
  ASSERT_TRUE(printer.StartCondensed());
  ASSERT_TRUE(printer.Print("Reporting on all.", true));
  ASSERT_TRUE(printer.FinishReport("Reporting on all."));
  printer.Close();
  EXPECT_TRUE(test::ReadWholeFile(path).starts_with("%PDF-"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  struct stat info{};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(PrinterTest, DestinationsThatNeedAPathSayWhenItIsMissing) {
  EXPECT_EQ(PrinterDestinationProblem("text:"), "text: needs a path");
  EXPECT_EQ(PrinterDestinationProblem("pdf:"), "pdf: needs a path");
  EXPECT_EQ(PrinterDestinationProblem("csv:"), "csv: needs a path");
  EXPECT_EQ(PrinterDestinationProblem(""), "--printer needs a destination");
  for (const char* fine : {"lp", "lp:", "lp:office", "lp-raw", "lp-raw:office", "text:a", "pdf:a.pdf", "text", "pdf", "x"}) {
    EXPECT_EQ(PrinterDestinationProblem(fine), "") << fine;
  }
}

TEST_F(PrinterTest, ANameThatOnlyStartsLikeADestinationKindIsAPath) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  for (const char* name : {"text", "pdf", "csv", "lpx", "textual:x"}) {
    Printer printer(name);
    printer.Open();
    EXPECT_TRUE(printer.Print("a", true)) << name;
    printer.Close();
    EXPECT_EQ(test::ReadWholeFile(dir_ / name), "a\r\n") << name;
  }
  std::filesystem::current_path(cwd);
}

TEST(PaperSize, LibpapersSettingChoosesLetterOrA4WhenTheLocaleNamesNone) {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) ::unsetenv(name);
  struct Case {
    const char* papersize;
    PaperSize expected;
  };
  for (const Case& c : {Case{"letter", kLetterPaper}, Case{"a4", kA4Paper}, Case{"legal", kA4Paper}}) {
    ::setenv("PAPERSIZE", c.papersize, 1);
    EXPECT_EQ(LocalPaper().height, c.expected.height) << c.papersize;
  }
  ::unsetenv("PAPERSIZE");
}

TEST(PrinterStall, ADeviceThatStopsTakingBytesTimesOutAndTakesTheRestLater) {
  test::TempFolder folder;
  const std::string fifo = folder.Path("stalled");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is there but reads nothing until told.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto destination = MakePathDestination(fifo, ByteForm::Printer, 0.05);
  std::string bytes(256 * 1024, ' ');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);

  EXPECT_FALSE(destination->Send(bytes)) << "a full pipe must not hang the writer";
  EXPECT_EQ(destination->Reason(), "took nothing for 0.05 seconds");
  std::string received;
  char buffer[65536];
  bool sent = false;
  for (int round = 0; round < 100 && received.size() < bytes.size(); ++round) {
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    if (!sent) sent = destination->Retry();
  }
  EXPECT_TRUE(sent);
  EXPECT_EQ(received, bytes) << "nothing lost or doubled";
  destination->Close();
  ::close(reader);
}

TEST(PrinterStall, ASlowDeviceThatKeepsTakingBytesHasNotTimedOut) {
  test::TempFolder folder;
  const std::string fifo = folder.Path("slow");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The whole write takes far longer than the stall time, but bytes go out all the while.
  auto destination = MakePathDestination(fifo, ByteForm::Printer, 0.2);
  const std::string bytes(512 * 1024, 'x');
  std::string received;
  std::thread slowReader([&] {
    char buffer[16384];
    while (received.size() < bytes.size()) {
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  EXPECT_TRUE(destination->Send(bytes)) << destination->Reason();
  slowReader.join();
  EXPECT_EQ(received.size(), bytes.size());
  destination->Close();
  ::close(reader);
}

TEST_F(PrinterTest, HeldBackLinesGoOutWhenSentOnAndWhenTheChannelCloses) {
  const auto path = (dir_ / "out").string();
  Printer printer(path);
  printer.HoldBack(true);
  printer.Open();
  printer.SetWidth(134);
  ASSERT_TRUE(printer.StartCondensed());
  ASSERT_TRUE(printer.Print("one", true));
  EXPECT_EQ(test::ReadWholeFile(path), "\x0F");
  ASSERT_TRUE(printer.SendHeld());
  EXPECT_EQ(test::ReadWholeFile(path), "\x0Fone\r\n");
  ASSERT_TRUE(printer.Print("two", true));
  printer.Close();
  EXPECT_EQ(test::ReadWholeFile(path), "\x0Fone\r\ntwo\r\n");
}

// A signal that ends the program runs the ending actions: the held lines go out from there, and
// a file not yet opened is opened for them.
TEST_F(PrinterTest, HeldBackLinesGoOutWhenASignalEndsTheProgram) {
  for (const std::string prefix : {"", "text:"}) {
    SCOPED_TRACE(prefix);
    const auto path = (dir_ / ("out" + prefix)).string();
    Printer printer(prefix + path);
    printer.HoldBack(true);
    printer.Open();
    ASSERT_TRUE(printer.Print("one", true));
    ASSERT_TRUE(printer.Print("two", true));
    EXPECT_FALSE(std::filesystem::exists(path));
    RunEndingActions();
    EXPECT_EQ(test::ReadWholeFile(path), prefix.empty() ? "one\r\ntwo\r\n" : "one\ntwo\n");
  }
}

// Lines of text numbered from first, each as wide as a report's.
PrintedLines NumberedLines(int first, int count) {
  PrintedLines lines;
  for (int n = first; n < first + count; ++n) {
    lines.Text() += "line " + std::to_string(n);
    lines.Text().resize(lines.LineStart() + 128, '.');
    lines.EndLine();
  }
  return lines;
}

// Lines printed together make the same bytes as the same lines printed one by one, and are
// refused, with nothing sent, wherever one by one would write or wrap.
TEST_F(PrinterTest, LinesPrintedTogetherAreTheLinesPrintedOneByOne) {
  const PrintedLines lines = NumberedLines(1, 3);
  for (const std::string prefix : {"", "text:"}) {
    SCOPED_TRACE(prefix);
    const auto together = (dir_ / ("together" + prefix)).string();
    const auto oneByOne = (dir_ / ("one-by-one" + prefix)).string();
    Printer a(prefix + together), b(prefix + oneByOne);
    for (Printer* printer : {&a, &b}) {
      printer->HoldBack(true);
      printer->Open();
      printer->SetWidth(134);
    }
    ASSERT_TRUE(a.PrintHeld(lines));
    for (std::size_t i = 0; i < lines.Count(); ++i) ASSERT_TRUE(b.Print(lines.Line(i), true));
    EXPECT_FALSE(std::filesystem::exists(together)) << "held back, as one by one";
    a.Close();
    b.Close();
    EXPECT_EQ(test::ReadWholeFile(together), test::ReadWholeFile(oneByOne));
  }

  struct Refused {
    const char* why;
    std::function<void(Printer&)> setUp;
  };
  const Refused refusals[] = {
      {"wider than the width", [](Printer& p) { p.SetWidth(100); }},
      {"not holding back", [](Printer& p) { p.HoldBack(false); }},
      {"in the middle of a line", [](Printer& p) { ASSERT_TRUE(p.Print("start", false)); }},
      {"the hold would be full",
       [](Printer& p) {
         p.SetWidth(0);
         ASSERT_TRUE(p.Print(std::string(ByteDestination::kHeldBytes - 100, 'x'), true));
         p.SetWidth(134);
       }},
  };
  for (const Refused& r : refusals) {
    SCOPED_TRACE(r.why);
    // The same printing with and without the refused lines: the files come out the same.
    std::string files[2];
    for (const bool tried : {true, false}) {
      const auto path = (dir_ / (tried ? "tried" : "not-tried")).string();
      Printer printer(path);
      printer.HoldBack(true);
      printer.Open();
      printer.SetWidth(134);
      r.setUp(printer);
      if (tried) {
        EXPECT_FALSE(printer.PrintHeld(lines));
      }
      printer.Close();
      files[tried ? 0 : 1] = std::filesystem::exists(path) ? test::ReadWholeFile(path) : "";
    }
    EXPECT_TRUE(files[0] == files[1]) << "nothing was sent: " << files[0].size() << " bytes against " << files[1].size();
  }
}

// A line that fills the hold goes out with its line end: a write never ends between the two, so
// a file cut short by a signal ends on a whole line.
TEST_F(PrinterTest, ALineThatFillsTheHoldGoesOutWithItsLineEnd) {
  const auto path = (dir_ / "out").string();
  Printer printer(path);
  printer.HoldBack(true);
  printer.Open();
  printer.SetWidth(0);
  ASSERT_TRUE(printer.Print(std::string(ByteDestination::kHeldBytes - 20, 'x'), true));
  EXPECT_FALSE(std::filesystem::exists(path)) << "held";
  printer.SetWidth(134);
  ASSERT_TRUE(printer.Print("the line that fills it", true));
  const std::string written = test::ReadWholeFile(path);
  EXPECT_EQ(written.size(), ByteDestination::kHeldBytes - 20 + 2 + 24);
  EXPECT_TRUE(written.ends_with("fills it\r\n"));
}

// The text of count lines from NumberedLines(1, count), as a path destination has them.
std::string NumberedText(int count) {
  std::string text;
  const PrintedLines lines = NumberedLines(1, count);
  for (std::size_t i = 0; i < lines.Count(); ++i) text += std::string(lines.Line(i)) + "\r\n";
  return text;
}

constexpr int kLinesPerHold = static_cast<int>(ByteDestination::kHeldBytes / 130);

// Full holds of a regular file are written while the next fills: many of them reach the file
// whole and in order, and a signal that ends the program waits for the write under way before
// it writes what is held.
TEST_F(PrinterTest, ManyHoldsReachAFileWholeAndInOrder) {
  constexpr int kLines = 7 * kLinesPerHold + 11;
  for (const bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "ended by a signal" : "closed");
    const auto path = (dir_ / (signalled ? "signalled" : "closed")).string();
    Printer printer(path);
    printer.HoldBack(true);
    printer.Open();
    printer.SetWidth(134);
    for (int n = 1; n <= kLines; n += 5) {
      const PrintedLines lines = NumberedLines(n, std::min(5, kLines + 1 - n));
      if (!printer.PrintHeld(lines)) {
        for (std::size_t i = 0; i < lines.Count(); ++i) ASSERT_TRUE(printer.Print(lines.Line(i), true));
      }
    }
    // The program ends there, or closes the channel.
    if (signalled) {
      RunEndingActions();
    } else {
      printer.Close();
    }
    EXPECT_TRUE(test::ReadWholeFile(path) == NumberedText(kLines)) << test::ReadWholeFile(path).size() << " bytes";
  }
}

// A file that stops growing in the middle of a hold written behind: the printer is not ready by
// the next hold at the latest, the file holds what fitted, and once it may grow again the retry
// goes on from the byte that did not fit, nothing lost and nothing doubled.
TEST_F(PrinterTest, AFileThatStopsGrowingUnderAWriteBehindGetsTheWholeReportAfterTheRetry) {
  constexpr int kLines = 6 * kLinesPerHold;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit unlimited{};
  ::getrlimit(RLIMIT_FSIZE, &unlimited);
  const auto path = (dir_ / "limited").string();
  Printer printer(path);
  printer.HoldBack(true);
  printer.Open();
  printer.SetWidth(134);
  const std::size_t limit = 2 * ByteDestination::kHeldBytes + 4321;
  const rlimit limited{static_cast<rlim_t>(limit), unlimited.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limited);
  int failedAt = 0;
  for (int n = 1; n <= kLines; ++n) {
    const PrintedLines line = NumberedLines(n, 1);
    if (printer.PrintHeld(line)) continue;
    if (!printer.Print(line.Line(0), true)) {
      failedAt = n;
      break;
    }
  }
  const std::string atFailure = test::ReadWholeFile(path);
  ::setrlimit(RLIMIT_FSIZE, &unlimited);
  std::signal(SIGXFSZ, previous);
  ASSERT_GT(failedAt, 0) << "the printer was never not ready";
  EXPECT_LE(static_cast<std::size_t>(failedAt) * 130, limit + 2 * ByteDestination::kHeldBytes + 130);
  EXPECT_NE(printer.NotReadyReason().find("File too large"), std::string::npos) << printer.NotReadyReason();
  EXPECT_TRUE(atFailure == NumberedText(kLines).substr(0, limit)) << atFailure.size() << " bytes";
  ASSERT_TRUE(printer.Resend());
  for (int n = failedAt + 1; n <= kLines; ++n) ASSERT_TRUE(printer.Print(NumberedLines(n, 1).Line(0), true));
  printer.Close();
  EXPECT_TRUE(test::ReadWholeFile(path) == NumberedText(kLines)) << test::ReadWholeFile(path).size() << " bytes";
}

}  // namespace
}  // namespace qf
