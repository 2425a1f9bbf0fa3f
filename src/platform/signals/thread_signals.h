// Signals are taken on the main thread alone: its handlers touch what only that thread changes.
#pragma once

namespace qf {

// Called first on every other thread the program starts.
void KeepSignalsFromThisThread();

}  // namespace qf
