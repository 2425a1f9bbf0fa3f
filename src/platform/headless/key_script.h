// Key scripts: the keys, waits and snapshots of a headless run, read from UTF-8 text.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/machine/keyboard.h"

namespace qf {

struct ScriptItem {
  enum class Kind { Key, Wait, Dump };
  // When a key is pressed: at an idle point, at once after the item before it (<AHEAD>), or
  // after a number of check points (<AFTER n>).
  enum class Timing { AtIdle, Ahead, After };

  Kind kind = Kind::Key;
  KeyString key;
  double seconds = 0;  // Wait
  Timing timing = Timing::AtIdle;
  std::uint64_t checkPoints = 0;  // After
};

// Throws KeyScriptError (headless_backend.h) with the 1-based line and column of the fault.
std::vector<ScriptItem> ParseKeyScript(std::string_view text);

}  // namespace qf
