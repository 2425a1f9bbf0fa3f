// The web build's decimal text (the portable form, on Emscripten's C library) against the
// native build's standard library, over the same values; run under node.
#include <cstdio>

#include "platform/text/decimal_values.h"

int main() {
  const std::uint64_t digest = qf::DecimalDigest(qf::DecimalTestValues());
  if (digest == qf::kNativeDecimalDigest) {
    std::puts("decimal text as the native build's");
    return 0;
  }
  std::printf("decimal text differs from the native build's: digest %llu, native %llu\n",
              static_cast<unsigned long long>(digest), static_cast<unsigned long long>(qf::kNativeDecimalDigest));
  return 1;
}
