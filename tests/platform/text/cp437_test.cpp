/*
 * Checks code page 437 against UTF-8 in both directions, and the offset and character reported
 * when text can't be converted.
 */
#include <gtest/gtest.h>

#include "platform/text/cp437.h"

namespace qf {
namespace {

TEST(Cp437, GlyphsBothWays) {
  struct Case {
    unsigned byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0, " "},    {1, "☺"},  {7, "•"},  {13, "♪"}, {27, "←"}, {65, "A"},  {127, "⌂"},
      {128, "Ç"},  {177, "▒"}, {186, "║"}, {201, "╔"}, {205, "═"}, {225, "ß"}, {255, "\u00a0"},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(cp437::ToUtf8(std::string(1, static_cast<char>(tc.byte))), tc.utf8) << tc.byte;
    // Byte 0 shows as a space, the same text as byte 32, so it can't be expected back.
    if (tc.byte != 0) {
      auto back = cp437::FromUtf8(tc.utf8);
      ASSERT_TRUE(back) << tc.byte;
      EXPECT_EQ(static_cast<unsigned char>((*back)[0]), tc.byte);
    }
  }
}

TEST(Cp437, CharactersTheCodePageLacksAreReportedWithTheirOffset) {
  cp437::Utf8Failure failure{};
  EXPECT_FALSE(cp437::FromUtf8("ab€c", &failure));
  EXPECT_EQ(failure.offset, 2u);
  EXPECT_EQ(failure.ch, U'€');
  EXPECT_FALSE(cp437::FromUtf8("a\xC3", &failure)) << "truncated sequence";
  // The offset is that of the lead byte 0xC3, which lacks its continuation byte.
  EXPECT_EQ(failure.offset, 1u);
  EXPECT_FALSE(cp437::FromUtf8("\xED\xA0\x80", &failure)) << "surrogate";
}

}  // namespace
}  // namespace qf
