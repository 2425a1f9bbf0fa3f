// A printer that fails in the middle of the output: the line it did not take is sent again, from
// where it stopped, once the user has been told and the printer is back.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/printer_output.h"
#include "support/fake_machine.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

const std::string kNotReady = "Printer works better when turned on and on line.  Correct and touch enter";
const std::string kLines[] = {"Reporting on all.", "First item ..........", "Second item .........", "Third"};

std::string Expected() {
  std::string all = "\x0F";
  for (const auto& line : kLines) all += line + "\r\n";
  return all;
}

class PrinterFailureTest : public ::testing::Test {
 protected:
  TempFolder folder_{"qf-printing"};
  const fs::path dir_ = folder_.path();
};

// Sends the condensed byte and the lines through PrintText; true when the printer message was
// on the status line at every key wait and each failure rang twice.
bool PrintAll(FakeBackend& backend, const std::string& destination, int expectedWaits) {
  Machine machine(backend, destination);
  Program p(machine);
  machine.printer.Open();
  machine.printer.SetWidth(134);
  bool messageSeen = true;
  const auto previous = backend.atKeyWait;
  backend.atKeyWait = [&](Machine& m) {
    messageSeen = messageSeen && RowText(m.console, kScreenRows).find(kNotReady) != std::string::npos;
    if (previous) previous(m);
  };
  PrintText(p, "\x0F", false);
  for (const auto& line : kLines) PrintText(p, line, true);
  machine.printer.FinishReport("Reporting on all.");
  std::vector<std::string> bells(static_cast<std::size_t>(2 * expectedWaits), "bell");
  return messageSeen && backend.keyWaits == expectedWaits && backend.sounds == bells;
}

TEST_F(PrinterFailureTest, AFileThatReachesItsSizeLimitGetsTheRestOfTheLineLater) {
  const fs::path out = dir_ / "LPT1.PRN";
  // The limit falls inside the second item's line; the child's limit is raised at the key wait.
  constexpr rlim_t kLimit = 50;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // as quillfen itself does
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t hard = limit.rlim_max;
    limit.rlim_cur = kLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FakeBackend backend;
    backend.keys = {"\r"};
    backend.atKeyWait = [&](Machine&) {
      // At the message, exactly the bytes up to the limit are in the file.
      if (fs::file_size(out) != kLimit) ::_exit(3);
      limit.rlim_cur = hard;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    ::_exit(PrintAll(backend, out.string(), 1) ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadWholeFile(out), Expected());
}

TEST_F(PrinterFailureTest, AFifoWhoseReaderClosesEarlyGetsTheLineAgainWhenAReaderIsBack) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string arrived;
  const auto drain = [&] {
    char buffer[256];
    ssize_t n;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0) arrived.append(buffer, static_cast<std::size_t>(n));
  };
  std::signal(SIGPIPE, SIG_IGN);  // as quillfen itself does
  FakeBackend backend;
  backend.keys = {" ", "\r"};
  int lines = 0;
  backend.atCheckPoint = [&](Machine&, CheckKind kind) {
    // The reader takes two lines and goes away.
    if (kind == CheckKind::PrintLine && ++lines == 2) {
      drain();
      ::close(reader);
      reader = -1;
    }
  };
  backend.atKeyWait = [&](Machine&) {
    // At the first message nobody reads; at the second a reader is back.
    if (backend.keyWaits == 2) reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  };
  EXPECT_TRUE(PrintAll(backend, fifo.string(), 2));
  ASSERT_GE(reader, 0);
  drain();
  ::close(reader);
  EXPECT_EQ(arrived, Expected());
}

}  // namespace
}  // namespace qf::test
