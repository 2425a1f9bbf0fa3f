/*
 * Runs the program inside one try block, turns the exception that ends it into an exit status and,
 * for errors, a text, and then shuts the machine down.
 */
#include "shell/run_program.h"

#include <exception>

#include "core/jumps.h"
#include "platform/signals/ending_signal.h"
#include "shell/start_program.h"

namespace qf {

RunOutcome RunProgram(Program& p) {
  RunOutcome outcome;
  try {
    StartProgram(p);
  } catch (const ExitToSystem&) {
    outcome.status = 0;
  } catch (const RunEnded& ended) {
    outcome.status = ended.status;
  } catch (const ProgramError& error) {
    outcome.status = 1;
    outcome.error = error;
    outcome.failure = error.what();
  } catch (const std::exception& error) {
    outcome.status = 1;
    outcome.failure = std::string("internal error: ") + error.what();
  }
  if (const int signal = PendingEndingSignal()) {
    // A fresh outcome also drops any error recorded above, so only the signal is reported: signal
    // 15 gives status 143.
    outcome = RunOutcome{};
    outcome.status = 128 + signal;
  }
  p.m.files.CloseAll();
  p.m.printer.Close();
  p.m.backend.Shutdown(p.m);
  return outcome;
}

}  // namespace qf
