/*
 * Installs handlers for a fixed set of fatal signals and, while enabled, writes a text report when
 * one arrives. Install copies the folder and build text into static buffers, so the handler needs
 * no heap or std::string; Handle then assembles the file name and heading in Text buffers on its
 * stack. The enabled flag decides only whether a report is written: the signal is raised again
 * either way. Install must come first, and Uninstall restores the actions it saved.
 */
#include "platform/appservices/FatalSignalHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <system_error>

namespace platform {
namespace {

constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t SignalCount = sizeof(Signals) / sizeof(Signals[0]);

char folderText[1024];
char buildText[128];
std::atomic<bool> enabled{false};
std::atomic<bool> installed{false};
struct sigaction previous[SignalCount];
// Room for the handler when the fault was a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// A flag built on a lock could deadlock if the signal interrupted a thread holding that lock.
static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads this flag");

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

// A fixed buffer filled without allocating.
struct Text {
    char data[1400];
    std::size_t size = 0;
    void Add(const char* s) {
        while (*s != '\0' && size + 1 < sizeof(data)) data[size++] = *s++;
        data[size] = '\0';
    }
    void Add(long long value) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        // Negating in unsigned arithmetic also works for the smallest long long, whose positive
        // counterpart does not fit the signed type. For -42, v is 42, the digits are stored as 2
        // then 4, and the loop below writes them backwards after the sign.
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0 && n < 23);
        if (negative) Add("-");
        while (n > 0 && size + 1 < sizeof(data)) data[size++] = digits[--n];
        data[size] = '\0';
    }
};

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may accept only part of the data, so the loop advances by what was taken. On an
        // error it gives up, leaving a shorter report.
        const ssize_t n = write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void Handle(int sig, siginfo_t*, void*) {
    const int savedErrno = errno;
    if (enabled.load()) {
        Text path;
        path.Add(folderText);
        path.Add("/fatal-");
        path.Add(static_cast<long long>(time(nullptr)));
        path.Add("-");
        path.Add(static_cast<long long>(getpid()));
        path.Add(".txt");
        const int fd = open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            Text head;
            head.Add("Laneloop crash report\nsignal: ");
            head.Add(static_cast<long long>(sig));
            head.Add(" (");
            head.Add(SignalName(sig));
            head.Add(")\nbuild: ");
            head.Add(buildText);
            head.Add("\ntime: ");
            head.Add(static_cast<long long>(time(nullptr)));
            head.Add("\nbacktrace:\n");
            WriteAll(fd, head.data, head.size);
            void* frames[64];
            const int count = backtrace(frames, 64);
            backtrace_symbols_fd(frames, count, fd);
            close(fd);
        }
    }
    // The signal stays blocked while its handler runs, so the raise below remains pending and
    // takes effect when Handle returns.
    errno = savedErrno;
    // The handler was installed with SA_RESETHAND: this raise ends the process the default way.
    raise(sig);
}

}  // namespace

bool FatalSignalHandler::Install(const std::filesystem::path& crashFolder, const std::string& build) {
    const std::string folder = crashFolder.string();
    // The terminator must fit too, so the longest accepted path is 1023 bytes. Refusing here
    // leaves earlier settings untouched.
    if (folder.size() + 1 > sizeof(folderText)) return false;
    std::error_code ec;
    std::filesystem::create_directories(crashFolder, ec);
    std::memcpy(folderText, folder.c_str(), folder.size() + 1);
    const std::size_t buildSize = std::min(build.size(), sizeof(buildText) - 1);
    std::memcpy(buildText, build.data(), buildSize);
    buildText[buildSize] = '\0';
    // The first backtrace loads its unwinder, which may allocate: do it here, not in the handler.
    void* warm[4];
    backtrace(warm, 4);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    sigaltstack(&stack, nullptr);

    // A repeated Install refreshes the folder and build text but stops here. Registering again
    // would save Handle itself as the previous action, and Uninstall could no longer restore the
    // original.
    if (installed.exchange(true)) return true;
    for (std::size_t i = 0; i < SignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = &Handle;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(Signals[i], &action, &previous[i]);
    }
    return true;
}

void FatalSignalHandler::SetEnabled(bool value) { enabled.store(value); }

void FatalSignalHandler::Uninstall() {
    if (!installed.exchange(false)) return;
    for (std::size_t i = 0; i < SignalCount; ++i) sigaction(Signals[i], &previous[i], nullptr);
}

}  // namespace platform
