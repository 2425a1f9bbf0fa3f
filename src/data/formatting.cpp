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

void StripCommas(std::string& text) {
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma)) {
    text.erase(comma, 1);
  }
}

void FormatDecimals(std::string& templateText, std::string& value) {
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

std::string ScreenNumberField(std::string_view pattern, double value) {
  std::string field = FormatNumberField(pattern, value);
  if (field.size() <= pattern.size()) return field;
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
  const std::string_view trimmed = TrimTrailingBlanks(entry);
  const std::string_view priceText =
      trimmed.size() >= kListPriceStart ? trimmed.substr(kListPriceStart - 1, kListPriceChars) : std::string_view{};
  line += ScreenNumberField(kListPriceField, Val(priceText));
  return line;
}

}  // namespace qf
