// What the terminal costs a search: the scan of a list file of two million lines for a term no
// line holds, in a program under a pseudo-terminal (the terminal back end, which lets at most a
// batch of check points pass at once and looks for keys between) and in a headless one, in
// turns. Each run is a process of its own; the counters are the medians of the pairs.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine/machine.h"
#include "platform/terminal/terminal_backend.h"
#include "query/item_scan.h"
#include "support/temp_folder.h"

namespace {

constexpr int kLines = 2000000;

const std::string& ListPath() {
  static qf::test::TempFolder folder("quillfen-bench-terminal-scan");
  static const std::string path = [] {
    const std::string name = folder.Path("XT.SVV");
    std::ofstream list(name, std::ios::binary);
    for (int n = 1; n <= kLines; ++n) list << "Garrow 386-25 4MB 40MB HD VGA Color Tower " << n << "|" << n << "~1\r\n";
    return name;
  }();
  return path;
}

// Scans the list on the back end given and writes the seconds the scan took to out.
[[noreturn]] void ScanAndReport(qf::Backend& backend, int out) {
  double seconds = -1;
  {
    qf::Machine machine(backend);
    qf::Program p{machine};
    machine.CheckPoint(qf::CheckKind::ScanLine);  // the run has begun
    machine.files.OpenInput(qf::kListChannel, ListPath());
    p.searchTerms = {"", "PLOTTER", "", ""};
    const auto start = std::chrono::steady_clock::now();
    try {
      qf::ListScan scan(p);
      std::string line;
      while (scan.Next(line)) {
      }
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } catch (...) {
    }
    backend.Shutdown(machine);
  }
  [[maybe_unused]] const auto written = write(out, &seconds, sizeof seconds);
  _exit(0);
}

double ScanSeconds(bool underTerminal) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  int master = -1;
  pid_t pid = 0;
  if (underTerminal) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &size);
  } else {
    pid = fork();
  }
  if (pid == 0) {
    close(pipeEnds[0]);
    if (underTerminal) {
      setenv("TERM", "xterm-256color", 1);
      ScanAndReport(*qf::MakeTerminalBackend(qf::TerminalOptions{}), pipeEnds[1]);
    }
    ScanAndReport(*qf::MakeHeadlessBackend(qf::HeadlessOptions{}), pipeEnds[1]);
  }
  close(pipeEnds[1]);
  double seconds = -1;
  if (underTerminal) {
    // The terminal's output is read and dropped, as a terminal would take it.
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
    close(master);
  }
  if (read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TerminalScanOverHeadless(benchmark::State& state) {
  ListPath();
  std::vector<double> headless, terminal, ratios;
  for (auto _ : state) {
    // In both orders, in turn: the second run of a pair finds the machine warmer.
    const bool terminalFirst = terminal.size() % 2 == 1;
    const double first = ScanSeconds(terminalFirst);
    const double second = ScanSeconds(!terminalFirst);
    const double h = terminalFirst ? second : first;
    const double t = terminalFirst ? first : second;
    if (h <= 0 || t <= 0) {
      state.SkipWithError("a scan did not finish");
      return;
    }
    headless.push_back(h);
    terminal.push_back(t);
    ratios.push_back(t / h);
  }
  state.counters["headless_ms"] = Median(headless) * 1000;
  state.counters["terminal_ms"] = Median(terminal) * 1000;
  state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_TerminalScanOverHeadless)->Iterations(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
