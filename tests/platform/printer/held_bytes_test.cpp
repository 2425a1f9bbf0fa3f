// What a signal handler finds held, taken at any moment while bytes are added and the place
// they are held in grows.
#include "platform/printer/held_bytes.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <csignal>
#include <memory>

namespace qf {
namespace {

// The byte that belongs at position n of what is held.
char PatternAt(std::size_t n) { return static_cast<char>('a' + n % 26); }

HeldBytes* watched = nullptr;
volatile std::sig_atomic_t looks = 0;
volatile std::sig_atomic_t wrongLooks = 0;

void LookAtWhatIsHeld(int) {
  if (watched == nullptr) return;
  const std::string_view held = watched->View();
  // The newest bytes, where an addition could show before it is whole, and a sample of the rest.
  const std::size_t tail = held.size() > 1024 ? held.size() - 1024 : 0;
  for (std::size_t n = 0; n < held.size(); n += n < tail ? 32749 : 1) {
    if (held[n] != PatternAt(n)) {
      wrongLooks = wrongLooks + 1;
      break;
    }
  }
  looks = looks + 1;
}

// Timer signals come every 200 microseconds while lines are added from empty, the place growing
// several times over, and emptied again: every look finds bytes that were added, in order, and
// nothing else.
TEST(HeldBytes, ASignalAtAnyMomentFindsOnlyWholeAddedBytes) {
  struct sigaction action {}, before{};
  action.sa_handler = LookAtWhatIsHeld;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(::sigaction(SIGALRM, &action, &before), 0);
  const itimerval every{{0, 200}, {0, 200}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);

  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  std::size_t rounds = 0;
  while (std::chrono::steady_clock::now() < until && rounds < 50) {
    auto held = std::make_unique<HeldBytes>();
    watched = held.get();
    for (std::size_t n = 1; held->size() < 2 * 1024 * 1024; n = n % 3000 + 7) {
      held->AppendWith(n, [&](char* at) {
        for (std::size_t i = 0; i < n; ++i) at[i] = PatternAt(at - held->View().data() + i);
      });
      if (n % 5 == 0) {
        std::string line;
        for (std::size_t i = 0; i < 40; ++i) line += PatternAt(held->size() + i);
        held->Append(line);
      }
    }
    held->Clear();
    watched = nullptr;
    ++rounds;
  }

  const itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::sigaction(SIGALRM, &before, nullptr);
  EXPECT_GT(looks, 100) << "the timer hardly came";
  EXPECT_EQ(wrongLooks, 0);
}

}  // namespace
}  // namespace qf
