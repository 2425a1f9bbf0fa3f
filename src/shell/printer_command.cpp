// Stand-in until printing lands: F4 does nothing.
#include "shell/printer_command.h"

namespace qf {
void PrinterCommand(Program&) {}
}  // namespace qf
