/*
 * Turns a source file's bytes into UTF-8 and carries on past bad input, so that one run can report
 * many faults. SourceUtf8 drops a byte order mark and chooses the path: CheckedUtf8 scans text
 * that should be UTF-8 already, while Converted runs iconv over the single-byte encodings. Both
 * write kReplacement where the input is bad, set damaged, and ask a PlaceCounter over the input
 * bytes for the line and column to report.
 */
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

// Line and column of byte offsets met in order, counted on from the last one, so that a file
// with a fault on every line takes one pass. Lines end as in the tables (LF, CR LF, CR alone);
// columns count characters, which in UTF-8 are their lead bytes.
class PlaceCounter {
 public:
  PlaceCounter(std::string_view text, const std::string& file, bool utf8) : text_(text), file_(file), utf8_(utf8) {}
  SourcePlace At(std::size_t offset) {
    for (; pos_ < offset; ++pos_) {
      const char c = text_[pos_];
      if (EndsLine(text_, pos_)) {
        ++line_;
        column_ = 1;
      } else if (c != '\r' && (!utf8_ || (static_cast<unsigned char>(c) & 0xC0) != 0x80)) {
        ++column_;
      }
    }
    return {file_, line_, column_};
  }

 private:
  // The text and the file name are both borrowed, so they must outlive the counter.
  std::string_view text_;
  const std::string& file_;
  bool utf8_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

SourceUtf8Text CheckedUtf8(std::string_view text, const std::string& file, std::string_view advice, Faults& faults) {
  SourceUtf8Text result;
  PlaceCounter places(text, file, true);
  // Input before this offset is dealt with already; good stretches are appended whole, when a
  // fault or the end is reached.
  std::size_t copied = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t at = pos;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    // The loop relies on pos moving on even when decoding fails; the bytes from at up to the new
    // pos then become one replacement.
    if (cp437::DecodeUtf8(text, pos)) continue;
    faults.Error(file, PlaceText(places.At(at)) + ": malformed UTF-8; " + std::string(advice));
    result.text.append(text.substr(copied, at - copied));
    result.text += kReplacement;
    copied = pos;
    result.damaged = true;
  }
  result.text.append(text.substr(copied));
  return result;
}

// The unique_ptr holds a heap copy of the handle, so both the conversion and the copy have to be
// released, also when a ToolError leaves Converted.
struct IconvCloser {
  void operator()(iconv_t* cd) const {
    iconv_close(*cd);
    delete cd;
  }
};

SourceUtf8Text Converted(std::string_view bytes, const char* from, const char* shown, const std::string& file,
                         Faults& faults) {
  iconv_t handle = iconv_open("UTF-8", from);
  if (handle == reinterpret_cast<iconv_t>(-1)) throw ToolError(std::string("cannot convert from ") + shown);
  std::unique_ptr<iconv_t, IconvCloser> cd(new iconv_t(handle));
  SourceUtf8Text result;
  result.text.assign(bytes.size() * 3 + 4, '\0');  // a single byte becomes at most three in UTF-8
  PlaceCounter places(bytes, file, false);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* put = result.text.data();
  std::size_t outLeft = result.text.size();
  // iconv stops at input it cannot convert, with all four pointers and counts standing just after
  // the converted part. The body patches over one byte and the loop resumes from there. With 10
  // bytes and inLeft at 6, the bad byte is at offset 4.
  while (iconv(*cd, &in, &inLeft, &put, &outLeft) == static_cast<std::size_t>(-1)) {
    if (errno != EILSEQ && errno != EINVAL) throw ToolError(file + ": cannot convert from " + shown);
    const std::size_t at = bytes.size() - inLeft;
    const auto code = static_cast<unsigned>(static_cast<unsigned char>(bytes[at]));
    faults.Error(file, PlaceText(places.At(at)) + ": the byte " + std::to_string(code) + " is no character of " +
                           shown + "; is the file saved in another encoding?");
    // Three bytes out for one byte in, so replacements stay within the size reserved above.
    put = std::copy(kReplacement.begin(), kReplacement.end(), put);
    outLeft -= kReplacement.size();
    ++in;
    --inLeft;
    result.damaged = true;
  }
  result.text.resize(result.text.size() - outLeft);
  return result;
}

}  // namespace

std::optional<SourceEncoding> EncodingNamed(std::string_view name) {
  const std::string n = LowerCaseAscii(std::string(name));
  if (n == "utf-8" || n == "utf8") return SourceEncoding::Utf8;
  if (n == "cp1252" || n == "windows-1252") return SourceEncoding::Cp1252;
  if (n == "latin1" || n == "latin-1" || n == "iso-8859-1") return SourceEncoding::Latin1;
  return std::nullopt;
}

SourceUtf8Text SourceUtf8(std::string_view bytes, SourceEncoding encoding, const std::string& file,
                          std::string_view advice, Faults& faults) {
  if (bytes.starts_with(kByteOrderMark)) {
    // Removed before any place is counted, so the first character after the mark is column 1.
    bytes.remove_prefix(kByteOrderMark.size());
    encoding = SourceEncoding::Utf8;
  }
  switch (encoding) {
    case SourceEncoding::Cp1252: return Converted(bytes, "CP1252", "Windows-1252", file, faults);
    case SourceEncoding::Latin1: return Converted(bytes, "ISO-8859-1", "Latin-1", file, faults);
    case SourceEncoding::Utf8: break;
  }
  return CheckedUtf8(bytes, file, advice, faults);
}

}  // namespace qf::data_tool
