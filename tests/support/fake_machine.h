// A program over a machine whose keys come from a list, for running one procedure at a time:
// it records the sounds and the screen at every key wait, and ends the run when the keys are
// used up.
#pragma once
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/headless/snapshot.h"
#include "platform/machine.h"
#include "support/temp_folder.h"

namespace qf::test {

class FakeBackend : public Backend {
 public:
  std::deque<KeyString> keys;
  std::vector<std::string> sounds;
  std::vector<CellGrid> screens;  // at every key wait
  double now = 0;

  bool HasColour() override { return true; }
  double Now() override { return now; }
  void CheckPoint(Machine&, CheckKind) override {}
  void Idle(Machine& m, IdleKind kind, double seconds) override {
    if (kind == IdleKind::Pause) {
      now += seconds;
      return;
    }
    screens.push_back(m.console.Cells());
    if (keys.empty()) throw RunEnded{0};
    m.PressKey(keys.front());
    keys.pop_front();
  }
  void Sound(const SoundEvent& sound) override { sounds.push_back(SoundText(sound)); }
  void Shutdown(Machine&) override {}
};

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

  std::string Row(int row) const {
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(m.console.At(row, col).ch);
    return text;
  }
};

}  // namespace qf::test
