#include "screen/line_editor.h"

#include <algorithm>
#include <optional>

#include "core/console_helpers.h"
#include "core/text.h"
#include "core/tones.h"

namespace qf {

namespace {

// What a special key did: the edit goes on with the next key, the edit ends, or the key goes on
// to the checks for ordinary keys.
enum class KeyOutcome { NextKey, EndEdit, GoOn };

// A character the field takes: the printable ones of code page 437 (32 to 126 and 128 to 254,
// the letters of the data), code 255, the no-break space, as a blank.
std::optional<char> FieldCharacter(unsigned char ch) {
  if (ch == 0xFF) return ' ';
  if (ch < 32 || ch == 127) return std::nullopt;
  return static_cast<char>(ch);
}

struct Field {
  Program& p;
  std::string& text;
  int maximum;
  int row0;
  int col0;
  int padFore, padBack, textFore, textBack;
  char pad;
  int position = 1;
  bool insertMode = false;

  Console& con() { return p.m.console; }
  int Length() const { return static_cast<int>(text.size()); }
  void At(int at) { con().Locate(row0, col0 + at - 1); }

  // The text and its padding; a full field is left as it stands.
  void Refresh() {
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

  // "\" in the first position: the last text confirmed with Enter.
  void Recall() {
    text = TrimTrailingBlanks(p.recallText);
    con().Print(text);
    At(1);
  }

  // Home, End, Left, Right and Ins act here; Up, PgUp, Down and PgDn end the edit. Del becomes a
  // Backspace one position further on, which removes the character under the cursor.
  KeyOutcome SpecialKey(KeyString& key, bool& fromDel) {
    switch (KeyCode(key)) {
      case scan::Home:
        position = 1;
        At(position);
        return KeyOutcome::NextKey;
      case scan::End:
        position = Length() + 1;
        At(position);
        return KeyOutcome::NextKey;
      case scan::Left:
        if (position == 1) {
          Sound(p, kShortTone);
        } else {
          At(--position);
        }
        return KeyOutcome::NextKey;
      case scan::Right:
        if (position >= maximum) {
          Sound(p, kShortTone);
        } else {
          At(++position);
        }
        return KeyOutcome::NextKey;
      case scan::Up:
      case scan::PgUp:
      case scan::Down:
      case scan::PgDn:
        return KeyOutcome::EndEdit;
      case scan::Ins:
        insertMode = !insertMode;
        ShowStatusMessage(p, insertMode ? "Insert is ON" : "Insert is OFF");
        return KeyOutcome::NextKey;
      case scan::Del:
        At(++position);
        key = std::string(1, kBackspace);
        fromDel = true;
        return KeyOutcome::GoOn;
      default:
        return KeyOutcome::GoOn;
    }
  }

  // A printable character: added after the text, inserted, or typed over the character under
  // the cursor.
  void Type(char typed) {
    Console& c = con();
    if (c.Col() - col0 + 1 > Length()) {
      if (Length() >= maximum) {
        Sound(p, kShortTone);
        return;
      }
      text += typed;
      c.Print(std::string(1, typed));
      if (++position > maximum) {
        position = maximum;
        At(maximum);
      }
    } else if (insertMode) {
      text.insert(static_cast<std::size_t>(position - 1), 1, typed);
      c.Print(std::string(1, typed));
      ++position;
      if (Length() > maximum) {
        Sound(p, kShortTone);
        text.resize(static_cast<std::size_t>(maximum));
        if (position > maximum) position = maximum;
      }
      At(position);
      c.Print(text.substr(static_cast<std::size_t>(position - 1)));
      At(position);
    } else {
      if (position > Length()) text.resize(static_cast<std::size_t>(position), ' ');
      text[static_cast<std::size_t>(position - 1)] = typed;
      c.Print(std::string(1, typed));
      if (position >= maximum) {
        At(maximum);
        Sound(p, kShortTone);
      } else {
        ++position;
      }
    }
  }

  // A paste is typed as its characters, except that what would pass the field's end is dropped,
  // with one short tone, instead of typing over the last position again and again; in insert
  // mode the text after the cursor is never pushed out.
  void Paste(const std::string& pasted, bool cut) {
    if (Length() > maximum) {
      Sound(p, kShortTone);
      return;
    }
    std::string typed;
    for (const char ch : pasted) {
      if (const auto taken = FieldCharacter(static_cast<unsigned char>(ch))) typed += *taken;
    }
    const auto at = static_cast<std::size_t>(position - 1);
    std::size_t room = 0;
    if (con().Col() - col0 + 1 > Length()) {
      // After the text's end, as typing there appends.
      room = static_cast<std::size_t>(maximum - Length());
      text += typed.substr(0, room);
    } else if (insertMode) {
      room = static_cast<std::size_t>(maximum - Length());
      text.insert(at, typed.substr(0, room));
    } else {
      room = static_cast<std::size_t>(maximum) - at;
      text.replace(at, std::min(typed.size(), room), typed.substr(0, room));
    }
    const std::size_t kept = std::min(typed.size(), room);
    position = std::min(position + static_cast<int>(kept), maximum);
    if (cut || kept < typed.size()) Sound(p, kShortTone);
    At(1);
    con().Print(text);
    At(position);
  }

  // Removes the character before the cursor (for Del, the one that was under it).
  void Backspace(bool fromDel) {
    Console& c = con();
    if (position == 1) {
      Sound(p, kLongTone);
    } else if (position == maximum && !fromDel) {
      // On the last column the text's last character goes, however short the text; the cursor
      // stays there, so the next Backspace takes the next one from the end.
      if (!text.empty()) text.pop_back();
      c.Print(std::string(1, pad));
      At(position);
    } else {
      const int old = position--;
      if (static_cast<std::size_t>(position - 1) < text.size()) {
        const std::size_t rest = std::min(text.size(), static_cast<std::size_t>(old - 1));
        text = text.substr(0, static_cast<std::size_t>(position - 1)) + text.substr(rest);
      }
      At(position);
      const std::string tail = static_cast<std::size_t>(position - 1) < text.size()
                                   ? text.substr(static_cast<std::size_t>(position - 1))
                                   : std::string();
      c.Print(tail);
      const int pads = maximum - (position - 1) - static_cast<int>(tail.size());
      if (pads > 0) {
        c.SetColour(padFore, padBack);
        c.Print(std::string(static_cast<std::size_t>(pads), pad));
        c.SetColour(textFore, textBack);
      }
      At(position);
    }
  }

  // Tab: to the character after the next blank at or after the cursor, if there is one.
  void Tab() {
    const std::size_t blank = text.find(' ', static_cast<std::size_t>(position - 1));
    if (blank != std::string::npos) {
      position = static_cast<int>(blank) + 2;
      At(position);
    }
  }
};

}  // namespace

void EditLine(Program& p, std::string& text, int maximum, KeyString& key, int padFore, int padBack, int textFore,
              int textBack, char pad) {
  StackCharge charge(p.stack, 150);
  Console& con = p.m.console;
  con.SetBlockCursor(true);
  Field f{p, text, maximum, con.Row(), con.Col(), padFore, padBack, textFore, textBack, pad};
  ShowStatusMessage(p, "");

  for (;;) {
    f.Refresh();
    key = WaitKey(p);
    f.Refresh();
    con.SetColour(textFore, textBack);

    if (p.m.keyboard.TookPaste()) {
      const PasteRest rest = p.m.keyboard.TakePasteRest();
      f.Paste(key + rest.text, rest.cut);
      continue;
    }

    if (f.position == 1 && key == "\\") {
      f.Recall();
      continue;
    }

    bool fromDel = false;
    if (IsExtended(key)) {
      const KeyOutcome outcome = f.SpecialKey(key, fromDel);
      if (outcome == KeyOutcome::EndEdit) return;
      if (outcome == KeyOutcome::NextKey) continue;
    }

    if (f.Length() > maximum && key[0] != kBackspace && key[0] != kEnter) {
      Sound(p, kShortTone);
      continue;
    }

    const auto ch = static_cast<unsigned char>(key[0]);
    if (IsExtended(key)) continue;
    if (ch == kEnter) {
      if (!IsBlank(text)) p.recallText = text;
      return;
    }
    if (ch == kEsc) {
      text += static_cast<char>(kEsc);
      return;
    }
    if (const auto typed = FieldCharacter(ch)) {
      f.Type(*typed);
    } else if (ch == kBackspace) {
      f.Backspace(fromDel);
    } else if (ch == kTab) {
      f.Tab();
    }
  }
}

}  // namespace qf
