// ShowStatusMessage: centred on row 25 by its margin rounded half to even, cursor kept.
#include "core/console_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"

namespace qf {
namespace {

TEST(ShowStatusMessage, CentresOnRowTwentyFive) {
  struct Case {
    std::string message;
    std::size_t blanks;   // on the left; the right gets one more
    std::size_t written;  // cells written from column 1
  };
  const Case cases[] = {
      {"Press any key to continue.", 26, 79},
      {std::string(73, 'm'), 2, 78},   // 2.5 rounds to 2
      {std::string(71, 'm'), 4, 80},   // 3.5 rounds to 4
      {std::string(77, 'm'), 0, 78},   // 0.5 rounds to 0
      {std::string(76, 'm'), 1, 79},
      {"Diags on  ", 35, 79},          // centred without its trailing blanks
      {"", 39, 79},
      {std::string(78, 'm'), 0, 78},
      {std::string(80, 'm'), 0, 80},
  };
  auto backend = MakeHeadlessBackend({});
  Machine machine(*backend);
  Program p(machine);
  Console& con = machine.console;
  for (const Case& c : cases) {
    con.SetColour(7, 0);
    con.Locate(25, 1);
    con.Print(std::string(80, '#'));
    con.SetColour(14, 1);
    con.Locate(4, 17);
    con.ShowCursor(false);
    ShowStatusMessage(p, c.message);
    std::string trimmed = c.message;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    std::string want = std::string(c.blanks, ' ') + trimmed;
    if (want.size() < c.written) want.append(c.written - want.size(), ' ');
    want.append(80 - want.size(), '#');
    std::string row;
    for (int col = 1; col <= 80; ++col) row += static_cast<char>(con.At(25, col).ch);
    EXPECT_EQ(row, want) << c.message.size();
    EXPECT_EQ(con.At(25, 1).attr, c.written > 0 ? 0x1E : 0x07);
    EXPECT_EQ(con.At(25, 80).attr, c.written == 80 ? 0x1E : 0x07) << c.message.size();
    EXPECT_EQ(con.Row(), 4);
    EXPECT_EQ(con.Col(), 17);
    EXPECT_FALSE(con.CursorVisible());
  }
}

}  // namespace
}  // namespace qf
