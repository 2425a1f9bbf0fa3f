// The term search and the line-end count, written once over a vector width: each vector path
// gives a trait V with
//   Vec, kWidth                      the vector type and its bytes
//   Load(p), Splat(c), Zero()
//   Equal(bytes, want, fold)         bit n set where (byte n | fold) == want
//   AddLineEnds(counters, bytes, lf) each counter byte raised where its byte is LF (lf: a vector of LF)
//   SumCounters(counters)
// Included only by the vector paths' own files, which are compiled for their instruction sets:
// nothing from the standard library here, since an inline copy of it compiled for AVX2 could be
// the one the whole program ends up calling.
#pragma once
#include "query/vector_search.h"

namespace qf {

template <class V>
VectorSearch SearchWith(const char* begin, const char* end, const VectorNeedle& n) {
  const auto size = static_cast<std::size_t>(end - begin);
  VectorSearch result;
  result.stoppedAt = begin;
  // Copied, so that the loop need not read them again after each check of a mark.
  const std::size_t firstAt = n.firstAt, secondAt = n.secondAt;
  const std::size_t reach = (firstAt > secondAt ? firstAt : secondAt) + V::kWidth;
  if (size < n.length || size < reach) return result;
  const char* last = end - n.length;
  const char* lastBlock = end - reach;
  const typename V::Vec first = V::Splat(n.first);
  const typename V::Vec firstMask = V::Splat(n.firstMask);
  const typename V::Vec second = V::Splat(n.second);
  const typename V::Vec secondMask = V::Splat(n.secondMask);
  const typename V::Vec lineEnd = V::Splat('\n');
  typename V::Vec counters = V::Zero();
  std::uint64_t lineEnds = 0;
  int rounds = 0;
  const char* block = begin;
  for (; block <= lastBlock; block += V::kWidth) {
    const std::uint64_t marked =
        V::Equal(V::Load(block + firstAt), first, firstMask) & V::Equal(V::Load(block + secondAt), second, secondMask);
    if (marked != 0 && (result.found = CheckMarked(block, marked, last, n)) != nullptr) break;
    counters = V::AddLineEnds(counters, V::Load(block), lineEnd);
    // A counter byte holds at most 255.
    if (++rounds == 255) {
      lineEnds += V::SumCounters(counters);
      counters = V::Zero();
      rounds = 0;
    }
  }
  result.lineEnds = lineEnds + V::SumCounters(counters);
  result.stoppedAt = block;
  return result;
}

// How many LF bytes [begin, end) holds.
template <class V>
std::uint64_t CountWith(const char* begin, const char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
  const typename V::Vec lineEnd = V::Splat('\n');
  std::uint64_t count = 0;
  std::size_t i = 0;
  while (i + V::kWidth <= size) {
    std::size_t rounds = (size - i) / V::kWidth;
    if (rounds > 255) rounds = 255;
    typename V::Vec counters = V::Zero();
    for (std::size_t r = 0; r < rounds; ++r, i += V::kWidth) counters = V::AddLineEnds(counters, V::Load(begin + i), lineEnd);
    count += V::SumCounters(counters);
  }
  for (; i < size; ++i) count += begin[i] == '\n';
  return count;
}

}  // namespace qf
