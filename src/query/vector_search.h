// The vector paths of the term search: which of them this build has, and what they share with
// the prefilter that calls them.
#pragma once
#include <cstddef>
#include <cstdint>

// The portable build (QUILLFEN_PORTABLE) leaves the vector paths out on every processor.
#if defined(__x86_64__) && !defined(QUILLFEN_PORTABLE)
#define QUILLFEN_VECTOR_PATHS 1
#endif
// The web build's path: WebAssembly's 128-bit vectors, which that build asks for (-msimd128).
#if defined(__wasm_simd128__)
#define QUILLFEN_WASM_VECTOR_PATH 1
#endif

namespace qf {

// A term as the vector search looks for it: the term (upper case), and its two bytes looked for
// first, by offset, each with the mask (0x20 for a letter, else 0) that folds the case of the
// bytes it is compared with.
struct VectorNeedle {
  const char* term = nullptr;
  std::size_t length = 0;
  std::size_t firstAt = 0, secondAt = 0;
  unsigned char first = 0, firstMask = 0, second = 0, secondMask = 0;
};

// How far a vector search got: the term or Ctrl-Z it found (or null), the point up to which it
// looked at every position, the LF bytes before that point, and whether it stopped because that
// point is just past the last line that might pass.
struct VectorSearch {
  const char* found = nullptr;
  const char* stoppedAt = nullptr;
  std::uint64_t lineEnds = 0;
  bool budgetSpent = false;
};

#if QUILLFEN_VECTOR_PATHS || QUILLFEN_WASM_VECTOR_PATH
// Checks the positions a vector comparison marked (bit n for block + n), those where the term
// may start and those of a Ctrl-Z: the first Ctrl-Z or start of the whole term (at or before
// last), or null. Kept out of line, so that the search loop keeps its vectors in registers.
[[gnu::noinline]] const char* CheckMarked(const char* block, std::uint64_t marked, std::uint64_t stops, const char* last,
                                          const VectorNeedle& n);
#endif

// Looks through [begin, end) for the term or a Ctrl-Z, a whole vector at a time, and through at
// most maxLines lines; the caller looks through what is left after stoppedAt.
#if QUILLFEN_VECTOR_PATHS
VectorSearch SearchSse2(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines);
VectorSearch SearchAvx2(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines);
VectorSearch SearchAvx512(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines);
#endif
#if QUILLFEN_WASM_VECTOR_PATH
VectorSearch SearchSimd128(const char* begin, const char* end, const VectorNeedle& n, std::uint64_t maxLines);
#endif

}  // namespace qf
