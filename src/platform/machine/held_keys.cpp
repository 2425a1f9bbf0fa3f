/*
 * Queues keys and pastes together in order of arrival. While anything is held, later input joins
 * the end even if the type-ahead has room, so that it cannot overtake; only a key that goes to a
 * command passes the queue. HandOn empties it from the front.
 */
#include "platform/machine/held_keys.h"

#include "platform/machine/machine.h"

namespace qf {

bool HeldKeys::Room(const Machine& machine) const {
  return held_.empty() && machine.keyboard.PendingCount() < Keyboard::kTypeAheadLimit;
}

void HeldKeys::Deliver(Machine& machine, const KeyString& key) {
  if (Room(machine) || machine.keyboard.TakesAsCommand(key)) {
    machine.PressKey(key);
  } else {
    held_.push_back({key});
  }
}

void HeldKeys::DeliverPaste(Machine& machine, std::string text, bool cut) {
  if (text.empty()) {
    if (cut) machine.Bell();
    return;
  }
  if (Room(machine)) {
    machine.PressPaste(text, cut);
  } else {
    held_.push_back({std::move(text), true, cut});
  }
}

void HeldKeys::HandOn(Machine& machine) {
  while (!held_.empty() && machine.keyboard.PendingCount() < Keyboard::kTypeAheadLimit) {
    const Held& held = held_.front();
    if (held.pasted) {
      machine.PressPaste(held.key, held.cut);
    } else {
      machine.PressKey(held.key);
    }
    // held refers to the front entry, so the entry goes only after the press has used it.
    held_.pop_front();
  }
}

}  // namespace qf
