#include "query/term_prefilter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/text.h"
#include "query/vector_search.h"

namespace qf {

namespace {

// The search is tried on this much of the first lines to find the rarest term.
constexpr std::size_t kSampleBytes = 64 * 1024;
// Nothing after a Ctrl-Z is part of the file.
constexpr char kCtrlZ = 26;

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// How common a byte is in descriptions of computers, folded to upper case: higher is more
// common. The vector search looks for a term's two rarest bytes.
int Commonness(unsigned char c) {
  if (c == ' ') return 250;
  if (c >= '0' && c <= '9') return 200;
  static constexpr std::string_view kLettersByUse = "ETAOINSRHLDCUMBGPFYWKVXJQZ";
  if (IsLetter(c)) {
    const auto at = kLettersByUse.find(static_cast<char>(c & ~0x20));
    // All 26 letters are in the string, so the lookup succeeds. E scores 190 and Z 190 - 6 * 25 =
    // 40, level with punctuation.
    return 190 - 6 * static_cast<int>(at);
  }
  if (c < 32 || c >= 128) return 5;
  return 40;
}

// Picks the rarest byte and then the rarest at another position; the earlier one wins a tie. For
// "MAX" the scores are 112, 178 and 58, so X at offset 2 comes first and M at offset 0 second. A
// one-byte term uses its only byte for both. The term must not be empty.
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
    // Setting bit 0x20 turns either case of a letter into lower case, so the masked comparison
    // accepts exactly the two cases. Other bytes get mask 0 and must match as they are.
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

// The first place in [begin, end) where the needle's term starts or a Ctrl-Z stands; end when
// there is none.
const char* FindPortable(const char* begin, const char* end, const TermPrefilter::Needle& n) {
  const std::size_t length = n.term.size();
  const char* last = static_cast<std::size_t>(end - begin) >= length ? end - length : nullptr;
  for (const char* at = begin; at < end; ++at) {
    if (*at == kCtrlZ) return at;
    if (last != nullptr && at <= last && (static_cast<unsigned char>(at[n.firstAt]) | n.firstMask) == n.first &&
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
const char* AfterLineEnds(const char* begin, const char* end, std::uint64_t n) {
  const char* at = begin;
  for (; n > 0 && at < end; --n) {
    const void* lineEnd = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (lineEnd == nullptr) return end;
    at = static_cast<const char*>(lineEnd) + 1;
  }
  return at;
}

// The start of the line that holds at: just past the LF before it, or begin.
const char* LineStart(const char* begin, const char* at) {
  const void* lineEnd = at > begin ? ::memrchr(begin, '\n', static_cast<std::size_t>(at - begin)) : nullptr;
  return lineEnd != nullptr ? static_cast<const char*>(lineEnd) + 1 : begin;
}

// Where the needle's term or a Ctrl-Z first stands in the first maxLines lines of [begin, end)
// (null when nowhere), the start of its line (else the end of those lines), and how many LF
// bytes come before that.
struct TermSearch {
  const char* found;
  const char* lineStart;
  std::uint64_t linesBefore;
};

VectorSearch SearchVectors(const char* begin, const char* end, const TermPrefilter::Needle& needle, std::uint64_t maxLines,
                           ScanPath path) {
#if QUILLFEN_VECTOR_PATHS || QUILLFEN_WASM_VECTOR_PATH
  const VectorNeedle n{needle.term.data(), needle.term.size(), needle.firstAt, needle.secondAt,
                       needle.first,       needle.firstMask,   needle.second,  needle.secondMask};
  switch (path) {
#if QUILLFEN_VECTOR_PATHS
    case ScanPath::Avx512:
      return SearchAvx512(begin, end, n, maxLines);
    case ScanPath::Avx2:
      return SearchAvx2(begin, end, n, maxLines);
    case ScanPath::Sse2:
      return SearchSse2(begin, end, n, maxLines);
#endif
#if QUILLFEN_WASM_VECTOR_PATH
    case ScanPath::Simd128:
      return SearchSimd128(begin, end, n, maxLines);
#endif
    default:
      break;
  }
#else
  (void)end, (void)needle, (void)maxLines, (void)path;
#endif
  VectorSearch none;
  none.stoppedAt = begin;
  return none;
}

TermSearch SearchTerm(const char* begin, const char* end, const TermPrefilter::Needle& needle, std::uint64_t maxLines,
                      ScanPath path) {
  // The portable loop counts no lines: it looks only as far as the lines that may pass.
  if (path == ScanPath::Portable && maxLines < static_cast<std::size_t>(end - begin)) end = AfterLineEnds(begin, end, maxLines);
  const VectorSearch vector = SearchVectors(begin, end, needle, maxLines, path);
  if (vector.budgetSpent) return {nullptr, vector.stoppedAt, maxLines};
  const char* found = vector.found != nullptr ? vector.found : FindPortable(vector.stoppedAt, end, needle);
  if (found == end) found = nullptr;
  const char* lineStart = found != nullptr ? LineStart(begin, found) : end;
  std::uint64_t linesBefore = lineStart >= vector.stoppedAt ? vector.lineEnds + CountPortable(vector.stoppedAt, lineStart)
                                                             : vector.lineEnds - CountPortable(lineStart, vector.stoppedAt);
  if (linesBefore > maxLines) {
    // The lines that may pass ended in the last stretch looked at: back to the last of them.
    found = nullptr;
    for (; linesBefore > maxLines; --linesBefore) lineStart = LineStart(begin, lineStart - 1);
  }
  return {found, lineStart, linesBefore};
}

struct PathName {
  ScanPath path;
  std::string_view name;
};
constexpr PathName kPathNames[] = {
    {ScanPath::Portable, "portable"}, {ScanPath::Sse2, "sse2"}, {ScanPath::Avx2, "avx2"}, {ScanPath::Avx512, "avx512bw"},
    {ScanPath::Simd128, "simd128"}};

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

#if QUILLFEN_VECTOR_PATHS || QUILLFEN_WASM_VECTOR_PATH
const char* CheckMarked(const char* block, std::uint64_t marked, std::uint64_t stops, const char* last, const VectorNeedle& n) {
  for (std::uint64_t both = marked | stops; both != 0; both &= both - 1) {
    const int bit = __builtin_ctzll(both);
    const char* at = block + bit;
    if ((stops >> bit & 1) != 0 || (at <= last && AtTerm(at, n.term, n.length))) return at;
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
#endif
#if QUILLFEN_WASM_VECTOR_PATH
    // A browser without it would not have loaded the program at all.
    case ScanPath::Simd128:
      return true;
#endif
    default:
      return false;
  }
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
  for (const ScanPath best : {ScanPath::Avx512, ScanPath::Avx2, ScanPath::Sse2, ScanPath::Simd128}) {
    if (ScanPathAvailable(best)) return best;
  }
  return ScanPath::Portable;
}

TermPrefilter::TermPrefilter(std::span<const std::string_view> terms, ScanPath path) : path_(path) {
  // Each Needle keeps its own copy of the term, so the views need not outlive the constructor. At
  // least one term is required, because Skip reads candidates_[chosen_].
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
      at = SearchTerm(at, end, candidates_[t], UINT64_MAX, path_).found;
      if (at == nullptr) break;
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
  if (!isChosen_) Choose(lines);
  const TermSearch search = SearchTerm(begin, begin + lines.size(), candidates_[chosen_], maxLines, path_);
  return {static_cast<std::size_t>(search.lineStart - begin), search.linesBefore};
}

}  // namespace qf
