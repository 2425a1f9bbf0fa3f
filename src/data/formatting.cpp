/*
 * Sets an entry's number, description and price in fixed columns, the price through a number field
 * that never grows wider than its pattern.
 */
#include "data/formatting.h"

#include "core/text.h"
#include "platform/text/number_text.h"

namespace qf {

namespace {

constexpr std::size_t kListNumberWidth = 5;  // up to the description's column 8
constexpr int kListPriceStart = 56;  // in the entry, counted from 1
constexpr int kListPriceChars = 10;
constexpr std::string_view kListPriceField = "######.##";

}  // namespace

std::string ScreenNumberField(std::string_view pattern, double value) {
  std::string field = FormatNumberField(pattern, value);
  if (field.size() <= pattern.size()) return field;
  // In nine columns "%1234567.89" is cut to "%1234567."; the bare point then goes and a blank in
  // front restores the width. With the point beyond column 10 the whole part cannot fit, and the
  // field is all "%".
  const std::size_t point = field.find('.');
  if (point != std::string::npos && point <= pattern.size()) {
    field.resize(pattern.size());
    if (field.back() == '.') {
      field.pop_back();
      field.insert(0, 1, ' ');
    }
    return field;
  }
  return std::string(pattern.size(), '%');
}

std::string ListLineText(std::string_view entry, std::int64_t number) {
  std::string line = ConsoleNumberText(static_cast<double>(number));
  if (line.size() < kListNumberWidth) line.resize(kListNumberWidth, ' ');
  std::string description(entry.substr(0, kDescriptionWidth));
  description.resize(kDescriptionWidth, ' ');
  line += description;
  line += "      ";
  // With trailing blanks gone, the size shows whether anything stands at column 56; if not, the
  // price text is empty and substr is not asked to start past the end.
  const std::string_view trimmed = TrimTrailingBlanks(entry);
  const std::string_view priceText =
      trimmed.size() >= kListPriceStart ? trimmed.substr(kListPriceStart - 1, kListPriceChars) : std::string_view{};
  line += ScreenNumberField(kListPriceField, Val(priceText));
  return line;
}

}  // namespace qf
