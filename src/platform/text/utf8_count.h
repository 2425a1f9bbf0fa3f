// How many characters a UTF-8 text holds: every byte that does not continue a sequence.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace qf {

inline std::size_t Utf8CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace qf
