/*
 * Edits one line of text in place on the screen, key by key, until a key that leaves the field.
 * Each pass redraws the field, waits for a key, redraws again and then acts on it, so text and
 * screen stay in step. Cursor keys are dealt with first, then Enter and Esc, then typed
 * characters, Backspace and Tab. Text confirmed with Enter is kept in the program state, where a
 * later edit can recall it.
 */
#include "data/line_editor.h"

#include "core/console_helpers.h"
#include "core/text.h"
#include "core/tones.h"

namespace qf {

namespace {

// The field's place, colours and text for one edit. Positions count from 1, so position 1 is
// column col0, and the text is the caller's own string.
struct Field {
  Program& p;
  std::string& text;
  int maximum;
  int row0;
  int col0;
  int padFore, padBack, textFore, textBack;
  char pad;

  Console& con() { return p.m.console; }
  int Length() const { return static_cast<int>(text.size()); }
  void At(int position) { con().Locate(row0, col0 + position - 1); }

  // The text and its padding; a full field is left as it stands.
  void Refresh() {
    // Nothing is drawn or coloured here when the text fills the field, so each edit below must
    // also print its own change.
    if (Length() >= maximum) return;
    Console& c = con();
    const int row = c.Row();
    const int col = c.Col();
    c.Locate(row0, col0 + Length());
    c.ShowCursor(true);
    c.SetColour(padFore, padBack);
    c.Print(std::string(static_cast<std::size_t>(maximum - Length()), pad));
    c.Locate(row0, col0);
    c.SetColour(textFore, textBack);
    c.Print(text);
    c.Locate(row, col);
  }
};

}  // namespace

// The field begins where the cursor stands at the call, so the caller places it first. Changes go
// straight into text and are not undone, whichever key ends the edit; key tells the caller which
// one it was.
void EditLine(Program& p, std::string& text, int maximum, KeyString& key, int padFore, int padBack, int textFore,
              int textBack, char pad) {
  StackCharge charge(p.stack, 150);
  Console& con = p.m.console;
  con.SetBlockCursor(true);
  Field f{p, text, maximum, con.Row(), con.Col(), padFore, padBack, textFore, textBack, pad};
  int position = 1;
  bool insertMode = false;
  ShowStatusMessage(p, "");

  for (;;) {
    f.Refresh();
    key = WaitKey(p);
    f.Refresh();
    // Refresh sets no colours for a full field, so they are set here for the prints below.
    con.SetColour(textFore, textBack);

    // Only in the first position does a backslash recall the last confirmed text; elsewhere it is
    // typed like any character. With nothing confirmed yet, the field is emptied.
    if (position == 1 && key == "\\") {
      text = TrimTrailingBlanks(p.recallText);
      con.Print(text);
      f.At(1);
      continue;
    }

    bool fromDel = false;
    if (IsExtended(key)) {
      switch (KeyCode(key)) {
        case scan::Home:
          position = 1;
          f.At(position);
          continue;
        case scan::End:
          position = f.Length() + 1;
          f.At(position);
          continue;
        case scan::Left:
          if (position == 1) {
            Sound(p, kShortTone);
          } else {
            f.At(--position);
          }
          continue;
        case scan::Right:
          if (position >= maximum) {
            Sound(p, kShortTone);
          } else {
            f.At(++position);
          }
          continue;
        // These leave with the text as it stands and without keeping it for recall.
        case scan::Up:
        case scan::PgUp:
        case scan::Down:
        case scan::PgDn:
          return;
        case scan::Ins:
          insertMode = !insertMode;
          ShowStatusMessage(p, insertMode ? "Insert is ON" : "Insert is OFF");
          continue;
        case scan::Del:
          // Del is a Backspace one position further on: it removes the character under the cursor.
          f.At(++position);
          key = std::string(1, kBackspace);
          fromDel = true;
          break;
        default:
          break;
      }
    }

    // A recalled text is not cut to the field, so it can be too long. Until Backspace or Del has
    // shortened it, other characters are refused; Enter still passes.
    if (f.Length() > maximum && key[0] != kBackspace && key[0] != kEnter) {
      Sound(p, kShortTone);
      continue;
    }

    const auto ch = static_cast<unsigned char>(key[0]);
    // Extended keys without an action end here. Del goes on, because its key is now a plain
    // Backspace.
    if (IsExtended(key)) continue;
    if (ch == kEnter) {
      if (!IsBlank(text)) p.recallText = text;
      return;
    }
    if (ch == kEsc) {
      // The caller finds the Esc character at the end of text as well as in key, so text can be
      // one longer than maximum.
      text += static_cast<char>(kEsc);
      return;
    }
    if (ch >= 32 && ch <= 126) {
      const char typed = static_cast<char>(ch);
      // The cursor's column decides: in "AB" with the cursor at 3, 3 > 2, so the character is
      // appended.
      if (con.Col() - f.col0 + 1 > f.Length()) {
        if (f.Length() >= maximum) {
          Sound(p, kShortTone);
          continue;
        }
        text += typed;
        con.Print(std::string(1, typed));
        // After the last column is filled the cursor stays on it, and the next character typed
        // replaces the last one.
        if (++position > maximum) {
          position = maximum;
          f.At(maximum);
        }
      } else if (insertMode) {
        text.insert(static_cast<std::size_t>(position - 1), 1, typed);
        con.Print(std::string(1, typed));
        ++position;
        if (f.Length() > maximum) {
          Sound(p, kShortTone);
          // The character pushed out at the right is lost: with maximum 4, X typed at 2 in "ABCD"
          // gives "AXBCD", cut to "AXBC".
          text.resize(static_cast<std::size_t>(maximum));
          if (position > maximum) position = maximum;
        }
        f.At(position);
        con.Print(text.substr(static_cast<std::size_t>(position - 1)));
        f.At(position);
      } else {
        if (position > f.Length()) text.resize(static_cast<std::size_t>(position), ' ');
        text[static_cast<std::size_t>(position - 1)] = typed;
        con.Print(std::string(1, typed));
        if (position >= maximum) {
          f.At(maximum);
          Sound(p, kShortTone);
        } else {
          ++position;
        }
      }
      continue;
    }
    if (ch == kBackspace) {
      if (position == 1) {
        Sound(p, kLongTone);
      } else if (position == maximum && f.Length() == maximum && !fromDel) {
        // In a full field the cursor rests on the last column: the last character goes, and the
        // cursor, now after the text, stays there.
        text.pop_back();
        con.Print(std::string(1, pad));
        f.At(position);
      } else {
        // Backspace at 3 in "ABCD" steps to 2 and joins "A" with "CD". Del at 2 arrives here as 3
        // and does the same. Beyond the text only the cursor moves.
        const int old = position--;
        if (static_cast<std::size_t>(position - 1) < text.size()) {
          const std::size_t rest = std::min(text.size(), static_cast<std::size_t>(old - 1));
          text = text.substr(0, static_cast<std::size_t>(position - 1)) + text.substr(rest);
        }
        f.At(position);
        const std::string tail = static_cast<std::size_t>(position - 1) < text.size()
                                     ? text.substr(static_cast<std::size_t>(position - 1))
                                     : std::string();
        con.Print(tail);
        // Pads cover what the shorter text uncovers: with maximum 10, "ACD" and position 2, the
        // tail "CD" leaves 10 - 1 - 2 = 7.
        const int pads = maximum - (position - 1) - static_cast<int>(tail.size());
        if (pads > 0) {
          con.SetColour(padFore, padBack);
          con.Print(std::string(static_cast<std::size_t>(pads), pad));
          con.SetColour(textFore, textBack);
        }
        f.At(position);
      }
      continue;
    }
    if (ch == kTab) {
      const std::size_t blank = text.find(' ', static_cast<std::size_t>(position - 1));
      if (blank != std::string::npos) {
        // blank counts from 0 and position from 1, so adding 2 lands just after the blank: in "AB
        // CD" it is 2 and the cursor goes to 4, the "C". Without a blank the cursor stays.
        position = static_cast<int>(blank) + 2;
        f.At(position);
      }
    }
  }
}

}  // namespace qf
