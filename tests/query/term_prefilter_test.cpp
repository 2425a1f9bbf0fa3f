// The vector search for a term and the line-end count, on every path this processor has, against
// a byte-by-byte reading of the same buffers: every start, length and tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/text.h"
#include "query/term_prefilter.h"

namespace qf {
namespace {

std::vector<ScanPath> Paths() {
  std::vector<ScanPath> paths;
  for (const ScanPath path : {ScanPath::Portable, ScanPath::Sse2, ScanPath::Avx2, ScanPath::Avx512}) {
    if (ScanPathAvailable(path)) paths.push_back(path);
  }
  return paths;
}

std::size_t PlainFind(const std::string& text, const std::string& term) {
  for (std::size_t at = 0; at + term.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t j = 0; j < term.size() && same; ++j) same = UpperCaseAscii(text[at + j]) == term[j];
    if (same) return at;
  }
  return text.size();
}

TEST(TermPrefilter, SkipsExactlyTheLinesBeforeTheFirstOneHoldingTheTerm) {
  std::mt19937 random(7);
  // Bytes that make near misses likely: the term's letters in both cases, line ends, CR, a byte
  // with bit 5 set that is no letter, and bytes above 127.
  const std::string alphabet = "vVgGaA\n\r |~@`\x90\xe1zZ8";
  const std::vector<std::string> terms = {"VGA", "A", "G@", "\x90" "A", "VG\r", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "vga"};
  for (const ScanPath path : Paths()) {
    for (const std::string& term : terms) {
      const std::string_view list[] = {term};
      for (int round = 0; round < 300; ++round) {
        std::string text;
        const auto length = random() % 300;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        text += '\n';
        // Every start: the search must not depend on where the buffer begins.
        const std::size_t start = random() % std::min<std::size_t>(40, text.size());
        const std::string lines = text.substr(start);
        // The lines before the one the term first stands in; all of them when it stands in none.
        const std::size_t found = PlainFind(lines, term);
        const auto linesBefore = static_cast<std::uint64_t>(std::count(lines.begin(), lines.begin() + static_cast<long>(found), '\n'));
        for (const std::uint64_t maxLines : {std::uint64_t{1000000}, std::uint64_t{3}}) {
          TermPrefilter prefilter(list, path);
          const LineSkip skip = prefilter.Skip(lines, maxLines);
          const auto wantLines = std::min(linesBefore, maxLines);
          ASSERT_EQ(skip.lines, wantLines) << "path " << static_cast<int>(path) << " term " << term << " round " << round;
          std::size_t wantBytes = 0;
          for (std::uint64_t n = 0; n < wantLines; ++n) wantBytes = lines.find('\n', wantBytes) + 1;
          ASSERT_EQ(skip.bytes, wantBytes) << "path " << static_cast<int>(path) << " term " << term << " round " << round;
        }
      }
    }
  }
}

TEST(TermPrefilter, CountsLineEndsOnEveryPath) {
  std::mt19937 random(11);
  for (const ScanPath path : Paths()) {
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 255u * 32u, 255u * 32u + 5u, 255u * 64u + 70u, 100000u}) {
      std::string text(length, 'x');
      for (char& c : text) c = random() % 3 == 0 ? '\n' : static_cast<char>(random());
      const auto want = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
      EXPECT_EQ(CountLineEnds(text.data(), text.data() + text.size(), path), want) << length;
    }
  }
}

TEST(TermPrefilter, TheRarestTermOfTheFirstLinesIsLookedFor) {
  // "MB" and "VGA" stand in every line, "PLOTTER" in none: every line passes at once, which it
  // could not if the search looked for a common term.
  std::string lines;
  for (int n = 0; n < 2000; ++n) lines += "Garrow 386-25 4MB 40MB HD VGA Color|" + std::to_string(n) + "~1\r\n";
  const std::string_view terms[] = {"VGA", "MB", "PLOTTER"};
  for (const ScanPath path : Paths()) {
    TermPrefilter prefilter(terms, path);
    EXPECT_EQ(prefilter.Skip(lines, 1000000).lines, 2000u);
  }
}

}  // namespace
}  // namespace qf
