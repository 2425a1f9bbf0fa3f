/*
 * Checks how a PC colour byte, background in the high four bits and foreground in the low four,
 * becomes terminal colours, a pair number and attributes. DepthFor picks the depth from what the
 * terminal offers, and LookOf then maps the byte for that depth. The tests take the three depths
 * in turn: sixteen colours, eight colours with bold, and attributes alone.
 */
#include "platform/terminal/colour_looks.h"

#include <gtest/gtest.h>

#include <set>

namespace qf {
namespace {

// PC colour numbers 0-15 as terminal colour numbers: red and blue bits change places.
constexpr int kTerminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Both numbers must suffice: 16 by 16 combinations need 256 pairs and 8 by 8 need 64, so 256
// colours with only 64 pairs still gives Eight.
TEST(ColourLooks, DepthFollowsColoursAndPairs) {
  EXPECT_EQ(DepthFor(256, 65536), ColourDepth::Sixteen);
  EXPECT_EQ(DepthFor(16, 256), ColourDepth::Sixteen);
  EXPECT_EQ(DepthFor(8, 64), ColourDepth::Eight);
  EXPECT_EQ(DepthFor(256, 64), ColourDepth::Eight);
  EXPECT_EQ(DepthFor(8, 32), ColourDepth::None);
  EXPECT_EQ(DepthFor(2, 0), ColourDepth::None);
}

TEST(ColourLooks, EveryColourByteHasItsOwnPairWithinTheFirst256) {
  std::set<int> seen;
  for (int attr = 0; attr < 256; ++attr) {
    const CellLook look = LookOf(static_cast<std::uint8_t>(attr), ColourDepth::Sixteen);
    EXPECT_EQ(look.fore, kTerminal[attr & 15]);
    EXPECT_EQ(look.back, kTerminal[attr >> 4]);
    EXPECT_FALSE(look.bold);
    EXPECT_LT(look.pair, 256);
    seen.insert(look.pair);
  }
  // A set drops duplicates, so a size of 256 proves that no two colour bytes share a pair.
  EXPECT_EQ(seen.size(), 256u);
  // Pair 0 cannot be defined: it must be the light grey on black that it already is.
  EXPECT_EQ(LookOf(0x07, ColourDepth::Sixteen).pair, 0);
  EXPECT_EQ(LookOf(0x07, ColourDepth::Eight).pair, 0);
}

// 0x9C is foreground 12 on background 9, terminal colours 9 and 12; less 8 they are 1 and 4. Bold
// keeps the foreground's brightness, the background's is lost, and so 0x14 has the same pair.
TEST(ColourLooks, EightColoursShowBrightForegroundsBold) {
  const CellLook brightRedOnBrightBlue = LookOf(0x9C, ColourDepth::Eight);
  EXPECT_EQ(brightRedOnBrightBlue.fore, 1);
  EXPECT_EQ(brightRedOnBrightBlue.back, 4);
  EXPECT_TRUE(brightRedOnBrightBlue.bold);
  EXPECT_LT(brightRedOnBrightBlue.pair, 64);
  EXPECT_EQ(LookOf(0x9C, ColourDepth::Eight).pair, LookOf(0x14, ColourDepth::Eight).pair);
  EXPECT_FALSE(LookOf(0x14, ColourDepth::Eight).bold);
}

TEST(ColourLooks, MonochromeUsesAttributesOnly) {
  struct Case {
    std::uint8_t attr;
    bool bold, reverse, underline;
  };
  for (const Case& c : {Case{0x07, false, false, false}, Case{0x0F, true, false, false}, Case{0x70, false, true, false},
                        Case{0x01, false, false, true}}) {
    const CellLook look = LookOf(c.attr, ColourDepth::None);
    EXPECT_EQ(look.pair, 0) << int(c.attr);
    EXPECT_EQ(look.bold, c.bold) << int(c.attr);
    EXPECT_EQ(look.reverse, c.reverse) << int(c.attr);
    EXPECT_EQ(look.underline, c.underline) << int(c.attr);
  }
}

}  // namespace
}  // namespace qf
