/*
 * Prints to real files, devices and FIFOs and compares the bytes that arrive. The Printer tests
 * open, print and close, then read the file back; a failed Print leaves bytes unsent until Resend
 * gets them out or Close drops them. The stall test works one level lower, calling Write on a path
 * destination and keeping its own count of the bytes taken.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/printer.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  test::TempFolder folder_{"qf-printer"};
  // Must stay declared after folder_, whose path initialises it.
  const std::filesystem::path dir_ = folder_.path();
};

TEST_F(PrinterTest, PathDestinationAppendsBytesAsSent) {
  const auto path = (dir_ / "LPT1.PRN").string();
  std::ofstream(path, std::ios::binary) << "old";
  Printer printer(path);
  printer.Open();
  printer.SetWidth(134);
  EXPECT_TRUE(printer.Print("\x0F", false));
  EXPECT_TRUE(printer.Print("Reporting on all.", true));
  EXPECT_TRUE(printer.Print("\x0C", false));
  printer.Close();
  EXPECT_EQ(test::ReadWholeFile(path), "old\x0FReporting on all.\r\n\x0C");
}

TEST_F(PrinterTest, TextPastTheWidthGoesOnOnANewLine) {
  const auto path = (dir_ / "out").string();
  Printer printer(path);
  printer.Open();
  printer.SetWidth(5);
  // Eleven characters at width 5 break after the 5th and 10th, leaving k on a third line; its line
  // end lets xy start at the first column.
  printer.Print("abcdefghijk", true);
  printer.Print("xy", true);
  printer.Close();
  EXPECT_EQ(test::ReadWholeFile(path), "abcde\r\nfghij\r\nk\r\nxy\r\n");
}

TEST_F(PrinterTest, DestinationsThatCannotTakeTheBytesAreNotReady) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // /dev/full opens but refuses writes, the FIFO has no reader, and the last path lies in a folder
  // that doesn't exist.
  const std::string destinations[] = {"/dev/full", fifo, (dir_ / "no" / "such" / "dir").string()};
  for (const auto& dest : destinations) {
    Printer printer(dest);
    printer.Open();  // never fails on its own
    printer.SetWidth(134);
    EXPECT_FALSE(printer.Print("\x0F", false)) << dest;
    EXPECT_TRUE(printer.HasUnsent()) << dest;
    EXPECT_FALSE(printer.Resend()) << dest;
    printer.Close();
    EXPECT_FALSE(printer.HasUnsent());
  }
}

TEST_F(PrinterTest, AFailedSendIsRetriedWhenTheDestinationIsBack) {
  const auto path = (dir_ / "later" / "LPT1.PRN").string();
  Printer printer(path);
  printer.Open();
  EXPECT_FALSE(printer.Print("line", true));
  std::filesystem::create_directories(dir_ / "later");
  EXPECT_TRUE(printer.Resend());
  printer.Close();
  EXPECT_EQ(test::ReadWholeFile(path), "line\r\n");
}

TEST(PrinterStall, ADeviceThatStopsTakingBytesTimesOutAndTakesTheRestLater) {
  test::TempFolder folder;
  const std::string fifo = folder.Path("stalled");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is there but reads nothing until told.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto destination = MakePathDestination(fifo, 0.05);
  std::string bytes(256 * 1024, ' ');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);

  // 256 KiB is more than a Linux pipe holds by default (64 KiB), so with nobody reading the write
  // can't complete.
  std::size_t sent = destination->Write(bytes);
  EXPECT_LT(sent, bytes.size()) << "a full pipe must not hang the writer";
  std::string received;
  char buffer[65536];
  for (int round = 0; round < 100 && received.size() < bytes.size(); ++round) {
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    // Write returns how many bytes it took, so the next try starts at exactly that offset.
    if (sent < bytes.size()) sent += destination->Write(std::string_view(bytes).substr(sent));
  }
  EXPECT_EQ(received, bytes) << "nothing lost or doubled";
  destination->Close();
  ::close(reader);
}

}  // namespace
}  // namespace qf
