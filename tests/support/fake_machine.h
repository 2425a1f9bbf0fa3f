// A back end whose keys come from a list, and a program over it, for running one procedure at a
// time: it records the sounds and the screen at every key wait, runs the test's hooks at key waits
// and check points, and ends the run (RunEnded, status 0) when the keys are used up.
#pragma once
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "platform/machine/backend.h"
#include "platform/machine/console.h"
#include "platform/machine/errors.h"
#include "platform/headless/snapshot.h"
#include "platform/machine/machine.h"
#include "support/temp_folder.h"

namespace qf::test {

class FakeBackend : public Backend {
 public:
  std::deque<KeyString> keys;
  // A key of kPasteMark presses the next of these as a paste instead (no real key is 0 and 255).
  static inline const KeyString kPasteMark{'\0', '\xFF'};
  std::deque<PasteRest> pastes;
  std::vector<std::string> sounds;
  std::vector<CellGrid> screens;  // at every key wait
  int keyWaits = 0;
  // Runs at every key wait before its key is pressed; sees the screen as the user would.
  std::function<void(Machine&)> atKeyWait;
  // Runs at every check point.
  std::function<void(Machine&, CheckKind)> atCheckPoint;
  double now = 0;

  bool HasColour() override { return true; }
  double Now() override { return now; }
  void CheckPoint(Machine& m, CheckKind kind) override {
    if (atCheckPoint) atCheckPoint(m, kind);
  }
  void Idle(Machine& m, IdleKind kind, double seconds) override {
    if (kind == IdleKind::Pause) {
      now += seconds;
      return;
    }
    ++keyWaits;
    screens.push_back(m.console.Cells());
    if (atKeyWait) atKeyWait(m);
    if (keys.empty()) throw RunEnded{0};
    if (keys.front() == kPasteMark) {
      m.PressPaste(pastes.front().text, pastes.front().cut);
      pastes.pop_front();
    } else {
      m.PressKey(keys.front());
    }
    keys.pop_front();
  }
  void Sound(const SoundEvent& sound) override { sounds.push_back(SoundText(sound)); }
  void Shutdown(Machine&) override {}
};

// Row of the console as text.
inline std::string RowText(const Console& con, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(con.At(row, col).ch);
  return text;
}

struct FakeProgram {
  explicit FakeProgram(std::string printer = Printer::kDefaultDestination) : m(backend, std::move(printer)) {
    for (int slot = 1; slot <= kColourSlots; ++slot) p.colours.slots[slot] = slot % 16;
  }
  FakeBackend backend;
  Machine m;
  Program p{m};

  // Every character a key of its own; "<...>" is not read here.
  void Type(std::string_view text) {
    for (char c : text) backend.keys.push_back(std::string(1, c));
  }
  void Press(int scanCode) { backend.keys.push_back(ExtendedKey(scanCode)); }
  void Key(char c) { backend.keys.push_back(std::string(1, c)); }
  // A paste, as the terminal gives it: code page characters, and whether some were lost.
  void Paste(std::string text, bool cut = false) {
    backend.keys.push_back(FakeBackend::kPasteMark);
    backend.pastes.push_back({std::move(text), cut});
  }

  std::string Row(int row) const { return RowText(m.console, row); }
};

}  // namespace qf::test
