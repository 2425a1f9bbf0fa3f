// A tiny back end for driving printing procedures directly: keys from a list, one at each key
// wait, a hook that runs at every idle point, and the sounds heard.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/number_text.h"

namespace qf::test {

// Thrown at a key wait when the keys are used up.
struct KeysUsedUp {};

class ScriptedBackend : public Backend {
 public:
  std::deque<KeyString> keys;
  // Runs at every key wait before its key is pressed; sees the screen as the user would.
  std::function<void(Machine&)> atKeyWait;
  // Runs at every check point.
  std::function<void(Machine&, CheckKind)> atCheckPoint;
  std::vector<std::string> sounds;
  int keyWaits = 0;

  bool HasColour() override { return true; }
  double Now() override { return now_; }
  void CheckPoint(Machine& machine, CheckKind kind) override {
    if (atCheckPoint) atCheckPoint(machine, kind);
  }
  void Idle(Machine& machine, IdleKind kind, double seconds) override {
    if (kind == IdleKind::Pause) {
      now_ += seconds;
      return;
    }
    ++keyWaits;
    if (atKeyWait) atKeyWait(machine);
    if (keys.empty()) throw KeysUsedUp{};
    const KeyString key = keys.front();
    keys.pop_front();
    machine.PressKey(key);
  }
  void Sound(const SoundEvent& sound) override {
    sounds.push_back(sound.kind == SoundEvent::Kind::Bell
                         ? "bell"
                         : "tone " + PlainNumberText(sound.hz) + " " + PlainNumberText(sound.ticks));
  }
  void Shutdown(Machine&) override {}

 private:
  double now_ = 0;
};

// Row of the console as text.
inline std::string RowText(const Console& con, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(con.At(row, col).ch);
  return text;
}

}  // namespace qf::test
