// How many processors this process may keep busy at once.
#pragma once

namespace qf {

// The lesser of the processors it may run on and its control group's processor quota (cpu.max);
// at least 1.
int UsableProcessors();

}  // namespace qf
