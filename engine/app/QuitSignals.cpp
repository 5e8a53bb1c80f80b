/*
 * Turns the quit signals into bytes on a non-blocking pipe: the handler writes, Pending() drains,
 * and an atomic counter shared with Install() and Uninstall() marks a repeat.
 */
#include "engine/app/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace engine {
namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

int pipeRead = -1;
int pipeWrite = -1;
std::atomic<int> received{0};

// Pending() does not reset the counter, so a second signal exits even after the first was read:
// SIGINT, number 2, gives status 130.
extern "C" void OnQuitSignal(int signal) {
    // Only async-signal-safe calls here.
    if (received.fetch_add(1) > 0) _exit(128 + signal);
    // The interrupted code may be about to read errno.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeWrite, &byte, 1);
    errno = saved;
}

}  // namespace

bool QuitSignals::Install() {
    if (pipeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
        pipeRead = fds[0];
        pipeWrite = fds[1];
    }
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : Signals) ::sigaction(s, &action, nullptr);
    return true;
}

bool QuitSignals::Pending() {
    if (pipeRead < 0) return false;
    bool any = false;
    char buffer[16];
    while (::read(pipeRead, buffer, sizeof buffer) > 0) any = true;
    return any;
}

void QuitSignals::Uninstall() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int s : Signals) ::sigaction(s, &action, nullptr);
    // A leftover byte would read as a quit after the next Install().
    Pending();
    received = 0;
}

}  // namespace engine
