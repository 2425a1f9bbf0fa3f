/*
 * Rebuilds one screen row as a string and walks it from the left up to the asked column, carrying
 * the key of the label it is in. A label start sets that key, two blanks clear it, and the key
 * carried at the column is the answer if it is an accepted one.
 */
#include "platform/machine/function_key_labels.h"

#include <string>

namespace qf {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The key a label starting at index names ("F1=" ... "F10="), or 0.
int LabelKey(const std::string& line, std::size_t index) {
  if (line[index] != 'F' || (index > 0 && line[index - 1] != ' ')) return 0;
  std::size_t end = index + 1;
  int n = 0;
  while (end < line.size() && IsDigit(line[end]) && end - index <= 2) n = n * 10 + (line[end++] - '0');
  // At most two digits are read, so "F100=" stops at its third digit and is no label; neither is
  // "F=".
  if (end == index + 1 || end >= line.size() || line[end] != '=') return 0;
  return n;
}

bool KeyWithALabel(int n) { return (n >= 1 && n <= 5) || n == 10; }

}  // namespace

int FunctionKeyLabelAt(const Console& console, int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
  std::string line;
  for (int c = 1; c <= kScreenCols; ++c) line += static_cast<char>(console.At(row, c).ch);
  const auto target = static_cast<std::size_t>(col - 1);
  int key = 0;  // the label whose span is being walked
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (const int n = LabelKey(line, i)) {
      key = n;
    } else if (line[i] == ' ' && (i + 1 >= line.size() || line[i + 1] == ' ')) {
      key = 0;
    }
    if (i == target) return KeyWithALabel(key) ? key : 0;
  }
  return 0;
}

}  // namespace qf
