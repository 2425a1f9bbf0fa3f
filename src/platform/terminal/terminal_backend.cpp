// Placeholder until the terminal back end lands.
#include "platform/terminal/terminal_backend.h"

namespace qf {
std::unique_ptr<Backend> MakeTerminalBackend(const TerminalOptions&) { throw TerminalStartError("not yet"); }
}  // namespace qf
