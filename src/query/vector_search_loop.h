// The term search, written once over a vector width: each vector path gives a trait V with
//   Vec, Mask, kWidth                 the vector type, a comparison's result, the bytes of a vector
//   Load(p), Splat(c)
//   Equal(bytes, want)                the bytes equal to want
//   FoldedEqual(bytes, want, fold)    the bytes where (byte | fold) == want
//   And(m, m), Or(m, m), Bits(m)      Bits: bit n set for byte n
//   CountBits(bits)
// Included only by the vector paths' own files, which are compiled for their instruction sets:
// nothing from the standard library here, since an inline copy of it compiled for AVX2 could be
// the one the whole program ends up calling.
#pragma once
#include "query/vector_search.h"

namespace qf {

template <class V>
VectorSearch SearchWith(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines) {
  const auto size = static_cast<std::size_t>(end - begin);
  VectorSearch result;
  result.stoppedAt = begin;
  // Copied, so that the loop need not read them again after each check of a mark.
  const std::size_t firstAt = n.firstAt, secondAt = n.secondAt;
  const std::size_t reach = (firstAt > secondAt ? firstAt : secondAt) + V::kWidth;
  if (size < n.length || size < reach || maxLines == 0) return result;
  const char* last = end - n.length;
  const char* lastBlock = end - reach;
  const typename V::Vec first = V::Splat(n.first);
  const typename V::Vec firstMask = V::Splat(n.firstMask);
  const typename V::Vec second = V::Splat(n.second);
  const typename V::Vec secondMask = V::Splat(n.secondMask);
  const typename V::Vec lineEnd = V::Splat('\n');
  const typename V::Vec ctrlZ = V::Splat(26);
  std::uint64_t lineEnds = 0;
  const char* block = begin;
  for (; block <= lastBlock; block += V::kWidth) {
    const typename V::Vec bytes = V::Load(block);
    const auto marked = V::And(V::FoldedEqual(V::Load(block + firstAt), first, firstMask),
                               V::FoldedEqual(V::Load(block + secondAt), second, secondMask));
    const auto stops = V::Equal(bytes, ctrlZ);
    if (V::Bits(V::Or(marked, stops)) != 0 &&
        (result.found = CheckMarked(block, V::Bits(marked), V::Bits(stops), last, n)) != nullptr) {
      break;
    }
    std::uint64_t ends = V::Bits(V::Equal(bytes, lineEnd));
    const std::uint64_t inBlock = V::CountBits(ends);
    if (lineEnds + inBlock >= maxLines) {
      // The last line that may pass ends in this block: stop just past its LF.
      for (std::uint64_t k = lineEnds + 1; k < maxLines; ++k) ends &= ends - 1;
      result.stoppedAt = block + __builtin_ctzll(ends) + 1;
      result.lineEnds = maxLines;
      result.budgetSpent = true;
      return result;
    }
    lineEnds += inBlock;
  }
  result.lineEnds = lineEnds;
  result.stoppedAt = block;
  return result;
}

}  // namespace qf
