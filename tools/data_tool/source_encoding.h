// The encodings a source file may be saved in, and their text as UTF-8.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qf::data_tool {

enum class SourceEncoding { Utf8, Cp1252, Latin1 };

// "utf-8", "cp1252", "latin1" (any case, and the usual other spellings) to an encoding.
std::optional<SourceEncoding> EncodingNamed(std::string_view name);

// A source file's bytes as UTF-8 without a byte order mark. A file that starts with a UTF-8 byte
// order mark is UTF-8 whatever the encoding says. Bytes the encoding lacks, or malformed UTF-8,
// are a ToolError naming the file, line and column; for malformed UTF-8 the advice follows.
std::string SourceUtf8(std::string_view bytes, SourceEncoding encoding, const std::string& file,
                       std::string_view advice);

}  // namespace qf::data_tool
