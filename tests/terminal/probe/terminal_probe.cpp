// A small program over the terminal back end for the real-terminal tests: it draws a known
// screen and shows each key it receives, until F10.
//   row 1: "0123456789ABCDEF", each character in its own foreground colour on black
//   row 2: sixteen blanks, each on its own background colour
//   row 3: line-drawing characters; row 4: cells of control bytes; row 5: accented letters
//   row 10: "KEY " and the name of the last key; row 25, column 80: "Z"
// Keys with a job: h hides the cursor, v shows it, b makes it a block, t sounds a tone,
// L rings the bell and then reads the keyboard at check points only until a key comes, X throws an exception that
// nothing catches, K writes a key line of function-key labels on row 1, w lets the mouse wheel
// give Up and Down, H hangs without a check point, P types ahead as a long paste would be taken:
// it reads nothing for a second, then shows every key that arrives on row 11 until Enter; D fills
// the rows but 1, 10 and 25 with dots, so that no row is blank.
// Options: --mono, --no-mouse.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/machine/errors.h"
#include "platform/machine/machine.h"
#include "platform/terminal/terminal_backend.h"

namespace {

using qf::Console;

void PutBytes(Console& console, int row, int col, const std::string& bytes, int fore, int back) {
  console.SetColour(fore, back);
  console.Locate(row, col);
  console.Print(bytes);
}

void DrawKnownScreen(Console& console) {
  console.SetColour(7, 0);
  console.Clear();
  const std::string digits = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    PutBytes(console, 1, i + 1, digits.substr(static_cast<std::size_t>(i), 1), i, 0);
    PutBytes(console, 2, i + 1, " ", 7, i);
  }
  PutBytes(console, 3, 1, "\xDA\xC4\xBF\xB3\xC0\xD9\xCD\xBA\xC9\xBB\xC8\xBC\xCE\xB0\xB1\xB2\xDB", 7, 0);
  PutBytes(console, 4, 1, std::string("\0\x01\x07\x08\x09\x0A\x0D\x1B\x7F", 9), 7, 0);
  PutBytes(console, 5, 1, "\x82\x9C\x81", 7, 0);
  PutBytes(console, 10, 1, "KEY none", 7, 0);
  PutBytes(console, 25, 80, "Z", 14, 0);
  console.Locate(10, 20);
}

std::string KeyName(const qf::KeyString& key) {
  static const char* const kExtended[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "",
                                          "",   "Home", "Up", "PgUp", "", "Left", "", "Right", "", "End",
                                          "Down", "PgDn", "Ins", "Del"};
  const int code = qf::KeyCode(key);
  if (qf::IsExtended(key)) {
    if (code >= qf::scan::F1 && code <= qf::scan::Del) return kExtended[code - qf::scan::F1];
    return "S" + std::to_string(code);
  }
  switch (code) {
    case qf::kEnter: return "Enter";
    case qf::kEsc: return "Esc";
    case qf::kBackspace: return "BS";
    case qf::kTab: return "Tab";
    default: return "C" + std::to_string(code);
  }
}

void ShowKeyLine(Console& console, const std::string& text) {
  const int row = console.Row();
  const int col = console.Col();
  std::string line = text;
  line.resize(30, ' ');
  PutBytes(console, 10, 1, line, 7, 0);
  console.Locate(row, col);
}

qf::KeyString WaitForKey(qf::Machine& machine) {
  for (;;) {
    const qf::KeyString key = machine.ReadKey();
    if (!key.empty()) return key;
    machine.IdleForKey();
  }
}

void Run(qf::Machine& machine) {
  Console& console = machine.console;
  DrawKnownScreen(console);
  for (;;) {
    const qf::KeyString key = WaitForKey(machine);
    if (key == qf::FunctionKey(10)) return;
    if (key == "h") console.ShowCursor(false);
    if (key == "v") {
      console.ShowCursor(true);
      console.SetBlockCursor(false);
    }
    if (key == "b") {
      console.ShowCursor(true);
      console.SetBlockCursor(true);
    }
    if (key == "t") machine.Tone(2000, 0.3);
    if (key == "X") throw std::runtime_error("uncaught on purpose");
    if (key == "K") PutBytes(console, 1, 1, " F1=HELP   F2=MENU   F5=ORDER INFO.   F10=EXIT TO DOS", 7, 0);
    if (key == "w") machine.keyboard.SetWheelScrolls(true);
    if (key == "D") {
      for (int row = 2; row < qf::kScreenRows; ++row) {
        if (row != 10) PutBytes(console, row, 1, std::string(qf::kScreenCols, '.'), 7, 0);
      }
      console.Locate(10, 20);
    }
    if (key == "H") {
      for (;;) pause();
    }
    if (key == "P") {
      ShowKeyLine(console, "PASTE");
      machine.IdleForKey(0);  // shows the line
      sleep(1);
      std::string typed;
      for (qf::KeyString next = WaitForKey(machine); next != std::string(1, qf::kEnter); next = WaitForKey(machine)) {
        typed += next;
      }
      PutBytes(console, 11, 1, typed + "|", 7, 0);
      continue;
    }
    if (key == "L") {
      machine.Bell();  // sent at once, unlike the screen, which waits for the next wait
      while (!machine.keyboard.Pending()) machine.CheckPoint(qf::CheckKind::ScanLine);
      ShowKeyLine(console, "LOOP ENDED BY " + KeyName(machine.keyboard.Take()));
      continue;
    }
    ShowKeyLine(console, "KEY " + KeyName(key));
  }
}

}  // namespace

int main(int argc, char** argv) {
  qf::TerminalOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--mono") options.mono = true;
    if (std::string(argv[i]) == "--no-mouse") options.mouse = false;
  }
  std::unique_ptr<qf::Backend> backend;
  try {
    backend = qf::MakeTerminalBackend(options);
  } catch (const qf::TerminalStartError& error) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.what());
    return 2;
  }
  int status = 0;
  {
    qf::Machine machine(*backend);
    try {
      Run(machine);
    } catch (const qf::RunEnded& ended) {
      status = ended.status;
    }
    backend->Shutdown(machine);
  }
  backend.reset();
  if (status > 128) {
    std::signal(status - 128, SIG_DFL);
    std::raise(status - 128);
  }
  return status;
}
