// The term search with WebAssembly's 128-bit vectors, for the web build (compiled with
// -msimd128, which every browser of recent years runs).
#include "query/vector_search.h"

#if QUILLFEN_WASM_VECTOR_PATH
#include <wasm_simd128.h>

#include "query/vector_search_loop.h"

namespace qf {

namespace {

struct Simd128 {
  using Vec = v128_t;
  using Mask = v128_t;
  static constexpr std::size_t kWidth = 16;
  static Vec Load(const char* at) { return wasm_v128_load(at); }
  static Vec Splat(unsigned char c) { return wasm_i8x16_splat(static_cast<signed char>(c)); }
  static Mask Equal(Vec bytes, Vec want) { return wasm_i8x16_eq(bytes, want); }
  static Mask FoldedEqual(Vec bytes, Vec want, Vec fold) { return wasm_i8x16_eq(wasm_v128_or(bytes, fold), want); }
  static Mask And(Mask a, Mask b) { return wasm_v128_and(a, b); }
  static Mask Or(Mask a, Mask b) { return wasm_v128_or(a, b); }
  static std::uint64_t Bits(Mask m) { return wasm_i8x16_bitmask(m); }
  static std::uint64_t CountBits(std::uint64_t bits) { return static_cast<std::uint64_t>(__builtin_popcountll(bits)); }
};

}  // namespace

VectorSearch SearchSimd128(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines) {
  return SearchWith<Simd128>(begin, end, n, maxLines);
}

}  // namespace qf
#endif
