// The program's four tones: a frequency in Hz and a length in clock ticks.
#pragma once
#include "core/program_state.h"

namespace qf {

struct ToneSound {
  double hz;
  double ticks;
};

inline constexpr ToneSound kShortTone{2000, 0.2};
inline constexpr ToneSound kLongTone{2000, 0.3};
// The search's two: Enter in its last field, and the high second tone when nothing matched.
inline constexpr ToneSound kLastFieldTone{2000, 0.1};
inline constexpr ToneSound kNoMatchTone{4000, 0.3};

inline void Sound(Program& p, ToneSound tone) { p.m.Tone(tone.hz, tone.ticks); }

}  // namespace qf
