/*
 * Joins the keyboard, the back end and sound for the running program. Keys arrive through
 * PressKey, and commands waiting in the keyboard run at check points and during pauses.
 */
#include "platform/machine.h"

namespace qf {

Machine::Machine(Backend& backendIn, std::string printerDestination)
    : backend(backendIn), printer(std::move(printerDestination)) {}

void Machine::PressKey(const KeyString& key) {
  if (!keyboard.Press(key)) Bell();
}

void Machine::CheckPoint(CheckKind kind) {
  backend.CheckPoint(*this, kind);
  // Runs after the back end, so commands queued by keys it has just pressed need not wait for
  // another check point.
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

void Machine::IdleForKey(double seconds) { backend.Idle(*this, IdleKind::KeyWait, seconds); }

void Machine::Pause(double seconds) {
  // The end is fixed once because Idle may return early: in a 2 second pause, a scripted wait of
  // 0.5 leaves 1.5.
  const double end = backend.Now() + seconds;
  const auto commandsBefore = keyboard.CommandsRun();
  for (;;) {
    keyboard.RunPending();
    if (keyboard.CommandsRun() != commandsBefore || keyboard.Pending()) return;
    const double left = end - backend.Now();
    if (left <= 0) return;
    backend.Idle(*this, IdleKind::Pause, left);
  }
}

void Machine::Tone(double hz, double ticks) { backend.Sound({SoundEvent::Kind::Tone, hz, ticks}); }

void Machine::Bell() { backend.Sound({SoundEvent::Kind::Bell}); }

}  // namespace qf
