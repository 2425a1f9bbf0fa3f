// Placeholder until the headless back end lands.
#include "platform/headless/headless_backend.h"

namespace qf {
std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions&) { throw KeyScriptError(1, 1, "not yet"); }
}  // namespace qf
