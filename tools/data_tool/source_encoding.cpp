#include "source_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/text/ascii_case.h"
#include "platform/text/cp437.h"
#include "source_text.h"
#include "tool_error.h"

namespace qf::data_tool {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Line and column (in characters) of a byte offset; columns count UTF-8 lead bytes.
SourcePlace PlaceOfOffset(std::string_view text, std::size_t offset, const std::string& file, bool utf8) {
  const std::string_view before = text.substr(0, offset);
  const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  const auto line = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
  const std::string_view head = before.substr(lineStart);
  const int column = utf8 ? CharacterCount(head) : static_cast<int>(head.size());
  return {file, line, column + 1};
}

void CheckUtf8(std::string_view text, const std::string& file, std::string_view advice) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t at = pos;
    if (!cp437::DecodeUtf8(text, pos)) {
      throw ToolError(PlaceText(PlaceOfOffset(text, at, file, true)) + ": malformed UTF-8; " + std::string(advice));
    }
  }
}

struct IconvCloser {
  void operator()(iconv_t* cd) const {
    iconv_close(*cd);
    delete cd;
  }
};

std::string Converted(std::string_view bytes, const char* from, const char* shown, const std::string& file) {
  iconv_t handle = iconv_open("UTF-8", from);
  if (handle == reinterpret_cast<iconv_t>(-1)) throw ToolError(std::string("cannot convert from ") + shown);
  std::unique_ptr<iconv_t, IconvCloser> cd(new iconv_t(handle));
  std::string out(bytes.size() * 3 + 4, '\0');  // a single byte becomes at most three in UTF-8
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* put = out.data();
  std::size_t outLeft = out.size();
  if (iconv(*cd, &in, &inLeft, &put, &outLeft) == static_cast<std::size_t>(-1)) {
    const std::size_t at = bytes.size() - inLeft;
    const auto code = static_cast<unsigned>(static_cast<unsigned char>(bytes[at]));
    throw ToolError(PlaceText(PlaceOfOffset(bytes, at, file, false)) + ": the byte " + std::to_string(code) +
                    " is no character of " + shown + "; is the file saved in another encoding?");
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<SourceEncoding> EncodingNamed(std::string_view name) {
  const std::string n = LowerCaseAscii(std::string(name));
  if (n == "utf-8" || n == "utf8") return SourceEncoding::Utf8;
  if (n == "cp1252" || n == "windows-1252") return SourceEncoding::Cp1252;
  if (n == "latin1" || n == "latin-1" || n == "iso-8859-1") return SourceEncoding::Latin1;
  return std::nullopt;
}

std::string SourceUtf8(std::string_view bytes, SourceEncoding encoding, const std::string& file,
                       std::string_view advice) {
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    encoding = SourceEncoding::Utf8;
  }
  switch (encoding) {
    case SourceEncoding::Cp1252: return Converted(bytes, "CP1252", "Windows-1252", file);
    case SourceEncoding::Latin1: return Converted(bytes, "ISO-8859-1", "Latin-1", file);
    case SourceEncoding::Utf8: break;
  }
  CheckUtf8(bytes, file, advice);
  return std::string(bytes);
}

}  // namespace qf::data_tool
