// Passing over list-file lines that cannot match a search without taking them one by one: a
// case-blind search of the buffered bytes for the rarest of the required terms, with the
// processor's vector instructions where it has them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

enum class ScanPath { Portable, Sse2, Avx2, Avx512, Simd128 };

bool ScanPathAvailable(ScanPath path);
// The path the environment variable QUILLFEN_SCAN_PATH names ("portable", "sse2", "avx2",
// "avx512bw", "simd128" in the web build), or the best one this processor has when it is not set or empty.
ScanPath ChosenScanPath();
// Empty when QUILLFEN_SCAN_PATH is not set, is empty or names a path this processor has; else the usage
// error, naming the paths it has.
std::string ScanPathProblem();

struct LineSkip {
  std::size_t bytes = 0;
  std::uint64_t lines = 0;
};

class TermPrefilter {
 public:
  // terms: what a line must all hold (none empty), as the search stores them.
  TermPrefilter(std::span<const std::string_view> terms, ScanPath path);

  // The whole lines at the start of lines (each ending in LF) that cannot match because the
  // chosen term occurs nowhere in them, at most maxLines of them, and none from a line that holds
  // a Ctrl-Z on (the file ends there: that line is read on its own).
  LineSkip Skip(std::string_view lines, std::uint64_t maxLines);
  // Chooses the term to look for from the first lines, as the first Skip would; a copy made after
  // looks for the same term.
  void Prepare(std::string_view sample) {
    if (!isChosen_) Choose(sample);
  }

  struct Needle {
    std::string term;
    // The two bytes of the term the vector search looks for first: offsets, and each byte with
    // the mask (0x20 for a letter, else 0) that folds the case of the bytes it is compared with.
    std::size_t firstAt = 0, secondAt = 0;
    unsigned char first = 0, firstMask = 0, second = 0, secondMask = 0;
  };

 private:
  void Choose(std::string_view sample);

  std::vector<Needle> candidates_;
  std::size_t chosen_ = 0;
  bool isChosen_ = false;
  ScanPath path_;
};

}  // namespace qf
