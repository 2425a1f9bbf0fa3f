#include "screen/choice_entry.h"

#include "core/console_helpers.h"
#include "core/tones.h"

namespace qf {

namespace {

constexpr std::string_view kFirstKeyMark = "\\\\\\";
constexpr int kEchoRow = 25;
constexpr int kEchoCol = 20;
// Columns 20 to 80: more would wrap the echo or scroll the screen.
constexpr std::size_t kMaxTyped = kScreenCols - kEchoCol + 1;

// The token of a key that ends the choice at any point: PgDn, PgUp, F3; none for other keys.
const char* CommandToken(const KeyString& key) {
  if (!IsExtended(key)) return nullptr;
  switch (KeyCode(key)) {
    case scan::PgDn:
      return kPageDownToken;
    case scan::PgUp:
      return kPageUpToken;
    case scan::F3:
      return kSearchToken;
    default:
      return nullptr;
  }
}

// The key just taken as it is typed: a paste's first character with the rest of the paste, as
// far as the echo has room after what is typed already (one short tone for what is dropped).
std::string Typed(Program& p, const KeyString& key, std::size_t typedSoFar) {
  if (!p.m.keyboard.TookPaste()) return key;
  const PasteRest rest = p.m.keyboard.TakePasteRest();
  const std::string pasted = key + rest.text;
  const std::size_t room = kMaxTyped > typedSoFar ? kMaxTyped - typedSoFar : 0;
  if (rest.cut || pasted.size() > room) Sound(p, kShortTone);
  return pasted.substr(0, room);
}

// Goes on with the typing that ReadChoice began: result holds the first-key mark and what was
// typed first.
void ReadChoiceRest(Program& p, std::string& result) {
  Console& con = p.m.console;
  std::string typed = result.starts_with(kFirstKeyMark) ? result.substr(kFirstKeyMark.size()) : std::string();
  for (;;) {
    const KeyString key = WaitKey(p);
    if (IsExtended(key)) {
      if (const char* token = CommandToken(key)) {
        result = token;
        return;
      }
      Sound(p, kShortTone);
      continue;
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
    if (typed.size() >= kMaxTyped && !p.m.keyboard.TookPaste()) {
      Sound(p, kShortTone);
      continue;
    }
    const std::string more = Typed(p, key, typed.size());
    if (more.empty()) continue;
    con.Locate(kEchoRow, next);
    con.Print(more);
    typed += more;
  }
}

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
      // A blank in the cell's own colours: on a short page that cell is the list's, not the prompt's.
      con.At(con.Row(), con.Col() - 1).ch = ' ';
      con.Touch();
    }
    const std::string typed = Typed(p, key, 0);
    con.Locate(kEchoRow, kEchoCol);
    con.Print(typed);
    result = std::string(kFirstKeyMark) + typed;
    ReadChoiceRest(p, result);
    return;
  }
  // As the first key, Down and Up page too; another special key is ignored without a sound.
  if (const char* token = CommandToken(key)) {
    result = token;
  } else if (KeyCode(key) == scan::Down) {
    result = kPageDownToken;
  } else if (KeyCode(key) == scan::Up) {
    result = kPageUpToken;
  }
}

}  // namespace qf
