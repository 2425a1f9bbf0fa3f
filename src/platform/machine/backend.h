// The interface between the machine and what it runs on: a real terminal or a key script.
#pragma once
#include <cstdint>
#include <string>

namespace qf {

class Machine;

enum class CheckKind { KeyRead, ScanLine, PrintLine };
enum class IdleKind { KeyWait, Pause };

struct SoundEvent {
  enum class Kind { Tone, Bell } kind;
  double hz = 0;
  double ticks = 0;  // clock ticks of 1/18.2 second
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Whether the display can show colour (the colour probe).
  virtual bool HasColour() = 0;
  // Seconds on the back end's clock (real or virtual).
  virtual double Now() = 0;
  // A check point: each read of the keyboard, each line a scan reads, each line printed.
  // Delivers the key presses that are due now with machine.PressKey.
  virtual void CheckPoint(Machine& machine, CheckKind kind) = 0;
  // How many check points may pass from now on with nothing due at them (no key to deliver, no
  // signal to serve): a scan may pass that many at once with PassCheckPoints instead of calling
  // CheckPoint for each. 0: every check point is called.
  virtual std::uint64_t QuietCheckPoints() { return 0; }
  // n check points, at most QuietCheckPoints(), have passed at once.
  virtual void PassCheckPoints(std::uint64_t n) { (void)n; }
  // The program waits and no key is pending: show the screen, then wait for input for at most
  // seconds (below 0: no limit). A headless run takes its next script item here and ends the
  // run (RunEnded) when a key wait finds the script used up.
  virtual void Idle(Machine& machine, IdleKind kind, double seconds) = 0;
  virtual void Sound(const SoundEvent& sound) = 0;
  // The type-ahead is being discarded: keys the back end holds back for it go too.
  virtual void DropHeldKeys() {}
  // The run ends (normally or not): put the terminal back, write the last snapshot. Safe to call
  // twice.
  virtual void Shutdown(Machine& machine) = 0;
};

}  // namespace qf
