// A snapshot of the screen as the user sees it, and its JSON Lines form.
#pragma once
#include <string>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/console.h"

namespace qf {

struct Snapshot {
  CellGrid cells{};
  int cursorRow = 1;  // 1-based
  int cursorCol = 1;
  bool cursorVisible = true;
  bool cursorBlock = false;
  // What sounded since the previous snapshot: "tone 2000 0.3" or "bell".
  std::vector<std::string> sounds;
};

Snapshot TakeSnapshot(const Console& console, std::vector<std::string> sounds);

// "tone HZ TICKS" with the figures in their plain form, or "bell".
std::string SoundText(const SoundEvent& sound);

// One JSON object on one line, with the line feed.
std::string SnapshotJson(const Snapshot& snapshot);

}  // namespace qf
