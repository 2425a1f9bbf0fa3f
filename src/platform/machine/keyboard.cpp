/*
 * Sorts key presses into two queues: an armed function key goes by its number to the command
 * queue, other keys and pastes to the type-ahead, which Take empties one entry at a time. A press
 * turns a trap from Armed to Busy, and it stays Busy while its command waits and runs, until Arm
 * or Disarm changes it. RunPending starts the queued commands.
 */
#include "platform/machine/keyboard.h"

namespace qf {

namespace {
int FunctionKeyNumber(const KeyString& key) {
  if (!IsExtended(key) || key[0] != '\0') return 0;
  const int code = KeyCode(key);
  if (code >= scan::F1 && code <= scan::F10) return code - scan::F1 + 1;
  return 0;
}
}  // namespace

bool Keyboard::Press(const KeyString& key) {
  if (const int n = FunctionKeyNumber(key)) {
    Trap& trap = traps_[n];
    if (trap.state == TrapState::Armed) {
      // Busy from the press on: a second press before the command starts is held, not doubled.
      trap.state = TrapState::Busy;
      queued_.push_back(n);
      return true;
    }
    if (trap.state == TrapState::Busy) {
      // This is a flag, not a count: three presses while Busy lead to one more run, queued by the
      // next Arm.
      trap.held = true;
      return true;
    }
  }
  if (typeAhead_.size() >= kTypeAheadLimit) return false;
  typeAhead_.push_back({key, false, {}});
  return true;
}

bool Keyboard::PressPaste(const std::string& text, bool cut) {
  if (text.empty()) return true;
  if (typeAhead_.size() >= kTypeAheadLimit) return false;
  // A paste takes one place whatever its length: "ABC" becomes the key "A" with "BC" as its rest.
  typeAhead_.push_back({text.substr(0, 1), true, {text.substr(1), cut}});
  return true;
}

bool Keyboard::TakesAsCommand(const KeyString& key) const {
  const int n = FunctionKeyNumber(key);
  return n != 0 && traps_[n].state != TrapState::Off;
}

KeyString Keyboard::Take() {
  tookPaste_ = false;
  pasteRest_ = {};
  if (typeAhead_.empty()) return {};
  TypedAhead next = std::move(typeAhead_.front());
  typeAhead_.pop_front();
  tookPaste_ = next.pasted;
  pasteRest_ = std::move(next.rest);
  return std::move(next.key);
}

PasteRest Keyboard::TakePasteRest() {
  PasteRest rest = std::move(pasteRest_);
  pasteRest_ = {};
  return rest;
}

void Keyboard::Arm(int n, std::function<void()> command) {
  Trap& trap = traps_[n];
  trap.command = std::move(command);
  if (trap.held) {
    trap.held = false;
    trap.state = TrapState::Busy;
    queued_.push_back(n);
  } else {
    trap.state = TrapState::Armed;
  }
}

void Keyboard::Disarm(int n) {
  traps_[n] = Trap{};
  // A number left queued could start the command twice once the key is armed and pressed again.
  std::erase(queued_, n);
}

void Keyboard::DisarmAll() {
  for (int n = 1; n <= 10; ++n) Disarm(n);
}


bool Keyboard::RunPending() {
  bool ran = false;
  while (!queued_.empty()) {
    const int n = queued_.front();
    queued_.pop_front();
    Trap& trap = traps_[n];
    if (trap.state != TrapState::Busy || !trap.command) continue;
    ran = true;
    ++commandsRun_;
    // A copy: the command may arm its own key again, which replaces the stored one.
    auto command = trap.command;
    try {
      command();
    } catch (...) {
      // A command that disarmed its key before throwing leaves it off. Otherwise a press held
      // meanwhile is dropped, and numbers queued behind this one wait for the next call.
      if (traps_[n].state == TrapState::Busy) {
        traps_[n].state = TrapState::Armed;
        traps_[n].held = false;
      }
      throw;
    }
  }
  return ran;
}

}  // namespace qf
