// The headless back end: keys from a key script, virtual time, JSON Lines snapshots.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/machine/backend.h"
#include "platform/headless/snapshot.h"

namespace qf {

// A key script that cannot be run; line and column are 1-based.
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int lineIn, int columnIn, const std::string& message)
      : std::runtime_error(message), line(lineIn), column(columnIn) {}
  int line;
  int column;
};

struct HeadlessOptions {
  std::string scriptText;              // UTF-8
  std::ostream* snapshots = nullptr;   // where <DUMP> and the last snapshot go; none without it
  bool colour = true;                  // the colour probe's answer
  // Also given every snapshot (<DUMP> and the last), for callers in the same process.
  std::function<void(const Snapshot&)> onSnapshot;
};

// Throws KeyScriptError for a bad script, before anything runs.
std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions& options);

}  // namespace qf
