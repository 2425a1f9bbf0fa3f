// The key monkey: random key scripts, weighted toward what users press, run on the sample data
// and on damaged copies of it, on a colour display or a monochrome one. Every run must end with
// status 0, or 1 with a fatal error's line; every snapshot must be a whole screen with the cursor
// on it and nothing that a terminal would take as a control character; F1 then Esc, and F5 then
// a key, must give back the screen they covered; the data files must be as they were. Each run's
// seed decides everything about it and is printed when it fails.
//
// QUILLFEN_MONKEY_RUNS (scripts per shard) and QUILLFEN_MONKEY_SEED (the first seed) make longer
// or other runs; scripts/monkey.sh runs them.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/program_state.h"
#include "platform/text/cp437.h"
#include "support/scenario.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

constexpr int kShards = 6;
constexpr std::uint64_t kShardStride = 1'000'000;
// Far more than a run takes, even under the sanitizers on a loaded machine.
constexpr auto kRunTimeLimit = std::chrono::seconds(60);

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

const FixtureFiles& SampleFiles() {
  static const FixtureFiles files = [] {
    FixtureFiles read;
    for (const auto& entry : fs::directory_iterator(QUILLFEN_SAMPLE_DIR)) {
      read[entry.path().filename().string()] = ReadWholeFile(entry.path());
    }
    return read;
  }();
  return files;
}

using Random = std::mt19937_64;

std::uint64_t Below(Random& random, std::uint64_t n) { return n == 0 ? 0 : random() % n; }
bool Chance(Random& random, double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

// A copy of the sample with a few files hurt: cut short, bytes overwritten, removed, emptied,
// garbage or an endless line added, a NUL or Ctrl-Z put in.
FixtureFiles DamagedCopy(Random& random, std::string& what) {
  FixtureFiles files = SampleFiles();
  std::vector<std::string> data, others;
  for (const auto& [name, bytes] : files) {
    (name.ends_with(".SVV") || name.ends_with(".RND") || name == "VENDORS.RE2" ? data : others).push_back(name);
  }
  for (int hurt = 1 + static_cast<int>(Below(random, 3)); hurt > 0; --hurt) {
    const auto& pool = Chance(random, 0.75) ? data : others;
    const std::string name = pool[Below(random, pool.size())];
    if (!files.contains(name)) continue;
    std::string& bytes = files[name];
    const std::size_t at = Below(random, bytes.size() + 1);
    const std::uint64_t kind = Below(random, 7);
    what += name + ":" + std::to_string(kind) + "@" + std::to_string(at) + " ";
    switch (kind) {
      case 0: bytes.resize(at); break;
      case 1:
        for (int n = 1 + static_cast<int>(Below(random, 16)); n > 0 && !bytes.empty(); --n) {
          bytes[Below(random, bytes.size())] = static_cast<char>(Below(random, 256));
        }
        break;
      case 2: files.erase(name); break;
      case 3: bytes.clear(); break;
      case 4: {
        static const char kPieces[] = "|~\r\n\x1a\0 9-.*";
        std::string garbage;
        for (int n = static_cast<int>(Below(random, 200)); n > 0; --n) garbage += kPieces[Below(random, sizeof kPieces - 1)];
        bytes.insert(at, garbage);
        break;
      }
      case 5: bytes.insert(at, std::string(40000 + Below(random, 2), 'x')); break;
      case 6: bytes.insert(at, 1, Chance(random, 0.5) ? '\0' : '\x1a'); break;
    }
  }
  return files;
}

struct Script {
  std::string keys;
  int dumps = 0;
  // Snapshot numbers: before the covering key, while covered, after it is put away.
  struct Probe {
    int before, covered, after;
    bool help;  // F1 then Esc; otherwise F5 then a key
    const char* what;
  };
  std::vector<Probe> probes;
};

void Dump(Script& s) {
  s.keys += "<DUMP>";
  ++s.dumps;
}

// One press, weighted toward the keys of real use.
std::string RandomKey(Random& random) {
  static const char* const kWords[] = {"VGA", "386", "MB", "COLOR", "HD", "mono", "Ash", "x", "40MB", "*"};
  static const struct {
    const char* key;
    int weight;
  } kKeys[] = {
      {"a", 3}, {"b", 3}, {"c", 4}, {"d", 3}, {"e", 3}, {"C", 1},
      {"<ENTER>", 22}, {"<ESC>", 9}, {"<PGDN>", 6}, {"<PGUP>", 4}, {"<UP>", 3}, {"<DOWN>", 3},
      {"<LEFT>", 2}, {"<RIGHT>", 2}, {"<HOME>", 2}, {"<END>", 2}, {"<BS>", 3}, {"<DEL>", 2},
      {"<INS>", 2}, {"<TAB>", 1}, {" ", 2}, {"~", 1}, {"<F1>", 4}, {"<F2>", 3}, {"<F3>", 4},
      {"<F4>", 4}, {"<F5>", 2}, {"<F6>", 1}, {"<F7>", 1}, {"<F8>", 1}, {"<F9>", 1}, {"<F10>", 1},
      {"digits", 12}, {"word", 8}, {"chr", 1},
  };
  int total = 0;
  for (const auto& k : kKeys) total += k.weight;
  int pick = static_cast<int>(Below(random, static_cast<std::uint64_t>(total)));
  for (const auto& k : kKeys) {
    pick -= k.weight;
    if (pick >= 0) continue;
    const std::string key = k.key;
    if (key == "digits") return std::to_string(Below(random, Chance(random, 0.8) ? 21 : 1000));
    if (key == "word") return kWords[Below(random, std::size(kWords))];
    if (key == "chr") return "<CHR " + std::to_string(Below(random, 256)) + ">";
    // F10 ends the run: keep it rare enough that runs get somewhere.
    if (key == "<F10>" && !Chance(random, 0.3)) return "<ENTER>";
    return key;
  }
  return "<ENTER>";
}

Script RandomScript(Random& random) {
  Script s;
  const int length = 10 + static_cast<int>(Below(random, 140));
  for (int n = 0; n < length; ++n) {
    const double roll = std::uniform_real_distribution<double>(0, 1)(random);
    if (roll < 0.04) {
      // Time for pauses to run out first: the probe counts only when two snapshots a few
      // seconds apart agree, so that it starts at a wait for a key.
      s.keys += "<WAIT 3>";
      Dump(s);
      s.keys += "<WAIT 3>";
      const int before = s.dumps;
      Dump(s);
      const bool help = Chance(random, 0.6);
      s.keys += help ? "<F1>" : "<F5>";
      Dump(s);
      s.keys += help ? "<ESC>" : "x";
      Dump(s);
      s.probes.push_back({before, before + 1, before + 2, help, help ? "F1 then Esc" : "F5 then a key"});
      continue;
    }
    if (roll < 0.10) {
      Dump(s);
      continue;
    }
    if (roll < 0.13) {
      static const char* const kWaits[] = {"0.5", "1", "2", "5"};
      s.keys += std::string("<WAIT ") + kWaits[Below(random, 4)] + ">";
      continue;
    }
    if (roll < 0.17) {
      s.keys += "<AHEAD>";
    } else if (roll < 0.21) {
      s.keys += "<AFTER " + std::to_string(Below(random, 60)) + ">";
    }
    s.keys += RandomKey(random);
  }
  return s;
}

// Stops the test with the seed when a run takes far longer than any run should.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void Start(std::string what) {
    std::lock_guard lock(mutex_);
    what_ = std::move(what);
    deadline_ = std::chrono::steady_clock::now() + kRunTimeLimit;
    ++run_;
    changed_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      const std::uint64_t run = run_;
      if (changed_.wait_until(lock, deadline_, [&] { return stop_ || run_ != run; })) continue;
      if (std::chrono::steady_clock::now() < deadline_) continue;
      std::fprintf(stderr, "key monkey: a run took longer than %lld s: %s\n",
                   static_cast<long long>(kRunTimeLimit.count()), what_.c_str());
      std::abort();
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::uint64_t run_ = 0;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  std::string what_;
  std::thread thread_;
};

::testing::AssertionResult WholeScreen(const Snapshot& s) {
  if (s.cursorRow < 1 || s.cursorRow > kScreenRows || s.cursorCol < 1 || s.cursorCol > kScreenCols) {
    return ::testing::AssertionFailure() << "cursor off the screen at " << s.cursorRow << "," << s.cursorCol;
  }
  for (const Cell& cell : s.cells) {
    const char32_t glyph = cp437::ToUnicode(cell.ch);
    if (glyph < 0x20 || (glyph >= 0x7F && glyph <= 0x9F)) {
      return ::testing::AssertionFailure() << "cell byte " << int{cell.ch} << " would reach the terminal as a control character";
    }
  }
  return ::testing::AssertionSuccess();
}

// Every snapshot line: 25 text rows of 80 characters without control characters, 25 colour rows
// of 160 hex digits.
::testing::AssertionResult WholeScreensInJson(const std::string& json) {
  std::istringstream lines(json);
  for (std::string line; std::getline(lines, line);) {
    const auto text = line.find("\"text\": [");
    const auto attr = line.find("\"attr\": [");
    if (text == std::string::npos || attr == std::string::npos) return ::testing::AssertionFailure() << "no text or attr";
    int rows = 0;
    for (std::size_t at = line.find('"', text + 9); at < attr; at = line.find('"', at + 1)) {
      std::size_t end = at + 1;
      int chars = 0;
      while (end < line.size() && line[end] != '"') {
        if (line[end] == '\\') ++end;  // an escaped quote or backslash
        const auto c = static_cast<unsigned char>(line[end]);
        if (c < 0x20 || c == 0x7F) return ::testing::AssertionFailure() << "control byte " << int{c} << " in a text row";
        if ((c & 0xC0) != 0x80) ++chars;
        ++end;
      }
      if (chars != kScreenCols) return ::testing::AssertionFailure() << "a text row of " << chars << " characters";
      ++rows;
      at = end;
      if (line.compare(end + 1, 2, ", ") != 0) break;
    }
    if (rows != kScreenRows) return ::testing::AssertionFailure() << rows << " text rows";
    int attrRows = 0;
    for (std::size_t at = line.find('"', attr + 9); at != std::string::npos; at = line.find('"', at + 1)) {
      const std::size_t end = line.find('"', at + 1);
      if (end - at - 1 != 2 * kScreenCols) return ::testing::AssertionFailure() << "a colour row of " << end - at - 1;
      ++attrRows;
      at = end;
      if (line.compare(end + 1, 2, ", ") != 0) break;
    }
    if (attrRows != kScreenRows) return ::testing::AssertionFailure() << attrRows << " colour rows";
  }
  return ::testing::AssertionSuccess();
}

// The data files are byte for byte what they were; the printer file and a price or vendor file
// that was missing (made empty) are the only new ones.
::testing::AssertionResult DataUnchanged(const fs::path& dir, const FixtureFiles& files) {
  for (const auto& [name, bytes] : files) {
    if (ReadWholeFile(dir / name) != bytes) return ::testing::AssertionFailure() << name << " changed";
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (files.contains(name) || name == "LPT1.PRN") continue;
    const bool madeEmpty = (name.ends_with(".RND") || name == "VENDORS.RE2") && fs::file_size(entry.path()) == 0;
    if (!madeEmpty) return ::testing::AssertionFailure() << "new file " << name;
  }
  return ::testing::AssertionSuccess();
}

bool HasText(const Snapshot& s, std::string_view text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (TextUtf8(s, row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Whether the probe's key opened its window over the screen before it. Where the key has no
// command, or its window is open already, nothing was covered; F1 on the main menu goes back to
// the top of the main loop, which draws the menu anew.
bool Covered(const Script::Probe& probe, const Snapshot& before, const Snapshot& covered, int helpContextBefore) {
  if (probe.help) {
    constexpr std::string_view kHelpTitle = "H  E  L  P    S  C  R  E  E  N";
    return helpContextBefore != kHelpMainMenu && !HasText(before, kHelpTitle) && HasText(covered, kHelpTitle);
  }
  // The order information fills rows 1 to 24 and leaves the status line to the diagnostics.
  const std::string statusLine = TextUtf8(covered, kScreenRows);
  const bool statusFree = statusLine.find_first_not_of(' ') == std::string::npos || statusLine.find("Stk=") != std::string::npos;
  return statusFree && !SameCells(before, covered, {1, 1, kScreenRows - 1, kScreenCols});
}

// Whether the screen after the window is the one it covered. Two rows live on their own: the
// main menu blinks its hint on row 22 between pauses, and the status line of the screen below
// may take its prompt again (or the diagnostics their new figures) once the window is gone; it
// must not still show the window's own line.
::testing::AssertionResult GivenBack(const Snapshot& before, const Snapshot& covered, const Snapshot& after,
                                     int helpContextBefore) {
  constexpr int kMenuHintRow = 22;
  const bool menu = helpContextBefore == kHelpMainMenu && HasText(before, "A. XT  Compatibles");
  for (int row = 1; row < kScreenRows; ++row) {
    if (menu && row == kMenuHintRow) continue;
    if (auto same = SameCells(before, after, {row, 1, row, kScreenCols}); !same) return same;
  }
  if (SameCells(before, after, {kScreenRows, 1, kScreenRows, kScreenCols})) return ::testing::AssertionSuccess();
  const std::string statusAfter = TextUtf8(after, kScreenRows);
  if (statusAfter.find("Stk=") == std::string::npos && statusAfter == TextUtf8(covered, kScreenRows) &&
      TextUtf8(before, kScreenRows) != TextUtf8(covered, kScreenRows)) {
    return ::testing::AssertionFailure() << "the status line still shows the window's own line";
  }
  return ::testing::AssertionSuccess();
}

// Returns how many probes found their window open and were compared.
int RunMonkey(std::uint64_t seed, Watchdog& watchdog) {
  Random random(seed);
  std::string damage;
  const bool damaged = Chance(random, 0.5);
  const FixtureFiles files = damaged ? DamagedCopy(random, damage) : SampleFiles();
  const Script script = RandomScript(random);
  ScenarioOptions options;
  options.mono = Chance(random, 0.2);
  SCOPED_TRACE("seed " + std::to_string(seed) + (damaged ? ", damaged copy: " + damage : ", sample") +
               (options.mono ? ", monochrome" : "") + "\nkeys: " + script.keys);
  watchdog.Start("seed " + std::to_string(seed));
  // The help context at each snapshot, for the probes.
  const Program* program = nullptr;
  std::vector<int> helpContexts;
  options.beforeStart = [&](Program& p) { program = &p; };
  options.onSnapshot = [&](const Snapshot&) { helpContexts.push_back(program->helpContext); };
  ::testing::AssertionResult unchanged = ::testing::AssertionSuccess();
  options.afterRun = [&](const fs::path& dir) { unchanged = DataUnchanged(dir, files); };
  const ScenarioResult result = RunScenario(files, script.keys, options);

  if (result.status != 0 && result.status != 1) {
    ADD_FAILURE() << "status " << result.status << ": " << result.error;
    return 0;
  }
  if (result.status == 1) {
    EXPECT_TRUE(result.error.starts_with("quillfen: ")) << result.error;
  } else {
    EXPECT_EQ(result.error, "");
  }
  EXPECT_TRUE(unchanged);
  if (result.snapshots.empty()) {
    ADD_FAILURE() << "no snapshot";
    return 0;
  }
  for (std::size_t n = 0; n < result.snapshots.size(); ++n) {
    EXPECT_TRUE(WholeScreen(result.snapshots[n])) << "snapshot " << n;
  }
  EXPECT_TRUE(WholeScreensInJson(result.snapshotJson));
  // The last snapshot is the final one; dumps after the run ended never came.
  const int dumped = static_cast<int>(result.snapshots.size()) - 1;
  int compared = 0;
  for (const Script::Probe& probe : script.probes) {
    if (probe.after >= dumped) break;
    const Snapshot& before = result.snapshots[static_cast<std::size_t>(probe.before)];
    const Snapshot& covered = result.snapshots[static_cast<std::size_t>(probe.covered)];
    const Snapshot& after = result.snapshots[static_cast<std::size_t>(probe.after)];
    if (!SameCells(result.snapshots[static_cast<std::size_t>(probe.before - 1)], before)) continue;
    if (!Covered(probe, before, covered, helpContexts[static_cast<std::size_t>(probe.before)])) continue;
    ++compared;
    EXPECT_TRUE(GivenBack(before, covered, after, helpContexts[static_cast<std::size_t>(probe.before)])) << probe.what << " at snapshot " << probe.before << ", before:\n"
                                          << RectUtf8(before, kWholeScreen) << "covered:\n"
                                          << RectUtf8(covered, kWholeScreen) << "after:\n"
                                          << RectUtf8(after, kWholeScreen);
  }
  return compared;
}

class KeyMonkey : public ::testing::TestWithParam<int> {};

TEST_P(KeyMonkey, RandomScriptsKeepEveryPromise) {
  const std::uint64_t runs = EnvNumber("QUILLFEN_MONKEY_RUNS", 500);
  const std::uint64_t first = EnvNumber("QUILLFEN_MONKEY_SEED", 1) + static_cast<std::uint64_t>(GetParam()) * kShardStride;
  Watchdog watchdog;
  int compared = 0;
  for (std::uint64_t seed = first; seed < first + runs; ++seed) {
    compared += RunMonkey(seed, watchdog);
    if (HasFailure()) {
      std::fprintf(stderr, "key monkey: failed at seed %llu\n", static_cast<unsigned long long>(seed));
      return;
    }
  }
  std::printf("key monkey: seeds %llu to %llu, %d windows checked for the screen they covered\n",
              static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + runs - 1), compared);
  // A single script may never open a window; a few hundred always do.
  if (runs >= 100) {
    EXPECT_GT(compared, 0) << "no probe ever opened its window";
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, KeyMonkey, ::testing::Range(0, kShards));

}  // namespace
}  // namespace qf::test
