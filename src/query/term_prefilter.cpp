#include "query/term_prefilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/text.h"

// The portable build (QUILLFEN_PORTABLE) leaves the vector paths out on every processor.
#if defined(__x86_64__) && !defined(QUILLFEN_PORTABLE)
#include <immintrin.h>
#define QF_VECTOR_PATHS 1
#endif

namespace qf {

namespace {

// The search is tried on this much of the first lines to find the rarest term.
constexpr std::size_t kSampleBytes = 64 * 1024;
// Line ends are counted a stretch at a time when only so many lines may pass.
constexpr std::size_t kCountStretch = 4096;

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// How common a byte is in descriptions of computers, folded to upper case: higher is more
// common. The vector search looks for a term's two rarest bytes.
int Commonness(unsigned char c) {
  if (c == ' ') return 250;
  if (c >= '0' && c <= '9') return 200;
  static constexpr std::string_view kLettersByUse = "ETAOINSRHLDCUMBGPFYWKVXJQZ";
  if (IsLetter(c)) {
    const auto at = kLettersByUse.find(static_cast<char>(c & ~0x20));
    return 190 - 6 * static_cast<int>(at);
  }
  if (c < 32 || c >= 128) return 5;
  return 40;
}

TermPrefilter::Needle MakeNeedle(std::string_view term) {
  TermPrefilter::Needle needle;
  needle.term = std::string(term);
  std::size_t rarest = 0;
  for (std::size_t i = 1; i < term.size(); ++i) {
    if (Commonness(static_cast<unsigned char>(term[i])) < Commonness(static_cast<unsigned char>(term[rarest]))) rarest = i;
  }
  std::size_t next = rarest;
  for (std::size_t i = 0; i < term.size(); ++i) {
    if (i == rarest) continue;
    if (next == rarest || Commonness(static_cast<unsigned char>(term[i])) < Commonness(static_cast<unsigned char>(term[next]))) next = i;
  }
  auto set = [&](std::size_t at, std::size_t& offset, unsigned char& byte, unsigned char& mask) {
    const auto c = static_cast<unsigned char>(term[at]);
    offset = at;
    mask = IsLetter(c) ? 0x20 : 0;
    byte = static_cast<unsigned char>(c | mask);
  };
  set(rarest, needle.firstAt, needle.first, needle.firstMask);
  set(next, needle.secondAt, needle.second, needle.secondMask);
  return needle;
}

bool AtTerm(const char* at, const std::string& term) {
  for (std::size_t j = 0; j < term.size(); ++j) {
    if (UpperCaseAscii(at[j]) != term[j]) return false;
  }
  return true;
}

const char* FindPortable(const char* begin, const char* end, const TermPrefilter::Needle& n) {
  const std::size_t length = n.term.size();
  if (static_cast<std::size_t>(end - begin) < length) return end;
  const char* last = end - length;
  for (const char* at = begin; at <= last; ++at) {
    if ((static_cast<unsigned char>(at[n.firstAt]) | n.firstMask) == n.first &&
        (static_cast<unsigned char>(at[n.secondAt]) | n.secondMask) == n.second && AtTerm(at, n.term)) {
      return at;
    }
  }
  return end;
}

std::uint64_t CountPortable(const char* begin, const char* end) {
  std::uint64_t count = 0;
  for (const char* at = begin; at < end; ++at) count += *at == '\n';
  return count;
}

// How far a vector search got: the term it found (or null), the point up to which it looked at
// every position, and the LF bytes before that point.
struct VectorSearch {
  const char* found = nullptr;
  const char* stoppedAt = nullptr;
  std::uint64_t lineEnds = 0;
};

#if QF_VECTOR_PATHS

// Checks the positions a vector comparison marked; the start of the term, or null.
const char* CheckMarked(const char* block, std::uint32_t marked, const char* last, const TermPrefilter::Needle& n) {
  while (marked != 0) {
    const char* at = block + __builtin_ctz(marked);
    if (at <= last && AtTerm(at, n.term)) return at;
    marked &= marked - 1;
  }
  return nullptr;
}

// Line ends are counted in the same pass that looks for the term: each LF subtracts -1 from its
// byte's counter, and the counters are summed before they can overflow.
inline std::uint64_t SumCounters(__m128i counters) {
  const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) + static_cast<std::uint64_t>(_mm_extract_epi16(sums, 4));
}

VectorSearch SearchSse2(const char* begin, const char* end, const TermPrefilter::Needle& n) {
  const auto size = static_cast<std::size_t>(end - begin);
  const char* last = end - std::min(size, n.term.size());
  const std::size_t reach = std::max(n.firstAt, n.secondAt) + 16;
  const __m128i first = _mm_set1_epi8(static_cast<char>(n.first));
  const __m128i firstMask = _mm_set1_epi8(static_cast<char>(n.firstMask));
  const __m128i second = _mm_set1_epi8(static_cast<char>(n.second));
  const __m128i secondMask = _mm_set1_epi8(static_cast<char>(n.secondMask));
  const __m128i lineEnd = _mm_set1_epi8('\n');
  VectorSearch result;
  __m128i counters = _mm_setzero_si128();
  int rounds = 0;
  std::size_t i = 0;
  if (size >= n.term.size()) {
    for (; i + reach <= size; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i + n.firstAt));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i + n.secondAt));
      const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstMask), first),
                                         _mm_cmpeq_epi8(_mm_or_si128(b, secondMask), second));
      const auto marked = static_cast<std::uint32_t>(_mm_movemask_epi8(both));
      if (marked != 0) {
        if ((result.found = CheckMarked(begin + i, marked, last, n)) != nullptr) break;
      }
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, lineEnd));
      if (++rounds == 255) {
        result.lineEnds += SumCounters(counters);
        counters = _mm_setzero_si128();
        rounds = 0;
      }
    }
  }
  result.lineEnds += SumCounters(counters);
  result.stoppedAt = begin + i;
  return result;
}

__attribute__((target("avx2"), always_inline)) inline std::uint64_t SumCounters(__m256i counters) {
  const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
  return static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) + static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
         static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) + static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
}

__attribute__((target("avx2"))) VectorSearch SearchAvx2(const char* begin, const char* end, const TermPrefilter::Needle& n) {
  const auto size = static_cast<std::size_t>(end - begin);
  const char* last = end - std::min(size, n.term.size());
  const std::size_t reach = std::max(n.firstAt, n.secondAt) + 32;
  const __m256i first = _mm256_set1_epi8(static_cast<char>(n.first));
  const __m256i firstMask = _mm256_set1_epi8(static_cast<char>(n.firstMask));
  const __m256i second = _mm256_set1_epi8(static_cast<char>(n.second));
  const __m256i secondMask = _mm256_set1_epi8(static_cast<char>(n.secondMask));
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  VectorSearch result;
  __m256i counters = _mm256_setzero_si256();
  int rounds = 0;
  std::size_t i = 0;
  if (size >= n.term.size()) {
    for (; i + reach <= size; i += 32) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(begin + i + n.firstAt));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(begin + i + n.secondAt));
      const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, firstMask), first),
                                            _mm256_cmpeq_epi8(_mm256_or_si256(b, secondMask), second));
      const auto marked = static_cast<std::uint32_t>(_mm256_movemask_epi8(both));
      if (marked != 0) {
        if ((result.found = CheckMarked(begin + i, marked, last, n)) != nullptr) break;
      }
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(begin + i));
      counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(bytes, lineEnd));
      if (++rounds == 255) {
        result.lineEnds += SumCounters(counters);
        counters = _mm256_setzero_si256();
        rounds = 0;
      }
    }
  }
  result.lineEnds += SumCounters(counters);
  result.stoppedAt = begin + i;
  return result;
}

std::uint64_t CountSse2(const char* begin, const char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
  const __m128i lineEnd = _mm_set1_epi8('\n');
  std::uint64_t count = 0;
  std::size_t i = 0;
  while (i + 16 <= size) {
    const std::size_t rounds = std::min<std::size_t>(255, (size - i) / 16);
    __m128i counters = _mm_setzero_si128();
    for (std::size_t r = 0; r < rounds; ++r, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, lineEnd));
    }
    count += SumCounters(counters);
  }
  return count + CountPortable(begin + i, end);
}

__attribute__((target("avx2"))) std::uint64_t CountAvx2(const char* begin, const char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  std::uint64_t count = 0;
  std::size_t i = 0;
  while (i + 32 <= size) {
    const std::size_t rounds = std::min<std::size_t>(255, (size - i) / 32);
    __m256i counters = _mm256_setzero_si256();
    for (std::size_t r = 0; r < rounds; ++r, i += 32) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(begin + i));
      counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(bytes, lineEnd));
    }
    count += SumCounters(counters);
  }
  return count + CountPortable(begin + i, end);
}

#endif

// Just past the n-th LF of [begin, end), or end when it holds fewer.
const char* AfterLineEnds(const char* begin, const char* end, std::uint64_t n, ScanPath path) {
  const char* at = begin;
  while (at < end) {
    const char* stretchEnd = at + std::min<std::size_t>(kCountStretch, static_cast<std::size_t>(end - at));
    const std::uint64_t inStretch = CountLineEnds(at, stretchEnd, path);
    if (inStretch < n) {
      n -= inStretch;
      at = stretchEnd;
      continue;
    }
    for (;;) {
      at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(stretchEnd - at))) + 1;
      if (--n == 0) return at;
    }
  }
  return end;
}

// Where the needle's term first occurs in [begin, end) case-blind (end when nowhere), the start
// of the line it stands in (end when nowhere), and how many LF bytes come before that line.
struct TermSearch {
  const char* found;
  const char* lineStart;
  std::uint64_t linesBefore;
};

TermSearch SearchTerm(const char* begin, const char* end, const TermPrefilter::Needle& needle, ScanPath path) {
  VectorSearch vector{nullptr, begin, 0};
#if QF_VECTOR_PATHS
  if (path == ScanPath::Avx2) vector = SearchAvx2(begin, end, needle);
  if (path == ScanPath::Sse2) vector = SearchSse2(begin, end, needle);
#else
  (void)path;
#endif
  const char* found = vector.found != nullptr ? vector.found : FindPortable(vector.stoppedAt, end, needle);
  if (found == end) return {end, end, vector.lineEnds + CountPortable(vector.stoppedAt, end)};
  // The lines before the one the term stands in.
  const void* lineEnd = found > begin ? ::memrchr(begin, '\n', static_cast<std::size_t>(found - begin)) : nullptr;
  const char* lineStart = lineEnd != nullptr ? static_cast<const char*>(lineEnd) + 1 : begin;
  if (lineStart >= vector.stoppedAt) return {found, lineStart, vector.lineEnds + CountPortable(vector.stoppedAt, lineStart)};
  return {found, lineStart, vector.lineEnds - CountPortable(lineStart, vector.stoppedAt)};
}

}  // namespace

bool ScanPathAvailable(ScanPath path) {
  switch (path) {
    case ScanPath::Portable:
      return true;
#if QF_VECTOR_PATHS
    case ScanPath::Sse2:
      return true;
    case ScanPath::Avx2:
      return __builtin_cpu_supports("avx2");
#else
    default:
      return false;
#endif
  }
  return false;
}

ScanPath ChosenScanPath() {
  if (const char* named = std::getenv("QUILLFEN_SCAN_PATH")) {
    const std::string_view name = named;
    const ScanPath wanted = name == "portable" ? ScanPath::Portable : name == "sse2" ? ScanPath::Sse2 : ScanPath::Avx2;
    if ((name == "portable" || name == "sse2" || name == "avx2") && ScanPathAvailable(wanted)) return wanted;
  }
  if (ScanPathAvailable(ScanPath::Avx2)) return ScanPath::Avx2;
  if (ScanPathAvailable(ScanPath::Sse2)) return ScanPath::Sse2;
  return ScanPath::Portable;
}

std::uint64_t CountLineEnds(const char* begin, const char* end, ScanPath path) {
  switch (path) {
#if QF_VECTOR_PATHS
    case ScanPath::Avx2:
      return CountAvx2(begin, end);
    case ScanPath::Sse2:
      return CountSse2(begin, end);
#endif
    default:
      return CountPortable(begin, end);
  }
}

TermPrefilter::TermPrefilter(std::span<const std::string_view> terms, ScanPath path) : path_(path) {
  for (const std::string_view term : terms) candidates_.push_back(MakeNeedle(term));
  if (candidates_.size() == 1) isChosen_ = true;
}

// The term found least often in the first lines; of equals, the longest.
void TermPrefilter::Choose(std::string_view sample) {
  isChosen_ = true;
  sample = sample.substr(0, kSampleBytes);
  std::size_t fewest = SIZE_MAX;
  for (std::size_t t = 0; t < candidates_.size(); ++t) {
    std::size_t found = 0;
    const char* end = sample.data() + sample.size();
    for (const char* at = sample.data(); found <= fewest; ++found) {
      at = SearchTerm(at, end, candidates_[t], path_).found;
      if (at == end) break;
      ++at;
    }
    if (found < fewest || (found == fewest && candidates_[t].term.size() > candidates_[chosen_].term.size())) {
      fewest = found;
      chosen_ = t;
    }
  }
}

LineSkip TermPrefilter::Skip(std::string_view lines, std::uint64_t maxLines) {
  if (maxLines == 0 || lines.empty()) return {};
  const char* begin = lines.data();
  const char* end = begin + lines.size();
  // Every line takes at least one byte: fewer lines may pass than there are bytes only then.
  if (maxLines < lines.size()) end = AfterLineEnds(begin, end, maxLines, path_);
  if (!isChosen_) Choose(lines);
  const TermSearch search = SearchTerm(begin, end, candidates_[chosen_], path_);
  return {static_cast<std::size_t>(search.lineStart - begin), search.linesBefore};
}

}  // namespace qf
