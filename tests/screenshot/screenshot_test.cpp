// The renderer as the README's pictures use it: a snapshot file in, a PNG out, read back here
// pixel by pixel.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// One text cell in pixels; a full screen of 80 by 25 cells is therefore 640 by 400.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// Lets a failed ASSERT_EQ print both colours; it sits in the same namespace as Rgb so that gtest
// finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.red << "," << c.green << "," << c.blue << ")";
}

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kLightGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kLightRed{0xFF, 0x55, 0x55};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

// The letter A of the PC's 8 x 16 font, one byte a line, leftmost pixel in the top bit.
constexpr std::array<std::uint8_t, kCellHeight> kLetterA = {0x00, 0x00, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe,
                                                            0xc6, 0xc6, 0xc6, 0xc6, 0x00, 0x00, 0x00, 0x00};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // Pixels lie row after row, three bytes each, with x and y counted from 0: in a picture 640
  // wide, (8, 16) starts at byte (16 * 640 + 8) * 3 = 30744. Nothing is bounds-checked, so check
  // the size or the render status first.
  Rgb At(int x, int y) const {
    const auto i = static_cast<std::size_t>((y * width + x) * 3);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Gives an empty Image, 0 by 0, when the file cannot be opened or decoded; the size is filled in
// after the pixels have been read, so a half-read picture never looks valid.
Image ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image result;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format; RGB makes
  // libpng deliver three bytes a pixel, as At expects.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which the index in At relies on.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb = std::move(pixels);
  return result;
}

// A snapshot line: a screen of blanks in light grey on black but for the cells given.
struct Cell {
  int row, column;  // 1-based
  std::string character;
  std::string colour;  // two hex digits
};

// Builds one JSON object on one line, ending in a newline, so that several results can be joined
// into one input. Characters go in without JSON escaping: a quote or a backslash in a cell would
// break the line.
std::string SnapshotLine(const std::vector<Cell>& cells, int cursorRow, int cursorColumn, bool visible, bool block) {
  // One string a cell rather than one a row, because a character such as the full block takes
  // several bytes in UTF-8 and would shift the columns after it.
  std::vector<std::vector<std::string>> text(25, std::vector<std::string>(80, " "));
  std::vector<std::string> attr(25, std::string(160, '0'));
  for (auto& row : attr) {
    // Two hex digits a cell, background first: setting the odd positions to 7 turns the row into
    // 0707..., light grey on black.
    for (std::size_t c = 1; c < row.size(); c += 2) row[c] = '7';
  }
  for (const Cell& cell : cells) {
    text[cell.row - 1][cell.column - 1] = cell.character;
    // Column 80 starts at digit 158, the last pair of the 160. The colour must be exactly two
    // digits or the row changes its length.
    attr[cell.row - 1].replace(static_cast<std::size_t>(2 * (cell.column - 1)), 2, cell.colour);
  }
  std::string line = "{\"text\": [";
  for (std::size_t r = 0; r < text.size(); ++r) {
    line += r ? ", \"" : "\"";
    for (const auto& ch : text[r]) line += ch;
    line += "\"";
  }
  line += "], \"attr\": [";
  for (std::size_t r = 0; r < attr.size(); ++r) line += (r ? ", \"" : "\"") + attr[r] + "\"";
  line += "], \"cursor\": [" + std::to_string(cursorRow) + ", " + std::to_string(cursorColumn) +
          "], \"cursor_visible\": " + (visible ? "true" : "false") + ", \"cursor_block\": " + (block ? "true" : "false") +
          ", \"sounds\": []}\n";
  return line;
}

class Screenshot : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so a machine without the font reports
  // skipped tests, not failures.
  void SetUp() override {
    if (!std::filesystem::exists(QUILLFEN_CONSOLE_FONT)) GTEST_SKIP() << QUILLFEN_CONSOLE_FONT << " is missing (console-data)";
  }

  // Runs the program through the shell and returns its exit status, or -1 if it did not exit
  // normally. Input, picture and messages keep the same names, so Picture and Errors speak of the
  // latest run and must be called after it.
  int Render(const std::string& snapshots) {
    folder_.Write("in.jsonl", snapshots);
    const std::string command = "'" QUILLFEN_SCREENSHOT "' '" + folder_.Path("in.jsonl") + "' '" +
                                folder_.Path("out.png") + "' 2>'" + folder_.Path("err") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Image Picture() { return ReadPng(folder_.Path("out.png")); }
  std::string Errors() { return folder_.Read("err"); }

  qf::test::TempFolder folder_{"quillfen-screenshot"};
};

// Every pixel of a cell: lit ones in one colour, the others in another.
void ExpectCell(const Image& image, int row, int column, const std::array<std::uint8_t, kCellHeight>& lines, Rgb lit,
                Rgb unlit) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      // The top bit is the leftmost pixel: the byte 0x10 is lit at x = 3 alone, where the shift is
      // 4.
      const bool on = (lines[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
      // A failed assertion leaves this helper at the first wrong pixel, but the calling test goes
      // on to its next cell.
      ASSERT_EQ(image.At((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y), on ? lit : unlit)
          << "cell " << row << "," << column << " line " << y << " pixel " << x;
    }
  }
}

constexpr std::array<std::uint8_t, kCellHeight> kAllLit = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                           0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
constexpr std::array<std::uint8_t, kCellHeight> kNoneLit{};
constexpr std::array<std::uint8_t, kCellHeight> kUnderline = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0};

TEST_F(Screenshot, GlyphsColoursAndTheUnderlineCursor) {
  const std::vector<Cell> cells = {
      {1, 1, "A", "1e"},       // yellow on blue
      {1, 2, "\u2588", "c1"},  // the full block, code 219: all foreground
      {1, 3, " ", "cf"},       // bit 7: a bright background
      {25, 80, "A", "0f"},     // the last cell
  };
  ASSERT_EQ(Render(SnapshotLine(cells, 2, 1, true, false)), 0) << Errors();
  const Image image = Picture();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  ExpectCell(image, 1, 1, kLetterA, kYellow, kBlue);
  ExpectCell(image, 1, 2, kAllLit, kBlue, kLightRed);
  ExpectCell(image, 1, 3, kNoneLit, kWhite, kLightRed);
  ExpectCell(image, 25, 80, kLetterA, kWhite, kBlack);
  // The cursor takes the foreground colour of the cell it stands on; the blank neighbour checked
  // next shows that it stays within one cell.
  ExpectCell(image, 2, 1, kUnderline, kLightGrey, kBlack);
  ExpectCell(image, 2, 2, kNoneLit, kLightGrey, kBlack);
}

TEST_F(Screenshot, TheLastSnapshotIsDrawnWithItsBlockCursorOrNone) {
  // The first snapshot has a letter on blue at 5,5 and an underline cursor. Finding that cell
  // black and blank afterwards shows that nothing of it reached the picture.
  const std::string first = SnapshotLine({{5, 5, "A", "1e"}}, 3, 4, true, false);
  ASSERT_EQ(Render(first + SnapshotLine({}, 3, 4, true, true)), 0) << Errors();
  ExpectCell(Picture(), 3, 4, kAllLit, kLightGrey, kBlack);
  ExpectCell(Picture(), 5, 5, kNoneLit, kLightGrey, kBlack);

  // Block shape with visibility off: the shape alone must not draw a cursor.
  ASSERT_EQ(Render(SnapshotLine({}, 3, 4, false, true)), 0) << Errors();
  ExpectCell(Picture(), 3, 4, kNoneLit, kLightGrey, kBlack);
}

TEST_F(Screenshot, ABadSnapshotIsAnErrorThatSaysWhy) {
  const std::string good = SnapshotLine({}, 1, 1, true, false);
  std::string shortRow = good;
  // The first quote followed by blanks opens row 1 of the text; dropping one blank leaves 79
  // characters.
  shortRow.replace(shortRow.find("\"   "), 2, "\"");
  std::string badHex = good;
  // The text rows are all blanks, so the first 0707 is the start of the colours; g is no hex
  // digit, and the row keeps its length, which leaves the digit as the sole error.
  badHex.replace(badHex.find("0707"), 2, "0g");
  struct Case {
    std::string snapshots;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "holds no snapshot"},
      {"{\"text\": [", "not a JSON object"},
      {shortRow, "row 1 of \"text\" is not 80 characters"},
      {badHex, "no hex digit"},
      {"{\"text\": [], \"attr\": []}\n", "\"text\" is not 25 rows"},
  };
  // Each case must exit with status 1, not merely fail, and name both the program and the reason
  // in its error output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Render(c.snapshots), 1);
    EXPECT_NE(Errors().find("quillfen-screenshot: "), std::string::npos) << Errors();
    EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
  }
}

}  // namespace
