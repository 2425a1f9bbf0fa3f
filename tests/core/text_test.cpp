// The shared text helpers at the edges their callers meet: empty and all-blank texts.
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

}  // namespace
}  // namespace qf
