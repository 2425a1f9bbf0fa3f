// The portable decimal forms against the standard library's: any text read as a number, and the
// double it gives (or the input's first eight bytes taken as one) written back.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text/decimal_text.h"

namespace {

void Same(bool same) {
  if (!same) std::abort();
}

void CompareTexts(double value) {
  if (!std::isfinite(value)) return;
  const std::string shortest = qf::DecimalText(value);
  Same(qf::portable::DecimalText(value) == shortest);
  Same(qf::portable::DecimalText(value, 2) == qf::DecimalText(value, 2));
  double back = 0;
  const qf::DecimalRead read = qf::ReadDecimal(shortest.data(), shortest.data() + shortest.size(), back);
  Same(read.error == std::errc{} && std::bit_cast<std::uint64_t>(back) == std::bit_cast<std::uint64_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double mine = 1.5;
  double theirs = 1.5;
  const qf::DecimalRead a = qf::portable::ReadDecimal(text.data(), text.data() + text.size(), mine);
  const qf::DecimalRead b = qf::ReadDecimal(text.data(), text.data() + text.size(), theirs);
  Same(a.error == b.error && a.end == b.end);
  Same(std::bit_cast<std::uint64_t>(mine) == std::bit_cast<std::uint64_t>(theirs));
  CompareTexts(mine);
  if (size >= sizeof(double)) {
    double bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    CompareTexts(bits);
  }
  return 0;
}
