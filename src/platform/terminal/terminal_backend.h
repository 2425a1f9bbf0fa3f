// The terminal back end: ncursesw draws the 80 x 25 cells; the keys are read and decoded here.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/machine/backend.h"

namespace qf {

// The terminal cannot be used (not a terminal, unknown terminal type); the message says why.
class TerminalStartError : public std::runtime_error {
 public:
  // systemFault: the system could not give what the terminal needs (descriptors, say), rather
  // than the terminal or its type being unfit.
  explicit TerminalStartError(const std::string& message, bool systemFault = false)
      : std::runtime_error(message), systemFault_(systemFault) {}
  bool systemFault() const { return systemFault_; }

 private:
  bool systemFault_;
};

struct TerminalOptions {
  bool mono = false;  // take the display to be monochrome whatever the terminal can do
  bool mouse = true;  // ask for mouse reports where the terminal has them
  bool quiet = false;  // no bells
};

// Takes over the terminal; throws TerminalStartError when it cannot.
std::unique_ptr<Backend> MakeTerminalBackend(const TerminalOptions& options);

}  // namespace qf
