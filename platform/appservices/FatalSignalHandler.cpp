/*
 * Writes a text report when the process gets a fatal signal, then lets the signal end it. Install
 * does the preparation that a crashed process can no longer rely on: it copies the texts into
 * static buffers, records the loaded modules, warms up backtrace and sets a spare stack. Handle
 * works from that static data and from buffers on its stack. Reports are off until
 * SetEnabled(true), but the installed handler passes the signal on either way.
 */
#include "platform/appservices/FatalSignalHandler.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>

namespace platform {
namespace {

constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t SignalCount = sizeof(Signals) / sizeof(Signals[0]);

// Plain static arrays, so the handler can read them without touching the heap, which may be
// damaged or locked at the time of the crash.
char folderText[1024];
char buildText[128];
std::atomic<bool> enabled{false};
std::atomic<bool> installed{false};
// The actions found at install time, in the order of Signals; Uninstall puts them back.
struct sigaction previous[SignalCount];
// Room for the handler when the fault was a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// A flag built on a lock could block for ever if the signal interrupted the thread holding it.
static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads this flag");

// The loaded modules, taken at install time: the handler names a frame by its
// module's file name and offset (never the install path, which may hold the
// user's name) and lists the modules' build ids to match them with symbols.
struct Module {
    // The range includes start and excludes end.
    std::uintptr_t start = 0, end = 0;
    char name[64] = {};
    // Room for 20 bytes as 40 hex digits, plus the terminator.
    char buildId[41] = {};
};
// Modules beyond the table's room are left out, and frames inside them are printed as "?+" with
// the raw address.
Module modules[96];
std::size_t moduleCount = 0;

// Copies the part after the last slash and cuts it to fit, so "/usr/lib/libm.so.6" becomes
// "libm.so.6". The room must be at least 1 for the terminator.
void CopyName(char* to, std::size_t room, const char* path) {
    const char* base = std::strrchr(path, '/');
    base = base != nullptr ? base + 1 : path;
    std::size_t n = 0;
    while (base[n] != '\0' && n + 1 < room) {
        to[n] = base[n];
        ++n;
    }
    to[n] = '\0';
}

void ReadBuildId(const dl_phdr_info* info, Module& module) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            // Name and content are each padded to a multiple of 4, so a name size of 5 takes 8
            // bytes.
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                std::size_t n = 0;
                // The bound leaves space for two digits and the terminator; longer ids are cut
                // after 20 bytes.
                for (std::size_t b = 0; b < note->n_descsz && n + 2 < sizeof(module.buildId); ++b) {
                    const auto v = static_cast<unsigned char>(desc[b]);
                    module.buildId[n++] = "0123456789abcdef"[v >> 4];
                    module.buildId[n++] = "0123456789abcdef"[v & 15];
                }
                module.buildId[n] = '\0';
                return;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
}

// Called once per loaded module by dl_iterate_phdr; a non-zero result ends the walk, here when the
// table is full.
int CollectModule(dl_phdr_info* info, std::size_t, void*) {
    if (moduleCount >= sizeof(modules) / sizeof(modules[0])) return 1;
    Module& module = modules[moduleCount];
    module.start = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        module.start = std::min<std::uintptr_t>(module.start, info->dlpi_addr + ph.p_vaddr);
        module.end = std::max<std::uintptr_t>(module.end, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    // Without a loadable segment start stays at its maximum, so the entry is skipped and its slot
    // goes to the next module.
    if (module.start >= module.end) return 0;
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        CopyName(module.name, sizeof(module.name), info->dlpi_name);
    } else {
        char exe[1024];
        // The main program is listed with an empty name, so its file name comes from the link.
        // readlink adds no terminator, hence the byte held back.
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        exe[n > 0 ? n : 0] = '\0';
        CopyName(module.name, sizeof(module.name), n > 0 ? exe : "program");
    }
    ReadBuildId(info, module);
    ++moduleCount;
    return 0;
}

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
    // After each Add the text is terminated and size is below the array's length; whatever does
    // not fit is cut off silently.
    char data[1400];
    std::size_t size = 0;
    void Add(const char* s) {
        while (*s != '\0' && size + 1 < sizeof(data)) data[size++] = *s++;
        data[size] = '\0';
    }
    void AddHex(std::uintptr_t value) {
        char digits[20];
        int n = 0;
        // Digits come out lowest first and are copied backwards below: 0x1f yields "f", "1" and
        // then "0x1f". The do loop makes zero print one digit.
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value != 0 && n < 19);
        Add("0x");
        while (n > 0 && size + 1 < sizeof(data)) data[size++] = digits[--n];
        data[size] = '\0';
    }
    void Add(long long value) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        // Negating as unsigned also works for the smallest long long, whose positive value does
        // not fit the signed type.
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

// Repeats after a partial write. An error ends the loop, and the report keeps what was written up
// to then.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The signal is blocked while its own handler runs, so the raise at the end takes effect on
// return, when the action is already back to the default.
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
            // The head is written before the stack is walked, so it is on disk even if unwinding
            // faults again.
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
            bool used[sizeof(modules) / sizeof(modules[0])] = {};
            for (int i = 0; i < count; ++i) {
                const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
                Text line;
                line.Add("#");
                line.Add(static_cast<long long>(i));
                line.Add(" ");
                std::size_t m = 0;
                while (m < moduleCount && (address < modules[m].start || address >= modules[m].end)) ++m;
                if (m < moduleCount) {
                    used[m] = true;
                    line.Add(modules[m].name);
                    line.Add("+");
                    // The offset does not depend on where the module was loaded: an address of
                    // 0x5a20 in a module starting at 0x5000 gives "+0x a20" without the space.
                    line.AddHex(address - modules[m].start);
                } else {
                    line.Add("?+");
                    line.AddHex(address);
                }
                line.Add("\n");
                WriteAll(fd, line.data, line.size);
            }
            WriteAll(fd, "modules:\n", 9);
            for (std::size_t m = 0; m < moduleCount; ++m) {
                // Only modules that a frame fell into are listed, since only their symbols are
                // needed to read the backtrace.
                if (!used[m]) continue;
                Text line;
                line.Add(modules[m].name);
                line.Add(" build-id ");
                line.Add(modules[m].buildId[0] != '\0' ? modules[m].buildId : "none");
                line.Add("\n");
                WriteAll(fd, line.data, line.size);
            }
            close(fd);
        }
    }
    errno = savedErrno;
    // The handler was installed with SA_RESETHAND: this raise ends the process the default way.
    raise(sig);
}

}  // namespace

bool FatalSignalHandler::Install(const std::filesystem::path& crashFolder, const std::string& build) {
    const std::string folder = crashFolder.string();
    // Counts the terminator and is tested before anything changes, so a refused call leaves an
    // earlier installation as it was.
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
    moduleCount = 0;
    dl_iterate_phdr(&CollectModule, nullptr);

    // An overflowed stack has no room for a handler. sigaltstack applies to the calling thread
    // alone, so this covers the thread that runs Install.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    sigaltstack(&stack, nullptr);

    // A repeated call refreshes the texts and modules but stops here; registering again would
    // store Handle itself in previous, and Uninstall could not restore the real actions.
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
    // Without an installation there is nothing to restore; clearing the flag also lets a later
    // Install register the handlers again.
    if (!installed.exchange(false)) return;
    for (std::size_t i = 0; i < SignalCount; ++i) sigaction(Signals[i], &previous[i], nullptr);
}

}  // namespace platform
