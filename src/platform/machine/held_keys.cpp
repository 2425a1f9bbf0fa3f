#include "platform/machine/held_keys.h"

#include "platform/machine/machine.h"

namespace qf {

void HeldKeys::Deliver(Machine& machine, const KeyString& key) {
  const bool room = keys_.empty() && machine.keyboard.PendingCount() < Keyboard::kTypeAheadLimit;
  if (room || machine.keyboard.TakesAsCommand(key)) {
    machine.PressKey(key);
  } else {
    keys_.push_back(key);
  }
}

void HeldKeys::HandOn(Machine& machine) {
  while (!keys_.empty() && machine.keyboard.PendingCount() < Keyboard::kTypeAheadLimit) {
    machine.PressKey(keys_.front());
    keys_.pop_front();
  }
}

}  // namespace qf
