// The paper a printed page is laid out for: Letter or A4, as the user's locale or the system's
// paper setting says.
#pragma once

namespace qf {

struct PaperSize {
  double width;   // points, portrait
  double height;  // points, portrait
};

inline constexpr PaperSize kLetterPaper{612.0, 792.0};
inline constexpr PaperSize kA4Paper{595.276, 841.89};

// The paper of the locale's LC_PAPER category when the environment names a locale other than
// C or POSIX, else libpaper's (PAPERSIZE, /etc/papersize), as Letter or A4: a paper shorter than
// A4 is taken for Letter.
PaperSize LocalPaper();

}  // namespace qf
