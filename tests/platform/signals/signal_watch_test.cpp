/*
 * Checks that signal_watch takes over SIGTERM and SIGUSR2 on either way of installing, and that
 * Uninstall restores what was there before.
 */
#include "platform/signals/signal_watch.h"

#include <gtest/gtest.h>

#include <csignal>

namespace qf {
namespace {

void CallersHandler(int) {}

using Handler = void (*)(int);

Handler HandlerOf(int signal) {
  struct sigaction current {};
  // A null new action only reads the current one.
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST(SignalWatch, UninstallPutsTheCallersHandlersBack) {
  struct Case {
    const char* name;
    bool (*install)();
  };
  for (const Case& c : {Case{"with a terminal", signal_watch::Install},
                        Case{"without a terminal", signal_watch::InstallWithoutTerminal}}) {
    SCOPED_TRACE(c.name);
    // One signal starts with a handler of its own and the other with the default, so both kinds
    // must come back.
    std::signal(SIGTERM, CallersHandler);
    std::signal(SIGUSR2, SIG_DFL);
    ASSERT_TRUE(c.install());
    EXPECT_NE(HandlerOf(SIGTERM), CallersHandler);
    EXPECT_NE(HandlerOf(SIGUSR2), SIG_DFL);
    signal_watch::Uninstall();
    EXPECT_EQ(HandlerOf(SIGTERM), CallersHandler);
    EXPECT_EQ(HandlerOf(SIGUSR2), SIG_DFL);
    // A second Uninstall must leave the restored handlers alone.
    signal_watch::Uninstall();
    EXPECT_EQ(HandlerOf(SIGTERM), CallersHandler);
  }
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
}  // namespace qf
