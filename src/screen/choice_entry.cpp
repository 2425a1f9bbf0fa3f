#include "screen/choice_entry.h"

#include "core/console_helpers.h"

namespace qf {

namespace {

constexpr std::string_view kFirstKeyMark = "\\\\\\";
constexpr int kEchoRow = 25;
constexpr int kEchoCol = 20;
// Columns 20 to 80: more would wrap the echo or scroll the screen.
constexpr std::size_t kMaxTyped = kScreenCols - kEchoCol + 1;

}  // namespace

void ReadChoice(Program& p, std::string& result) {
  StackCharge charge(p.stack, 100);
  Console& con = p.m.console;
  const KeyString key = WaitKey(p);
  if (key == std::string(1, kEsc)) {
    result = key;
    return;
  }
  ShowStatusMessage(p, "");
  if (key == std::string(1, kEnter)) return;
  if (!IsExtended(key)) {
    if (con.Col() != 1) {
      const int row = con.Row();
      const int col = con.Col();
      con.Locate(row, col - 1);
      con.Print(" ");
      con.Locate(row, col);
    }
    con.Locate(kEchoRow, kEchoCol);
    con.Print(key);
    result = std::string(kFirstKeyMark) + key;
    ReadChoiceRest(p, result);
    return;
  }
  switch (KeyCode(key)) {
    case scan::PgDn:
    case scan::Down:
      result = kPageDownToken;
      break;
    case scan::PgUp:
    case scan::Up:
      result = kPageUpToken;
      break;
    case scan::F3:
      result = kSearchToken;
      break;
    default:
      break;
  }
}

void ReadChoiceRest(Program& p, std::string& result) {
  Console& con = p.m.console;
  std::string typed = result.starts_with(kFirstKeyMark) ? result.substr(kFirstKeyMark.size()) : std::string();
  for (;;) {
    const KeyString key = WaitKey(p);
    if (IsExtended(key)) {
      switch (KeyCode(key)) {
        case scan::PgDn:
          result = kPageDownToken;
          return;
        case scan::PgUp:
          result = kPageUpToken;
          return;
        case scan::F3:
          result = kSearchToken;
          return;
        default:
          p.m.Tone(2000, 0.2);
          continue;
      }
    }
    const char ch = key[0];
    if (ch == kEnter || ch == kEsc) {
      result = typed;
      return;
    }
    // The echo column follows the typed length, which also holds after a wrap is pending at 80.
    const int next = kEchoCol + static_cast<int>(typed.size());
    if (ch == kBackspace) {
      if (typed.empty()) {
        p.m.Bell();
        continue;
      }
      con.Locate(kEchoRow, next - 1);
      con.Print(" ");
      con.Locate(kEchoRow, next - 1);
      typed.pop_back();
      continue;
    }
    if (typed.size() >= kMaxTyped) {
      p.m.Tone(2000, 0.2);
      continue;
    }
    con.Locate(kEchoRow, next);
    con.Print(key);
    typed += ch;
  }
}

}  // namespace qf
