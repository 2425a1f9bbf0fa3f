// The printer's condensed print, which reports are printed in: 17 characters an inch, 134 of
// them on a line.
#pragma once

namespace qf {

inline constexpr int kCondensedColumns = 134;
inline constexpr double kCondensedCharsPerInch = 17;

}  // namespace qf
