// What the web back end asks of the page (the functions of page_library.js), and the form in
// which the page hands over its input.
#pragma once
#include <cstdint>

extern "C" {
// Once, before anything is drawn: the Unicode character of each code page byte.
void qf_page_start(const std::uint32_t* glyphs);
// The 80 x 25 cells as byte pairs (character, colour), row by row, and the cursor.
void qf_page_draw(const std::uint8_t* cells, int row, int col, int visible, int block);
// The next input the page collected, or -1.
int qf_page_input();
// Gives the page its turn until input arrives or milliseconds pass (below 0: no limit).
void qf_page_wait(double milliseconds, int forKey);
// Gives the page one turn and comes back at once.
void qf_page_yield();
double qf_page_now();
void qf_page_tone(double hz, double seconds);
void qf_page_bell();
// The text of the oldest paste not yet taken, as UTF-8 the caller frees.
char* qf_page_take_paste();
// A finished report, offered to the user as a file of that name.
void qf_page_download(const char* name, const char* bytes, int size);
}

namespace qf {

// One input of the page: kind x 2^21 + value, plus 2^25 for a key the browser repeats.
struct PageInput {
  enum class Kind {
    Byte = 1,       // a key of its own code page byte (Enter, Esc, Backspace, Tab)
    Character = 2,  // a typed Unicode character
    Extended = 3,   // a key of two characters: 0 and the scan code
    Break = 4,      // Ctrl-C with nothing selected
    Click = 5,      // a click on row 1, at the column
    Wheel = 6,      // 0 up, 1 down
    Paste = 7,      // a paste, whose text qf_page_take_paste gives
  };
  Kind kind;
  int value;
  bool repeat;
};

constexpr int kPageValueBits = 21;
constexpr int kPageRepeatBit = 1 << 25;

inline PageInput DecodePageInput(int input) {
  return PageInput{static_cast<PageInput::Kind>((input & ~kPageRepeatBit) >> kPageValueBits),
                   input & ((1 << kPageValueBits) - 1), (input & kPageRepeatBit) != 0};
}

}  // namespace qf
