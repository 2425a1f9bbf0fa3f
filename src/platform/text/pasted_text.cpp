/*
 * Filters pasted characters one at a time into code page 437 text. Add counts line ends and tabs
 * as waiting blanks, and Append writes them only when a takeable character follows.
 */
#include "platform/text/pasted_text.h"

#include "platform/text/cp437.h"

namespace qf {

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kDelete = 127;

bool IsControl(char32_t ch) { return ch < 32 || ch == kDelete; }

}  // namespace

std::optional<char> TakeableCharacter(char32_t ch) {
  if (ch == kNoBreakSpace) return ' ';
  const auto code = cp437::FromUnicode(ch);
  if (!code || IsControl(*code) || *code == 0xFF) return std::nullopt;
  return static_cast<char>(*code);
}

void PasteBuilder::Append(char ch) {
  // Waiting blanks count against the limit. When they and ch do not fit they stay waiting, so no
  // later character fits either.
  if (pasted_.text.size() + blanks_ + 1 > PastedText::kMostPasted) {
    pasted_.cut = true;
    return;
  }
  pasted_.text.append(blanks_, ' ');
  blanks_ = 0;
  pasted_.text += ch;
}

void PasteBuilder::Add(char32_t ch) {
  const bool lineFeedOfReturn = afterReturn_ && ch == '\n';
  afterReturn_ = ch == '\r';
  if (ch == '\r' || ch == '\t' || (ch == '\n' && !lineFeedOfReturn)) {
    ++blanks_;
  } else if (IsControl(ch) || lineFeedOfReturn) {
    // Text, not keys: dropped.
  } else if (const auto taken = TakeableCharacter(ch)) {
    Append(*taken);
  } else if (ch >= kNoBreakSpace) {
    pasted_.cut = true;
  }
}

}  // namespace qf
