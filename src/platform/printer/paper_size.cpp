/*
 * Reduces the paper named by the environment or the system to Letter or A4 by its height alone.
 * The locale is asked first; without a height above 0 from it, libpaper is asked. Letter remains
 * when neither gives an answer.
 */
#include "platform/printer/paper_size.h"

#include <langinfo.h>
#include <locale.h>
#include <paper.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace qf {

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
// Halfway is (792 + 841.89) / 2 = 816.945 points: 279 mm is about 790.9 and gives Letter, 297 mm
// about 841.9 and gives A4.
constexpr double kLetterOrA4Points = (kLetterPaper.height + kA4Paper.height) / 2;

PaperSize LetterOrA4(double heightPoints) { return heightPoints < kLetterOrA4Points ? kLetterPaper : kA4Paper; }

// The locale the environment gives LC_PAPER, as setlocale would choose it.
std::string_view PaperLocaleName() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, so the next variable is tried.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool IsPlainLocale(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The locale's paper height in millimetres, or 0 when the environment names none to use.
int LocalePaperHeight() {
  if (IsPlainLocale(PaperLocaleName())) return 0;
  locale_t locale = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return 0;
  // glibc returns this item's number in the pointer itself, not the address of a text, so it must
  // not be dereferenced.
  const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  ::freelocale(locale);
  return height;
}

}  // namespace

PaperSize LocalPaper() {
  if (const int millimetres = LocalePaperHeight(); millimetres > 0) return LetterOrA4(millimetres * kPointsPerMillimetre);
  ::paperinit();
  PaperSize paper = kLetterPaper;
  if (char* name = ::systempapername(); name != nullptr) {
    if (const struct paper* info = ::paperinfo(name); info != nullptr) paper = LetterOrA4(::paperpsheight(info));
    std::free(name);
  }
  ::paperdone();
  return paper;
}

}  // namespace qf
