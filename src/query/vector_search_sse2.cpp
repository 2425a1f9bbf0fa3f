// The term search with 16-byte SSE2 vectors, which every x86-64 processor has.
#include "query/vector_search.h"

#if QUILLFEN_VECTOR_PATHS
#include <immintrin.h>

#include "query/vector_search_loop.h"

namespace qf {

namespace {

// Gives the shared loop in SearchWith its 16-byte operations, counting line ends with plain
// arithmetic on the 16-bit mask that Bits returns.
struct Sse2 {
  using Vec = __m128i;
  using Mask = __m128i;
  static constexpr std::size_t kWidth = 16;
  static Vec Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static Vec Splat(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static Mask Equal(Vec bytes, Vec want) { return _mm_cmpeq_epi8(bytes, want); }
  static Mask FoldedEqual(Vec bytes, Vec want, Vec fold) { return _mm_cmpeq_epi8(_mm_or_si128(bytes, fold), want); }
  static Mask And(Mask a, Mask b) { return _mm_and_si128(a, b); }
  static Mask Or(Mask a, Mask b) { return _mm_or_si128(a, b); }
  static std::uint64_t Bits(Mask m) { return static_cast<std::uint32_t>(_mm_movemask_epi8(m)); }
  // SSE2 alone promises no popcnt instruction.
  static std::uint64_t CountBits(std::uint64_t bits) {
    // Sums neighbouring bits into pairs, then fours, then bytes. The masks cover 16 bits, so a
    // wider vector's mask would be miscounted. For 0xFFFF the steps give 0xAAAA, 0x4444 and
    // 0x0808.
    bits -= (bits >> 1) & 0x5555;
    bits = (bits & 0x3333) + ((bits >> 2) & 0x3333);
    bits = (bits + (bits >> 4)) & 0x0f0f;
    // Adds the two byte counts; 0x1f drops the upper one still standing in bits 8 to 11 and leaves
    // room for the maximum: 0x0808 + 0x08 = 0x0810, masked to 16.
    return (bits + (bits >> 8)) & 0x1f;
  }
};

}  // namespace

VectorSearch SearchSse2(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines) {
  return SearchWith<Sse2>(begin, end, n, maxLines);
}

}  // namespace qf
#endif
