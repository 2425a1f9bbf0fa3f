#include "platform/machine/machine.h"

namespace qf {

Machine::Machine(Backend& backendIn, std::string printerDestination)
    : backend(backendIn), printer(std::move(printerDestination)) {
  // Printed lines go out in large writes; CheckPoint and the idle points send them before
  // anything can be due.
  printer.HoldBack(true);
}

void Machine::PressKey(const KeyString& key) {
  if (!keyboard.Press(key)) Bell();
}

void Machine::PressPaste(const std::string& text, bool cut) {
  if (!keyboard.PressPaste(text, cut)) Bell();
}

void Machine::CheckPoint(CheckKind kind) {
  if (QuietCheckPoints() > 0) {
    backend.PassCheckPoints(1);
    return;
  }
  // Something may be due (a key's command, a signal, the end of a key script): what was printed
  // is on paper before it.
  (void)printer.SendHeld();
  backend.CheckPoint(*this, kind);
  keyboard.RunPending();
}

std::uint64_t Machine::QuietCheckPoints() {
  return keyboard.CommandsQueued() ? 0 : backend.QuietCheckPoints();
}

void Machine::PassCheckPoints(std::uint64_t n) {
  if (n > 0) backend.PassCheckPoints(n);
}

KeyString Machine::ReadKey() {
  CheckPoint(CheckKind::KeyRead);
  return keyboard.Take();
}

void Machine::IdleForKey(double seconds) {
  (void)printer.SendHeld();
  backend.Idle(*this, IdleKind::KeyWait, seconds);
}

void Machine::Pause(double seconds) {
  const double end = backend.Now() + seconds;
  const auto commandsBefore = keyboard.CommandsRun();
  for (;;) {
    keyboard.RunPending();
    if (keyboard.CommandsRun() != commandsBefore || keyboard.Pending()) return;
    const double left = end - backend.Now();
    if (left <= 0) return;
    (void)printer.SendHeld();
    backend.Idle(*this, IdleKind::Pause, left);
  }
}

void Machine::Tone(double hz, double ticks) { backend.Sound({SoundEvent::Kind::Tone, hz, ticks}); }

void Machine::Bell() { backend.Sound({SoundEvent::Kind::Bell}); }

}  // namespace qf
