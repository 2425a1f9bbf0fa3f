// Which lines of the list file a search keeps.
#include "query/item_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_machine.h"

namespace qf::test {
namespace {

TEST(ItemMatches, TermsUpToTheFirstEmptyOneMustAllOccur) {
  struct Case {
    const char* line;
    std::array<std::string, 4> terms;
    bool want;
  };
  const Case cases[] = {
      {"Anything|1~1", {"", "", "", ""}, true},
      {"Anything|1~1", {"", "", "NOPE", ""}, true},   // term 1 empty: term 2 is ignored
      {"Modem 2400|1~1", {"", "MODEM", "", "ZZZ"}, true},  // term 3 after an empty term 2
      {"Modem 2400|1~1", {"", "MODEM", "2400", ""}, true},
      {"Modem 2400|1~1", {"", "MODEM", "9600", ""}, false},
      {"Modem 2400|1~1", {"", "ZZZ", "MODEM", ""}, false},
      {"386SX board|1~1", {"", "86", "", ""}, true},
      {"Turbo 486|1~1", {"", "86", "", ""}, true},
      {"mOdEm|1~1", {"", "MODEM", "", ""}, true},
      {"Cable|386~1", {"", "386", "", ""}, false},   // the reference is never searched
      {"Cable|1~1 386", {"", "386", "", ""}, false},
      {"Modem 2400|1~1", {"", "MODEM 2", "", ""}, true},
      {"Modem  2400|1~1", {"", "MODEM 2", "", ""}, false},  // blanks match like any character
      {"Modem|1~1", {"", "\r", "ZZZ", ""}, true},   // a lone carriage return counts as empty
      {"Modem|1~1", {"", "MODEM", "\r", "ZZZ"}, true},
      {"\x82t\x82|1~1", {"", "\x90T\x90", "", ""}, false},  // accented letters compared exactly
      {"\x82t\x82|1~1", {"", "\x82T\x82", "", ""}, true},
      {"No bar at all", {"", "", "", ""}, false},
      {"", {"", "", "", ""}, false},
      {"386 board", {"", "386", "", ""}, false},
      {"|1~1", {"", "", "", ""}, true},
  };
  for (const Case& c : cases) {
    FakeProgram fake;
    fake.p.searchTerms = c.terms;
    EXPECT_EQ(ItemMatches(fake.p, c.line), c.want) << c.line << " / " << c.terms[1];
  }
}

}  // namespace
}  // namespace qf::test
