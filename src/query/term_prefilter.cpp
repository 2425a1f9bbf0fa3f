#include "query/term_prefilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/text.h"
#include "query/vector_search.h"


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

bool AtTerm(const char* at, const char* term, std::size_t length) {
  for (std::size_t j = 0; j < length; ++j) {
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
        (static_cast<unsigned char>(at[n.secondAt]) | n.secondMask) == n.second && AtTerm(at, n.term.data(), length)) {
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

VectorSearch SearchVectors(const char* begin, const char* end, const TermPrefilter::Needle& needle, ScanPath path) {
#if QUILLFEN_VECTOR_PATHS
  const VectorNeedle n{needle.term.data(), needle.term.size(), needle.firstAt, needle.secondAt,
                       needle.first,       needle.firstMask,   needle.second,  needle.secondMask};
  switch (path) {
    case ScanPath::Avx512:
      return SearchAvx512(begin, end, n);
    case ScanPath::Avx2:
      return SearchAvx2(begin, end, n);
    case ScanPath::Sse2:
      return SearchSse2(begin, end, n);
    case ScanPath::Portable:
      break;
  }
#else
  (void)end, (void)needle, (void)path;
#endif
  return {nullptr, begin, 0};
}

TermSearch SearchTerm(const char* begin, const char* end, const TermPrefilter::Needle& needle, ScanPath path) {
  const VectorSearch vector = SearchVectors(begin, end, needle, path);
  const char* found = vector.found != nullptr ? vector.found : FindPortable(vector.stoppedAt, end, needle);
  if (found == end) return {end, end, vector.lineEnds + CountPortable(vector.stoppedAt, end)};
  // The lines before the one the term stands in.
  const void* lineEnd = found > begin ? ::memrchr(begin, '\n', static_cast<std::size_t>(found - begin)) : nullptr;
  const char* lineStart = lineEnd != nullptr ? static_cast<const char*>(lineEnd) + 1 : begin;
  if (lineStart >= vector.stoppedAt) return {found, lineStart, vector.lineEnds + CountPortable(vector.stoppedAt, lineStart)};
  return {found, lineStart, vector.lineEnds - CountPortable(lineStart, vector.stoppedAt)};
}

struct PathName {
  ScanPath path;
  std::string_view name;
};
constexpr PathName kPathNames[] = {
    {ScanPath::Portable, "portable"}, {ScanPath::Sse2, "sse2"}, {ScanPath::Avx2, "avx2"}, {ScanPath::Avx512, "avx512bw"}};

// The path QUILLFEN_SCAN_PATH names, when it names one this processor has.
std::optional<ScanPath> NamedScanPath() {
  const char* named = std::getenv("QUILLFEN_SCAN_PATH");
  if (named == nullptr) return std::nullopt;
  for (const PathName& known : kPathNames) {
    if (known.name == named && ScanPathAvailable(known.path)) return known.path;
  }
  return std::nullopt;
}

}  // namespace

#if QUILLFEN_VECTOR_PATHS
const char* CheckMarked(const char* block, std::uint64_t marked, const char* last, const VectorNeedle& n) {
  while (marked != 0) {
    const char* at = block + __builtin_ctzll(marked);
    if (at > last) return nullptr;
    if (AtTerm(at, n.term, n.length)) return at;
    marked &= marked - 1;
  }
  return nullptr;
}
#endif

bool ScanPathAvailable(ScanPath path) {
  switch (path) {
    case ScanPath::Portable:
      return true;
#if QUILLFEN_VECTOR_PATHS
    case ScanPath::Sse2:
      return true;
    case ScanPath::Avx2:
      return __builtin_cpu_supports("avx2");
    case ScanPath::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
    default:
      return false;
#endif
  }
  return false;
}

std::string ScanPathProblem() {
  const char* named = std::getenv("QUILLFEN_SCAN_PATH");
  if (named == nullptr || *named == '\0' || NamedScanPath()) return {};
  std::string has;
  for (const PathName& known : kPathNames) {
    if (ScanPathAvailable(known.path)) has += (has.empty() ? "" : ", ") + std::string(known.name);
  }
  return "QUILLFEN_SCAN_PATH names no scan path this processor has: '" + std::string(named) + "' (it has " + has + ")";
}

ScanPath ChosenScanPath() {
  if (const auto named = NamedScanPath()) return *named;
  for (const ScanPath best : {ScanPath::Avx512, ScanPath::Avx2, ScanPath::Sse2}) {
    if (ScanPathAvailable(best)) return best;
  }
  return ScanPath::Portable;
}

std::uint64_t CountLineEnds(const char* begin, const char* end, ScanPath path) {
  switch (path) {
#if QUILLFEN_VECTOR_PATHS
    case ScanPath::Avx512:
      return CountAvx512(begin, end);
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
