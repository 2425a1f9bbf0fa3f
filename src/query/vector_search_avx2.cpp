// The term search with 32-byte AVX2 vectors. Compiled for AVX2 and called only when the
// processor has it.
#include "query/vector_search.h"

#if QUILLFEN_VECTOR_PATHS
#include <immintrin.h>

#include "query/vector_search_loop.h"

namespace qf {

namespace {

// Gives the shared loop in SearchWith its 32-byte operations; a comparison stays a vector of 0xFF
// and 0x00 bytes until Bits packs it into one bit per byte.
struct Avx2 {
  using Vec = __m256i;
  using Mask = __m256i;
  static constexpr std::size_t kWidth = 32;
  static Vec Load(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static Vec Splat(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
  static Mask Equal(Vec bytes, Vec want) { return _mm256_cmpeq_epi8(bytes, want); }
  // The fold is ORed into the text alone, so want must already carry it: 'K' (0x4B) | 0x20 gives
  // 0x6B, equal to a stored 'k'.
  static Mask FoldedEqual(Vec bytes, Vec want, Vec fold) { return _mm256_cmpeq_epi8(_mm256_or_si256(bytes, fold), want); }
  static Mask And(Mask a, Mask b) { return _mm256_and_si256(a, b); }
  static Mask Or(Mask a, Mask b) { return _mm256_or_si256(a, b); }
  // The intrinsic returns a signed int, negative when byte 31 matches; without the uint32_t step,
  // sign extension would set bits 32 to 63 and mark positions beyond the block.
  static std::uint64_t Bits(Mask m) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(m)); }
  static std::uint64_t CountBits(std::uint64_t bits) { return static_cast<std::uint64_t>(_mm_popcnt_u64(bits)); }
};

}  // namespace

VectorSearch SearchAvx2(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines) {
  return SearchWith<Avx2>(begin, end, n, maxLines);
}

}  // namespace qf
#endif
