// The old program's way of writing a price with a template's decimals, kept as the oracle the
// price text's tests hold the program's prices to.
#pragma once
#include <string>

#include "core/text.h"
#include "platform/text/number_text.h"

namespace qf::test {

// Removes every comma.
inline void StripCommas(std::string& text) {
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma)) {
    text.erase(comma, 1);
  }
}

// Rewrites value (a decimal number as text) with as many decimals as template has after its
// point, rounding half away from zero with a small bias. Both are trimmed of blanks.
inline void FormatDecimals(std::string& templateText, std::string& value) {
  templateText = std::string(TrimBlanks(templateText));
  value = std::string(TrimBlanks(value));
  StripCommas(value);
  const double number = Val(value);
  if (number > 0 && number < 0.00005) value.assign(1, '0');
  const std::size_t templatePoint = templateText.find('.');
  if (templatePoint == std::string::npos) return;
  const std::size_t wanted = templateText.size() - templatePoint - 1;
  std::size_t have = 0;
  const std::size_t point = value.find('.');
  if (point != std::string::npos) {
    have = value.size() - point - 1;
  } else {
    value += '.';
  }
  if (wanted > have) value.append(wanted - have, '0');
  if (have > wanted) {
    double x = Val(value);
    double half = 5.0;
    for (std::size_t i = 0; i < wanted + 1; ++i) half /= 10.0;
    if (x > 0) x = x + 0.00000001 + half;
    if (x < 0) x = x - 0.00000001 - half;
    value = PlainNumberText(x);
    std::size_t cut = value.find('.');
    // Beyond sixteen digits a number may have no point left: it gets the wanted zeros.
    if (cut == std::string::npos) {
      value += '.';
      value.append(wanted, '0');
      cut = value.size() - wanted - 1;
    }
    if (value.size() < cut + 1 + wanted) value.append(cut + 1 + wanted - value.size(), '0');
    value.resize(cut + 1 + wanted);
  }
}

}  // namespace qf::test
