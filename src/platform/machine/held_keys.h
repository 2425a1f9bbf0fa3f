// Keys and pastes that arrive faster than the type-ahead takes them (keys typed during a scan, a
// long paste), held by a back end and handed on as the type-ahead makes room, so that none is lost.
#pragma once
#include <deque>
#include <string>

#include "platform/machine/keyboard.h"

namespace qf {

class Machine;

class HeldKeys {
 public:
  // Presses key now when there is room or it goes to a command, else holds it.
  void Deliver(Machine& machine, const KeyString& key);
  // A paste (Machine::PressPaste) the same way. One whose characters all went (cut, and text
  // empty) is answered with the bell its characters would have had.
  void DeliverPaste(Machine& machine, std::string text, bool cut);
  // Presses the held keys and pastes the type-ahead has room for.
  void HandOn(Machine& machine);
  void Clear() { held_.clear(); }
  bool Empty() const { return held_.empty(); }

 private:
  bool Room(const Machine& machine) const;

  struct Held {
    KeyString key;        // a key, or the whole text of a paste
    bool pasted = false;
    bool cut = false;
  };
  std::deque<Held> held_;
};

}  // namespace qf
