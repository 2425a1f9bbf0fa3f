/*
 * Checks the single line of JSON that SnapshotJson makes of a Snapshot. One test gives a few
 * cells, the cursor and the sounds unusual values and looks for them in the output, cutting single
 * rows out with a small string scanner. The other compares the entire line for an untouched
 * Snapshot, which pins field order, spacing and the number of rows.
 */
#include "platform/headless/snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace qf {
namespace {

// The n-th string of the JSON array under key (0-based), taken as it stands.
std::string ArrayString(const std::string& json, const std::string& key, int n) {
  std::size_t pos = json.find("\"" + key + "\": [");
  if (pos == std::string::npos) return "<no " + key + ">";
  // For "text", pos + 8 is the bracket, already past the key's own closing quote, so the next
  // quote opens string 0.
  pos = json.find('"', pos + key.size() + 4);
  for (int i = 0; i < n; ++i) {
    // Past the closing quote of this string, to the opening quote of the next.
    for (++pos; json[pos] != '"'; ++pos)
      if (json[pos] == '\\') ++pos;
    pos = json.find('"', pos + 1);
  }
  // Escapes are stepped over but not undone: an escaped quote counts as two bytes in the result.
  std::size_t end = pos + 1;
  for (; json[end] != '"'; ++end)
    if (json[end] == '\\') ++end;
  return json.substr(pos + 1, end - pos - 1);
}

TEST(SnapshotJson, GlyphsEscapesColoursCursorAndSounds) {
  Snapshot s;
  const std::uint8_t row1[] = {0, 1, 31, 127, 128, 255, '"', '\\', 'A', 0xDB};
  for (std::size_t i = 0; i < sizeof row1; ++i) s.cells[i].ch = row1[i];
  s.cells[0].attr = 0x1F;
  s.cells[1].attr = 0xA0;
  // The last cell of the screen: 80 * 24 + 79 = 1999.
  s.cells[kScreenCols * 24 + 79] = Cell{'Z', 0x4E};
  s.cursorRow = 25;
  s.cursorCol = 80;
  s.cursorVisible = false;
  s.cursorBlock = true;
  s.sounds = {SoundText({SoundEvent::Kind::Tone, 2000, 0.3}), SoundText({SoundEvent::Kind::Bell}),
              SoundText({SoundEvent::Kind::Tone, 4000, 2})};

  const std::string json = SnapshotJson(s);
  ASSERT_EQ(json.back(), '\n');
  EXPECT_EQ(json.find('\n'), json.size() - 1);  // one line

  // 0 as a blank, 1-31 and 127 as the graphics, 128-255 from the table, quote and backslash escaped.
  const std::string first = ArrayString(json, "text", 0);
  EXPECT_EQ(first.substr(0, 22), " \xE2\x98\xBA\xE2\x96\xBC\xE2\x8C\x82\xC3\x87\xC2\xA0\\\"\\\\A\xE2\x96\x88");
  // The ten cells set take 1+3+3+3+2+2+2+2+1+3 = 22 bytes; the other 70 are one-byte blanks.
  EXPECT_EQ(first.size(), 22u + (80 - 10));
  EXPECT_EQ(ArrayString(json, "text", 24), std::string(79, ' ') + "Z");

  const std::string attr = ArrayString(json, "attr", 0);
  EXPECT_EQ(attr.size(), 160u);
  EXPECT_EQ(attr.substr(0, 6), "1fa007");
  // Two digits a cell, so offset 156 is cell 78, still at the default 07, followed by the 4e of
  // cell 79.
  EXPECT_EQ(ArrayString(json, "attr", 24).substr(156), "074e");

  EXPECT_NE(json.find("\"cursor\": [25, 80], \"cursor_visible\": false, \"cursor_block\": true, "
                      "\"sounds\": [\"tone 2000 0.3\", \"bell\", \"tone 4000 2\"]}"),
            std::string::npos);
}

TEST(SnapshotJson, EveryRowIsThere) {
  const std::string json = SnapshotJson(Snapshot{});
  const std::string blankRow = "\"" + std::string(80, ' ') + "\"";
  const std::string greyRow = "\"" + [] {
    std::string hex;
    for (int i = 0; i < 80; ++i) hex += "07";
    return hex;
  }() + "\"";
  std::string text, attr;
  for (int row = 0; row < 25; ++row) {
    text += (row ? ", " : "") + blankRow;
    attr += (row ? ", " : "") + greyRow;
  }
  // Empty sounds still give an array, and the cursor starts at 1, 1, not 0, 0.
  EXPECT_EQ(json, "{\"text\": [" + text + "], \"attr\": [" + attr +
                      "], \"cursor\": [1, 1], \"cursor_visible\": true, \"cursor_block\": false, \"sounds\": []}\n");
}

}  // namespace
}  // namespace qf
