// The term search with 16-byte SSE2 vectors, which every x86-64 processor has.
#include "query/vector_search.h"

#if QUILLFEN_VECTOR_PATHS
#include <immintrin.h>

#include "query/vector_search_loop.h"

namespace qf {

namespace {

struct Sse2 {
  using Vec = __m128i;
  static constexpr std::size_t kWidth = 16;
  static Vec Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static Vec Splat(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static Vec Zero() { return _mm_setzero_si128(); }
  static std::uint64_t Equal(Vec bytes, Vec want, Vec fold) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, fold), want)));
  }
  // An LF compares as -1: subtracting it adds one.
  static Vec AddLineEnds(Vec counters, Vec bytes, Vec lineEnd) { return _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, lineEnd)); }
  static std::uint64_t SumCounters(Vec counters) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) + static_cast<std::uint64_t>(_mm_extract_epi16(sums, 4));
  }
};

}  // namespace

VectorSearch SearchSse2(const char* begin, const char* end, const VectorNeedle& n) { return SearchWith<Sse2>(begin, end, n); }
std::uint64_t CountSse2(const char* begin, const char* end) { return CountWith<Sse2>(begin, end); }

}  // namespace qf
#endif
