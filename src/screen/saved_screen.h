// What a modal window covers, and what it puts back when it closes: the cells of its rectangle
// and, as each window needs, the cursor's place, the cursor's visibility and the help context as
// they were when it opened.
#pragma once
#include <string>

#include "core/program_state.h"

namespace qf {

class SavedScreen {
 public:
  // What Restore() puts back besides the cells.
  enum Keep : unsigned { kCellsOnly = 0, kCursorPlace = 1, kCursorShown = 2, kHelpContext = 4 };

  // Saves the rectangle into the record's own buffer.
  SavedScreen(Program& p, int topRow, int leftCol, int bottomRow, int rightCol, unsigned keep);
  // Saves the rectangle into buffer, which outlives the record.
  SavedScreen(Program& p, int topRow, int leftCol, int bottomRow, int rightCol, unsigned keep, std::string& buffer);
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

  // Puts the cells back, then the cursor's place, its visibility and the help context as kept.
  // Only this restores: a window abandoned by a jump leaves the screen to the step that follows.
  void Restore();

 private:
  Program& p_;
  int topRow_, leftCol_;
  unsigned keep_;
  std::string ownBuffer_;
  std::string& buffer_;
  int cursorRow_, cursorCol_;
  bool cursorShown_;
  int helpContext_;
};

}  // namespace qf
