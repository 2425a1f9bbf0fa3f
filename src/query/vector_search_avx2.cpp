// The term search with 32-byte AVX2 vectors. Compiled for AVX2 and called only when the
// processor has it.
#include "query/vector_search.h"

#if QUILLFEN_VECTOR_PATHS
#include <immintrin.h>

#include "query/vector_search_loop.h"

namespace qf {

namespace {

struct Avx2 {
  using Vec = __m256i;
  static constexpr std::size_t kWidth = 32;
  static Vec Load(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static Vec Splat(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
  static Vec Zero() { return _mm256_setzero_si256(); }
  static std::uint64_t Equal(Vec bytes, Vec want, Vec fold) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(bytes, fold), want)));
  }
  // An LF compares as -1: subtracting it adds one.
  static Vec AddLineEnds(Vec counters, Vec bytes, Vec lineEnd) { return _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(bytes, lineEnd)); }
  static std::uint64_t SumCounters(Vec counters) {
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
    return static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) + static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) + static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
  }
};

}  // namespace

VectorSearch SearchAvx2(const char* begin, const char* end, const VectorNeedle& n) { return SearchWith<Avx2>(begin, end, n); }
std::uint64_t CountAvx2(const char* begin, const char* end) { return CountWith<Avx2>(begin, end); }

}  // namespace qf
#endif
