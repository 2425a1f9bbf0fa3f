#include "platform/signals/ending_actions.h"

#include <array>
#include <csignal>

namespace qf {
namespace {

struct Registered {
  volatile EndingAction action = nullptr;
  void* volatile context = nullptr;
};

std::array<Registered, 8> registered;
volatile std::sig_atomic_t running = 0;

}  // namespace

bool RegisterEndingAction(EndingAction action, void* context) {
  for (Registered& slot : registered) {
    if (slot.action != nullptr) continue;
    // The context first: a handler that sees the action finds its context in place.
    slot.context = context;
    slot.action = action;
    return true;
  }
  return false;
}

void UnregisterEndingAction(EndingAction action, void* context) {
  for (Registered& slot : registered) {
    if (slot.action == action && slot.context == context) slot.action = nullptr;
  }
}

void RunEndingActions() {
  // A second signal while they run does not run them again.
  if (running != 0) return;
  running = 1;
  for (Registered& slot : registered) {
    const EndingAction action = slot.action;
    if (action != nullptr) action(slot.context);
  }
  running = 0;
}

}  // namespace qf
