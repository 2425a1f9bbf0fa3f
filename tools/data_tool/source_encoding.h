// The encodings a source file may be saved in, and their text as UTF-8.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "faults.h"

namespace qf::data_tool {

enum class SourceEncoding { Utf8, Cp1252, Latin1 };

// "utf-8", "cp1252", "latin1" (any case, and the usual other spellings) to an encoding.
std::optional<SourceEncoding> EncodingNamed(std::string_view name);

// The UTF-8 form of a damaged character: what each byte the encoding lacks becomes.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct SourceUtf8Text {
  std::string text;
  bool damaged = false;  // some bytes became kReplacement, each an error in faults
};

// A source file's bytes as UTF-8 without a byte order mark. A file that starts with a UTF-8 byte
// order mark is UTF-8 whatever the encoding says. Each byte the encoding lacks, and each
// malformed UTF-8 sequence, is an error naming its line and column (for malformed UTF-8 the
// advice follows), and reads as kReplacement.
SourceUtf8Text SourceUtf8(std::string_view bytes, SourceEncoding encoding, const std::string& file,
                          std::string_view advice, Faults& faults);

}  // namespace qf::data_tool
