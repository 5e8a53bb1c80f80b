#include "engine/app/QuitSignals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

using engine::QuitSignals;

// In a child: the handlers must never take down the test runner.
int InChild(void (*body)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The first signal of each kind is a quit request read by the loop; the process lives on.
TEST(QuitSignals, AFirstSignalIsARequestNotAnEnd) {
    EXPECT_EQ(InChild([] {
                  if (!QuitSignals::Install()) _exit(10);
                  if (QuitSignals::Pending()) _exit(11);
                  for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
                      QuitSignals::Install();  // a fresh count per signal
                      ::raise(s);
                      if (!QuitSignals::Pending()) _exit(12);
                      if (QuitSignals::Pending()) _exit(13);  // read once
                  }
              }),
              0);
}

// A second signal while the game is still saving leaves at once.
TEST(QuitSignals, ASecondSignalLeavesAtOnce) {
    EXPECT_EQ(InChild([] {
                  QuitSignals::Install();
                  ::raise(SIGTERM);
                  ::raise(SIGTERM);
                  _exit(20);  // not reached
              }),
              128 + SIGTERM);
}

}  // namespace
