// The term search with 64-byte AVX-512BW vectors. Compiled for AVX-512BW and called only when
// the processor has it.
#include "query/vector_search.h"

#if QUILLFEN_VECTOR_PATHS
#include <immintrin.h>

#include "query/vector_search_loop.h"

namespace qf {

namespace {

struct Avx512 {
  using Vec = __m512i;
  static constexpr std::size_t kWidth = 64;
  static Vec Load(const char* at) { return _mm512_loadu_si512(at); }
  static Vec Splat(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }
  static Vec Zero() { return _mm512_setzero_si512(); }
  static std::uint64_t Equal(Vec bytes, Vec want, Vec fold) { return _mm512_cmpeq_epi8_mask(_mm512_or_si512(bytes, fold), want); }
  // An LF becomes -1: subtracting it adds one.
  static Vec AddLineEnds(Vec counters, Vec bytes, Vec lineEnd) {
    return _mm512_sub_epi8(counters, _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(bytes, lineEnd)));
  }
  // Through memory: GCC 12's own lane reduction trips its uninitialized-value warning.
  static std::uint64_t SumCounters(Vec counters) {
    alignas(64) std::uint64_t sums[8];
    _mm512_store_si512(sums, _mm512_sad_epu8(counters, _mm512_setzero_si512()));
    std::uint64_t sum = 0;
    for (const std::uint64_t lane : sums) sum += lane;
    return sum;
  }
};

}  // namespace

VectorSearch SearchAvx512(const char* begin, const char* end, const VectorNeedle& n) { return SearchWith<Avx512>(begin, end, n); }
std::uint64_t CountAvx512(const char* begin, const char* end) { return CountWith<Avx512>(begin, end); }

}  // namespace qf
#endif
