/*
 * Exercises numbered channels that read either text lines or fixed-length records, using real
 * files in a temporary folder. The text tests follow line ends, the Ctrl-Z end mark, the length
 * limit and the buffer that callers may scan directly. The record tests cover numbering from 1,
 * NUL filling and files that change size while open. The rest deal with what an open accepts,
 * creates or refuses, and with closing and reusing a channel.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/machine/errors.h"
#include "platform/machine/files.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

// The folder must be declared before the path, since members are initialised in that order and the
// path is taken from the folder.
class FilesTest : public ::testing::Test {
 protected:
  // One test takes the folder's write permission away; it comes back so the folder can go.
  void TearDown() override { std::filesystem::permissions(dir_, std::filesystem::perms::owner_all); }
  std::string Write(const std::string& name, const std::string& bytes) { return folder_.Write(name, bytes); }
  test::TempFolder folder_{"qf-files"};
  const std::filesystem::path dir_ = folder_.path();
};

TEST_F(FilesTest, TextLinesEndAtCrLfOrLfAndCtrlZEndsTheFile) {
  Files files;
  // The Ctrl-Z stands right after the third line end, so Eof is already true once "three" is read
  // and a further read throws. Rewind makes the channel readable again from the first line.
  files.OpenInput(1, Write("t", std::string("one\r\ntwo\nthree\r\n\x1Ahidden\r\n")));
  EXPECT_EQ(files.LineInput(1), "one");
  EXPECT_EQ(files.LineInput(1), "two");
  EXPECT_FALSE(files.Eof(1));
  EXPECT_EQ(files.LineInput(1), "three");
  EXPECT_TRUE(files.Eof(1));
  EXPECT_THROW(files.LineInput(1), ProgramError);
  files.Rewind(1);
  EXPECT_EQ(files.LineInput(1), "one");
}

TEST_F(FilesTest, LastLineWithoutLineEndAndEmptyLines) {
  Files files;
  files.OpenInput(2, Write("t", "\r\n\nlast"));
  EXPECT_EQ(files.LineInput(2), "");
  EXPECT_EQ(files.LineInput(2), "");
  EXPECT_EQ(files.LineInput(2), "last");
  EXPECT_TRUE(files.Eof(2));
}

TEST_F(FilesTest, OverlongLinesAreCutAndTheRestSkipped) {
  Files files;
  // The tail beyond the limit is dropped up to the line end; otherwise the next read would return
  // more x's instead of "next".
  files.OpenInput(1, Write("t", std::string(100000, 'x') + "\nnext\n"));
  EXPECT_EQ(files.LineInput(1).size(), Files::kMaxLineLength);
  EXPECT_EQ(files.LineInput(1), "next");
}

TEST_F(FilesTest, LinesAcrossReadBlocksAndCrAtTheLengthLimit) {
  // Lines far longer than one read of the file, a CR right at the limit, a lone CR kept.
  const std::string atLimit = std::string(Files::kMaxLineLength, 'a') + "\r\n";
  // The first CR is character number kMaxLineLength and belongs to the line; only the second one
  // is part of the line end.
  const std::string overLimit = std::string(Files::kMaxLineLength - 1, 'b') + "\r\r\n";
  const std::string huge = std::string(300000, 'c') + "\n";
  Files files;
  files.OpenInput(1, Write("t", atLimit + overLimit + huge + "x\ry\r\n" + "end"));
  EXPECT_EQ(files.LineInput(1), std::string(Files::kMaxLineLength, 'a'));
  EXPECT_EQ(files.LineInput(1), std::string(Files::kMaxLineLength - 1, 'b') + "\r");
  EXPECT_EQ(files.LineInput(1), std::string(Files::kMaxLineLength, 'c'));
  EXPECT_EQ(files.LineInput(1), "x\ry");
  EXPECT_EQ(files.LineInput(1), "end");
  EXPECT_TRUE(files.Eof(1));
}

TEST_F(FilesTest, BufferedLinesGiveWholeLinesAndLineInputEndsTheFileAtACtrlZ) {
  Files files;
  // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
  // the "f" of "five" is one.
  files.OpenInput(1, Write("t", std::string("one\r\ntwo\nthr") + "ee\nfour\r\x1A" + "five\nsix"));
  // The buffer is given as it stands, a Ctrl-Z in it too: the scan stops before its line.
  EXPECT_EQ(files.BufferedLines(1), "one\r\ntwo\nthree\nfour\r\x1A" "five\n");
  // Skipping counts bytes, line ends included: "one\r\n" is 5, and "three\n" below is 6. Skips and
  // LineInput move the same read position, so they can be mixed.
  files.SkipBuffered(1, 5);
  EXPECT_EQ(files.LineInput(1), "two");
  files.SkipBuffered(1, 6);
  // The line that holds the Ctrl-Z ends there, and so does the file.
  EXPECT_EQ(files.LineInput(1), "four");
  EXPECT_TRUE(files.Eof(1));
  EXPECT_EQ(files.BufferedLines(1), "");
  // A Ctrl-Z at the start of a line ends the file before it; in a later block, likewise.
  for (const std::size_t before : {std::size_t{0}, std::size_t{3} << 17}) {
    files.OpenInput(3, Write("v", std::string(before, 'x') + "\nlast\n\x1A" "after\n"));
    EXPECT_EQ(files.LineInput(3).size(), std::min(before, Files::kMaxLineLength));
    EXPECT_EQ(files.LineInput(3), "last");
    EXPECT_TRUE(files.Eof(3)) << before;
  }
  // A line longer than the buffer is never given whole.
  files.OpenInput(2, Write("u", std::string(1 << 20, 'x') + "\nshort\n"));
  // An empty result here does not mean the end of the file. LineInput has to take the long line,
  // after which whole lines can be had from the buffer again.
  EXPECT_EQ(files.BufferedLines(2), "");
  EXPECT_EQ(files.LineInput(2).size(), Files::kMaxLineLength);
  EXPECT_EQ(files.BufferedLines(2), "short\n");
}

TEST_F(FilesTest, FileCutShortOrGrownWhileReadIsReadAsItIsThen) {
  std::string text;
  for (int n = 0; n < 100000; ++n) text += "line " + std::to_string(n) + "\n";
  const std::string path = Write("t", text);
  Files files;
  files.OpenInput(1, path);
  EXPECT_EQ(files.LineInput(1), "line 0");
  // The temporary stream is closed at the end of this statement, so the new line is on disk before
  // reading goes on.
  std::ofstream(path, std::ios::app) << "more\n";
  std::string last;
  while (!files.Eof(1)) last = files.LineInput(1);
  EXPECT_EQ(last, "more");

  files.Rewind(1);
  EXPECT_EQ(files.LineInput(1), "line 0");
  ASSERT_EQ(::truncate(path.c_str(), 200000), 0);
  int lines = 1;
  while (!files.Eof(1)) {
    (void)files.LineInput(1);
    ++lines;
  }
  // 200000 bytes hold some 19000 of these lines. The bounds are wide so that the test does not
  // depend on how much was buffered before the cut.
  EXPECT_GT(lines, 1000);
  EXPECT_LT(lines, 100000);
}

TEST_F(FilesTest, MissingTextFileIsFileNotFound) {
  Files files;
  try {
    files.OpenInput(9, (dir_ / "ZQMenu").string());
    FAIL();
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.code(), ErrorCode::FileNotFound);
    EXPECT_EQ(std::string(e.what()), "file not found: " + (dir_ / "ZQMenu").string());
  }
}

TEST_F(FilesTest, RecordsByNumber) {
  Files files;
  files.OpenRandom(3, Write("p", std::string("AAAAAAAABBBBBBBBCCC")), 8);
  EXPECT_EQ(files.GetRecord(3, 1), "AAAAAAAA");
  EXPECT_EQ(files.GetRecord(3, 2), "BBBBBBBB");
  // Record 3 starts at byte 16 and has only 3 of its 8 bytes, so five NULs fill it up.
  EXPECT_EQ(files.GetRecord(3, 3), std::string("CCC\0\0\0\0\0", 8)) << "a cut-short record is completed";
  EXPECT_EQ(files.GetRecord(3, 4), std::string(8, '\0'));
  // This record would start at byte 2147483646 * 8, far beyond 32 bits, so the offset needs a
  // wider type than the record number. Past the end is no error, while numbers below 1 are.
  EXPECT_EQ(files.GetRecord(3, 2147483647), std::string(8, '\0'));
  EXPECT_THROW(files.GetRecord(3, 0), ProgramError);
  EXPECT_THROW(files.GetRecord(3, -5), ProgramError);
}

TEST_F(FilesTest, RecordsAcrossReadBlocksAndAFileThatGrows) {
  std::string bytes;
  // The last byte runs through all values, line ends and Ctrl-Z among them, which must mean
  // nothing in a record file.
  for (int n = 1; n <= 20000; ++n) bytes += std::string(7, static_cast<char>('a' + n % 26)) + static_cast<char>(n % 256);
  const std::string path = Write("p", bytes);
  Files files;
  files.OpenRandom(3, path, 8);
  EXPECT_EQ(files.RecordCount(3), 20000);
  // Record 8192 ends at byte 65535 and 8193 starts at 65536, so these lie on both sides of a 64 KB
  // boundary. The final 3 goes back to the start.
  for (const int n : {1, 8191, 8192, 8193, 19999, 20000, 3}) {
    EXPECT_EQ(files.GetRecord(3, n), bytes.substr(static_cast<std::size_t>(n - 1) * 8, 8)) << n;
  }
  EXPECT_EQ(files.GetRecord(3, 20001), std::string(8, '\0'));
  std::ofstream(path, std::ios::app | std::ios::binary) << "NEWRECRD";
  EXPECT_EQ(files.GetRecord(3, 20001), "NEWRECRD") << "a record past the end is looked for again";
  EXPECT_EQ(files.RecordCount(3), 20001);
  ASSERT_EQ(::truncate(path.c_str(), 100), 0);
  EXPECT_EQ(files.GetRecord(3, 15000), std::string(8, '\0'));
  // 100 bytes are 12 whole records and 4 bytes more; the part counts as a record, which gives 13.
  EXPECT_EQ(files.RecordCount(3), 13);
}

TEST_F(FilesTest, MissingRecordFileIsCreatedEmptyAndExistingOnesAreNotWritten) {
  Files files;
  const auto path = (dir_ / "VENDORS.RE2").string();
  files.OpenRandom(7, path, 68);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  // Reading from the new, empty file gives a record of NULs, like any read past the end.
  EXPECT_EQ(files.GetRecord(7, 1), std::string(68, '\0'));

  const auto existing = Write("X.RND", "12345678");
  ::chmod(existing.c_str(), 0444);
  // The file's mode is read-only, so the open must manage without write access.
  files.OpenRandom(3, existing, 8);
  EXPECT_EQ(files.GetRecord(3, 1), "12345678");
}

TEST_F(FilesTest, RecordFileThatCannotBeCreatedReadsEmpty) {
  // Permission bits do not hold root back, so the folder would still be writable.
  if (::geteuid() == 0) GTEST_SKIP() << "root can create files anywhere";
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Files files;
  // The failed creation is not reported: the open returns normally and the channel acts like an
  // empty file.
  files.OpenRandom(3, (dir_ / "386.RND").string(), 8);
  EXPECT_EQ(files.GetRecord(3, 1), std::string(8, '\0'));
}

TEST_F(FilesTest, OnlyRegularFilesAreTakenAndLinksToThemAreFollowed) {
  const auto fifo = (dir_ / "386.SVV").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/null", dir_ / "386.RND");
  Files files;
  // The unary plus turns each lambda into a plain function pointer, giving both the one type that
  // the list needs.
  for (const auto& open : {+[](Files& f, const std::string& n) { f.OpenInput(1, n); },
                           +[](Files& f, const std::string& n) { f.OpenRandom(3, n, 8); }}) {
    // An ordinary open of a FIFO for reading waits for a writer, and none comes here. The link
    // leads to a device, so it is the target's type that counts.
    for (const std::string& name : {fifo, (dir_ / "386.RND").string(), dir_.string()}) {
      try {
        open(files, name);
        ADD_FAILURE() << name << " was taken";
      } catch (const ProgramError& e) {
        EXPECT_EQ(e.code(), ErrorCode::NotRegularFile);
        EXPECT_EQ(std::string(e.what()), "not a regular file: " + name);
      }
    }
  }
  std::filesystem::create_symlink(Write("real", "line\n"), dir_ / "link");
  files.OpenInput(1, (dir_ / "link").string());
  EXPECT_EQ(files.LineInput(1), "line");
}

TEST_F(FilesTest, ClosedChannelsAndReopening) {
  Files files;
  files.OpenInput(1, Write("a", "a\n"));
  // Opening a channel that is in use replaces its file without a CloseAll in between.
  files.OpenInput(1, Write("b", "b\n"));
  EXPECT_EQ(files.LineInput(1), "b");
  files.CloseAll();
  EXPECT_FALSE(files.IsOpen(1));
  EXPECT_THROW(files.LineInput(1), ProgramError);
}

}  // namespace
}  // namespace qf
