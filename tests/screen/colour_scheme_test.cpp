// The colour scheme: monochrome values without reading a file, the colour file's reading rules.
#include <gtest/gtest.h>

#include <string>

#include "core/program_state.h"
#include "screen/colour_file.h"
#include "support/shell_fixture.h"

namespace qf::test {
namespace {

// Loads the scheme on the scenario's machine with the given colour file.
ColourScheme Loaded(const std::string& colourFile, bool mono = false) {
  ColourScheme scheme;
  ScenarioOptions options;
  options.mono = mono;
  options.beforeStart = [&](Program& p) {
    LoadColourScheme(p);
    scheme = p.colours;
  };
  FixtureFiles files = ShellFixture();
  files["zqcolors"] = colourFile;
  const auto r = RunScenario(files, "", options);
  EXPECT_EQ(r.status, 0) << r.error;
  return scheme;
}

TEST(ColourScheme, MonochromeReadsNoFile) {
  const ColourScheme scheme = Loaded("not a colour file", true);
  const int want[22] = {0, 7, 0, 7, 0, 7, 7, 7, 0, 0, 7, 0, 7, 14, 14, 0, 0, 7, 0, 7, 14, 0};
  for (int slot = 1; slot <= 21; ++slot) EXPECT_EQ(scheme.slots[slot], want[slot]) << slot;
}

TEST(ColourScheme, EachSlotFromItsLine) {
  const ColourScheme scheme = Loaded(ColourFile());
  for (int slot = 1; slot <= 21; ++slot) EXPECT_EQ(scheme.slots[slot], kSlotColour[slot]) << slot;
}

TEST(ColourScheme, LineReadingRules) {
  struct Case {
    const char* line;
    int value;
  };
  const Case cases[] = {
      {"1  word", 1},  {"letters only", 0}, {" 7.6", 8},   {"2.5", 2},  {"3.5", 4},   {"", 0},
      {"\t12", 12},    {"+5", 5},           {"15 bright", 15}, {"16", 0}, {"300", 12}, {"-1", 15},
      {"99999999999", 15}, {"0x0F", 0},
  };
  for (const Case& c : cases) {
    // The line under test gives slot 4; the others keep their fixture values.
    std::string file;
    for (int slot = 1; slot <= 21; ++slot) file += (slot == 4 ? std::string(c.line) : std::to_string(slot % 16)) + "\r\n";
    file += "\r\n";
    const ColourScheme scheme = Loaded(file);
    EXPECT_EQ(scheme.slots[4], c.value) << "'" << c.line << "'";
    EXPECT_EQ(scheme.slots[5], 5) << "'" << c.line << "'";
  }
}

TEST(ColourScheme, TwentySecondLineIsNeededButNotRead) {
  // Lines " 1" to " 21"; 21 keeps its low four bits.
  const std::string first21 = NumberedLines("", 21);
  // An empty 22nd line is enough; lines after it are never read.
  EXPECT_EQ(Loaded(first21 + "\r\n").slots[21], 5);
  EXPECT_EQ(Loaded(first21 + "x\r\n" + std::string(100000, '\x01')).slots[3], 3);
}

}  // namespace
}  // namespace qf::test
