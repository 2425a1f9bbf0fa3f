// The vector search for a term, with the line-end count and the Ctrl-Z that ends a file, on every
// path this processor has, against a byte-by-byte reading of the same buffers: every start,
// length, tail and number of lines that may pass.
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
  for (const ScanPath path : {ScanPath::Portable, ScanPath::Sse2, ScanPath::Avx2, ScanPath::Avx512, ScanPath::Simd128}) {
    if (ScanPathAvailable(path)) paths.push_back(path);
  }
  return paths;
}

// Where the term first starts, or a Ctrl-Z stands.
std::size_t PlainFind(const std::string& text, const std::string& term) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\x1A') return at;
    if (at + term.size() > text.size()) continue;
    bool same = true;
    for (std::size_t j = 0; j < term.size() && same; ++j) same = UpperCaseAscii(text[at + j]) == term[j];
    if (same) return at;
  }
  return text.size();
}

TEST(TermPrefilter, SkipsExactlyTheLinesBeforeTheFirstOneHoldingTheTerm) {
  std::mt19937 random(7);
  // Bytes that make near misses likely: the term's letters in both cases, line ends, CR, a byte
  // with bit 5 set that is no letter, and bytes above 127; now and then a Ctrl-Z.
  const std::string alphabet = "vVgGaA\n\r |~@`\x90\xe1zZ8vVgGaA\n\r |~@`\x90\xe1zZ8\x1A";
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
        // The lines before the one the term or a Ctrl-Z first stands in; all of them when neither does.
        const std::size_t found = PlainFind(lines, term);
        const auto linesBefore = static_cast<std::uint64_t>(std::count(lines.begin(), lines.begin() + static_cast<long>(found), '\n'));
        for (const std::uint64_t maxLines : {1000000u, 1u, 3u, 7u, 40u}) {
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

TEST(TermPrefilter, CountsTheLinesItPassesOnEveryPath) {
  std::mt19937 random(11);
  const std::string_view term[] = {"PLOTTER"};
  for (const ScanPath path : Paths()) {
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 255u * 32u, 255u * 32u + 5u, 255u * 64u + 70u, 100000u}) {
      std::string text(length, 'x');
      for (char& c : text) {
        do c = random() % 3 == 0 ? '\n' : static_cast<char>(random());
        while (c == '\x1A');
      }
      text += '\n';
      const auto want = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
      TermPrefilter prefilter(term, path);
      const LineSkip skip = prefilter.Skip(text, 1000000);
      EXPECT_EQ(skip.lines, want) << length;
      EXPECT_EQ(skip.bytes, text.size()) << length;
      // As many as may pass, when fewer may: the budget may end anywhere in a vector.
      const std::uint64_t some = want / 2 + 1;
      EXPECT_EQ(TermPrefilter(term, path).Skip(text, some).lines, some) << length;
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
