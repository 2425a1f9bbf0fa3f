// The scan's rule as plainly as it can be written, for the tests and the fuzz targets that
// compare the scan with it: every line read byte by byte, its key copied and upper-cased.
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "platform/machine/files.h"

namespace qf::test {

// The lines of a list file: LF or CR LF ends, a Ctrl-Z ends the file, long lines cut.
struct PlainReader {
  std::string bytes;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= bytes.size() || bytes[pos] == 26; }
  std::string Line() {
    std::string line;
    while (!AtEnd()) {
      const char c = bytes[pos++];
      if (c == '\n') break;
      if (line.size() < Files::kMaxLineLength + 1) line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > Files::kMaxLineLength) line.resize(Files::kMaxLineLength);
    return line;
  }
};

// Every term up to the first empty one occurs in the upper-cased text before the first "|".
inline bool PlainMatches(const std::array<std::string, 4>& terms, const std::string& line) {
  const auto bar = line.find('|');
  if (bar == std::string::npos) return false;
  std::string key = line.substr(0, bar);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  for (int t = 1; t <= 3; ++t) {
    if (terms[t].empty() || terms[t] == "\r") return true;
    if (key.find(terms[t]) == std::string::npos) return false;
  }
  return true;
}

}  // namespace qf::test
