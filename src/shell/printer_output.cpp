// Stand-in until printing lands.
#include "shell/printer_output.h"

namespace qf {
void PrintText(Program& p, std::string_view text, bool lineEnd) {
  (void)p.m.printer.Print(text, lineEnd);
  if (lineEnd) p.m.CheckPoint(CheckKind::PrintLine);
}
}  // namespace qf
