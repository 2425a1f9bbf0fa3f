// The shared text helpers at the edges their callers meet: empty and all-blank texts, and bytes
// beyond ASCII that must not change case.
#include "core/text.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

TEST(TextTest, Blanks) {
  struct Case {
    std::string_view text, trimmed, trailingTrimmed;
    bool blank;
  };
  const Case cases[] = {
      {"", "", "", true},
      {"   ", "", "", true},
      {"  VGA  card ", "VGA  card", "  VGA  card", false},
      {"VGA", "VGA", "VGA", false},
      {"\tVGA\t", "\tVGA\t", "\tVGA\t", false},  // only spaces count as blanks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << '"' << c.text << '"';
    EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailingTrimmed) << '"' << c.text << '"';
    EXPECT_EQ(IsBlank(c.text), c.blank) << '"' << c.text << '"';
  }
}

TEST(TextTest, UpperCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCaseAscii(std::string("vga 386sx-16 {z}")), "VGA 386SX-16 {Z}");
  // Code page 437's lower-case letters (0x81 u umlaut, 0xA4 n tilde) stay as they are.
  EXPECT_EQ(UpperCaseAscii(std::string("\x81\xA4`")), "\x81\xA4`");
  EXPECT_EQ(UpperCaseAscii('e'), 'E');
  EXPECT_EQ(UpperCaseAscii('~'), '~');
}

}  // namespace
}  // namespace qf
