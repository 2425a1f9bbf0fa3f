// The machine the program believes it runs on: console, keyboard, clock, speaker, files and
// printer, over one back end.
#pragma once
#include <string>

#include "platform/machine/backend.h"
#include "platform/machine/console.h"
#include "platform/machine/files.h"
#include "platform/machine/keyboard.h"
#include "platform/printer/printer.h"

namespace qf {

inline constexpr double kTicksPerSecond = 18.2;

class Machine {
 public:
  Machine(Backend& backend, std::string printerDestination = Printer::kDefaultDestination);

  Backend& backend;
  Console console;
  Keyboard keyboard;
  Files files;
  Printer printer;

  // A key press arriving from the back end; a key lost to a full type-ahead sounds the bell.
  void PressKey(const KeyString& key);
  // A paste arriving from the back end (Keyboard::PressPaste); lost to a full type-ahead, the bell.
  void PressPaste(const std::string& text, bool cut);

  // A check point: input that is due arrives and the commands of armed keys pressed so far run.
  void CheckPoint(CheckKind kind);
  // How many check points may pass at once with nothing due: none while an armed key's command
  // waits to run.
  std::uint64_t QuietCheckPoints();
  // Passes n check points at once; n is at most QuietCheckPoints().
  void PassCheckPoints(std::uint64_t n);
  // Reads one key without waiting (a check point); empty when none is pending.
  KeyString ReadKey();
  // The program waits for a key (for at most seconds; below 0 without limit). The caller has
  // already found no key pending.
  void IdleForKey(double seconds = -1);

  // Waits whole seconds, ending at once when a key is pending or pressed (the key stays pending)
  // or when an armed key's command has run.
  void Pause(double seconds);

  void Tone(double hz, double ticks);
  void Bell();
};

}  // namespace qf
