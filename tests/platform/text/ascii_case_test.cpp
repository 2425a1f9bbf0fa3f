// Upper case at the edges of the ASCII letters, and bytes beyond ASCII that must not change case.
#include "platform/text/ascii_case.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

TEST(AsciiCase, UpperCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCaseAscii(std::string("vga 386sx-16 {z}")), "VGA 386SX-16 {Z}");
  // Code page 437's lower-case letters (0x81 u umlaut, 0xA4 n tilde) stay as they are.
  EXPECT_EQ(UpperCaseAscii(std::string("\x81\xA4`")), "\x81\xA4`");
  EXPECT_EQ(UpperCaseAscii('e'), 'E');
  EXPECT_EQ(UpperCaseAscii('~'), '~');
}

}  // namespace
}  // namespace qf
