/*
 * Records what a window is about to cover, so it must be constructed before the window draws.
 * Cells go into a string buffer, the rest into members.
 */
#include "screen/saved_screen.h"

#include "screen/windows.h"

namespace qf {

// Only a reference to ownBuffer_ is passed on, before the string exists; the target constructor
// creates it before its body fills it.
SavedScreen::SavedScreen(Program& p, int topRow, int leftCol, int bottomRow, int rightCol, unsigned keep)
    : SavedScreen(p, topRow, leftCol, bottomRow, rightCol, keep, ownBuffer_) {}

SavedScreen::SavedScreen(Program& p, int topRow, int leftCol, int bottomRow, int rightCol, unsigned keep,
                         std::string& buffer)
    : p_(p),
      topRow_(topRow),
      leftCol_(leftCol),
      keep_(keep),
      buffer_(buffer),
      cursorRow_(p.m.console.Row()),
      cursorCol_(p.m.console.Col()),
      cursorShown_(p.m.console.CursorVisible()),
      helpContext_(p.helpContext) {
  SaveScreenRect(p.m.console, topRow, leftCol, bottomRow, rightCol, buffer_);
}

void SavedScreen::Restore() {
  Console& con = p_.m.console;
  RestoreScreenRect(con, topRow_, leftCol_, buffer_);
  if (keep_ & kCursorPlace) con.Locate(cursorRow_, cursorCol_);
  if (keep_ & kCursorShown) con.ShowCursor(cursorShown_);
  if (keep_ & kHelpContext) p_.helpContext = helpContext_;
}

}  // namespace qf
