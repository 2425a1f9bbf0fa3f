// The term search with 64-byte AVX-512BW vectors. Compiled for AVX-512BW and called only when
// the processor has it.
#include "query/vector_search.h"

#if QUILLFEN_VECTOR_PATHS
#include <immintrin.h>

#include "query/vector_search_loop.h"

namespace qf {

namespace {

// Gives the shared loop in SearchWith its 64-byte operations; comparisons here yield a 64-bit
// integer mask directly, so And, Or and Bits need no vector work.
struct Avx512 {
  using Vec = __m512i;
  using Mask = __mmask64;
  static constexpr std::size_t kWidth = 64;
  // An unaligned load is required, because the loop also loads from block + firstAt and block +
  // secondAt, which can be any address.
  static Vec Load(const char* at) { return _mm512_loadu_si512(at); }
  static Vec Splat(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }
  static Mask Equal(Vec bytes, Vec want) { return _mm512_cmpeq_epi8_mask(bytes, want); }
  static Mask FoldedEqual(Vec bytes, Vec want, Vec fold) { return _mm512_cmpeq_epi8_mask(_mm512_or_si512(bytes, fold), want); }
  static Mask And(Mask a, Mask b) { return a & b; }
  static Mask Or(Mask a, Mask b) { return a | b; }
  static std::uint64_t Bits(Mask m) { return m; }
  static std::uint64_t CountBits(std::uint64_t bits) { return static_cast<std::uint64_t>(_mm_popcnt_u64(bits)); }
};

}  // namespace

// Input shorter than the larger needle offset plus 64 bytes comes back unsearched with stoppedAt
// at begin: offsets 0 and 3 need at least 67 bytes.
VectorSearch SearchAvx512(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines) {
  return SearchWith<Avx512>(begin, end, n, maxLines);
}

}  // namespace qf
#endif
