// What a terminal window's size costs the terminal back end: its peak resident set and how long
// it takes to answer F10, with the 80 x 25 window as the anchor. Past 1,000 rows or columns both
// must stay flat. The back end runs in a pseudo-terminal of each size, draws a screen, and is
// sent F10 once it has.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/machine/errors.h"
#include "platform/machine/machine.h"
#include "platform/terminal/terminal_backend.h"

namespace {

[[noreturn]] void DrawUntilF10() {
  setenv("TERM", "xterm-256color", 1);
  auto backend = qf::MakeTerminalBackend(qf::TerminalOptions{});
  {
    qf::Machine machine(*backend);
    machine.console.Print("Quillfen");
    try {
      for (;;) {
        const qf::KeyString key = machine.ReadKey();
        if (key == qf::FunctionKey(10)) break;
        if (key.empty()) machine.IdleForKey();
      }
    } catch (const qf::RunEnded&) {
    }
    backend->Shutdown(machine);
  }
  _exit(0);
}

// Reads what the program writes until it has been quiet for quietMs, or it has ended.
void ReadUntilQuiet(int master, int quietMs) {
  char buffer[65536];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, quietMs) <= 0 || read(master, buffer, sizeof buffer) <= 0) return;
  }
}

void BM_WindowOfSize(benchmark::State& state) {
  double peakMb = 0;
  double answerMs = 0;
  for (auto _ : state) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(state.range(0));
    size.ws_col = static_cast<unsigned short>(state.range(1));
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) DrawUntilF10();
    ReadUntilQuiet(master, 300);
    const auto sent = std::chrono::steady_clock::now();
    const char f10[] = "\x1b[21~";
    [[maybe_unused]] const auto written = write(master, f10, sizeof f10 - 1);
    ReadUntilQuiet(master, 10000);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    answerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
    close(master);
    peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
  state.counters["peak_rss_mb"] = peakMb;
  state.counters["f10_ms"] = answerMs;
}

BENCHMARK(BM_WindowOfSize)
    ->Args({25, 80})
    ->Args({24, 80})
    ->Args({1000, 1000})
    ->Args({1001, 1001})
    ->Args({10000, 10000})
    ->Args({25, 40000})
    ->Args({40000, 80})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
