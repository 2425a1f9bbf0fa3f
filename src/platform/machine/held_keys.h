// Keys that arrive faster than the type-ahead takes them (a paste, keys typed during a scan),
// held by a back end and handed on as the type-ahead makes room, so that none is lost.
#pragma once
#include <deque>

#include "platform/machine/keyboard.h"

namespace qf {

class Machine;

class HeldKeys {
 public:
  // Presses key now when there is room or it goes to a command, else holds it.
  void Deliver(Machine& machine, const KeyString& key);
  // Presses the held keys the type-ahead has room for.
  void HandOn(Machine& machine);
  void Clear() { keys_.clear(); }
  bool Empty() const { return keys_.empty(); }

 private:
  std::deque<KeyString> keys_;
};

}  // namespace qf
