// How much processor time a terminal program uses while it waits for a key: blocked without a
// limit, and waking every clock tick as it does with the diagnostics line on. The program runs
// in a pseudo-terminal for two seconds; the counter is its processor time as a share of that.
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

constexpr double kIdleSeconds = 2.0;

[[noreturn]] void WaitForKeysUntilF10(double wakeEvery) {
  setenv("TERM", "xterm-256color", 1);
  auto backend = qf::MakeTerminalBackend(qf::TerminalOptions{});
  {
    qf::Machine machine(*backend);
    try {
      for (;;) {
        const qf::KeyString key = machine.ReadKey();
        if (key == qf::FunctionKey(10)) break;
        if (key.empty()) {
          machine.console.Touch();  // as the diagnostics line rewrites row 25
          machine.IdleForKey(wakeEvery);
        }
      }
    } catch (const qf::RunEnded&) {
    }
    backend->Shutdown(machine);
  }
  _exit(0);
}

// Processor seconds the waiting program used, per second of waiting.
double IdleShare(double wakeEvery) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) WaitForKeysUntilF10(wakeEvery);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kIdleSeconds);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < end) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 20) > 0 && read(master, buffer, sizeof buffer) <= 0) break;
  }
  const char f10[] = "\x1b[21~";
  [[maybe_unused]] const auto sent = write(master, f10, sizeof f10 - 1);
  while (read(master, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  close(master);
  const double used = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return used / kIdleSeconds;
}

void BM_IdleBlocked(benchmark::State& state) {
  double share = 0;
  for (auto _ : state) share = IdleShare(-1);
  state.counters["cpu_share"] = share;
}

void BM_IdleWakingEveryTick(benchmark::State& state) {
  double share = 0;
  for (auto _ : state) share = IdleShare(1.0 / qf::kTicksPerSecond);
  state.counters["cpu_share"] = share;
}

BENCHMARK(BM_IdleBlocked)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWakingEveryTick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
