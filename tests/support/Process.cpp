/*
 * Starts child programs with fork and execv and turns the way they end into one number. A caller
 * either runs a program to its end and gets its output back through a pipe, or starts it in the
 * background and later hands the pid to the stop or the wait function. Both of those reap the
 * child, after which the system may reuse the number, so a pid is handed over once.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv, int timeoutSeconds) {
    ProcessResult result;
    int pipefd[2];
    if (pipe(pipefd) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        // putenv keeps the pointer instead of copying the text. That holds here because the
        // child's copy of extraEnv stays in place until execv takes over the environment.
        for (const auto& kv : extraEnv) putenv(const_cast<char*>(kv.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves the stdio buffers inherited from the parent
        // unflushed, so its pending text is not printed twice.
        _exit(127);
    }
    // The parent's own write end must go, or read would never report the end of the output.
    close(pipefd[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buf[4096];
    for (;;) {
        int wait = -1;
        if (timeoutSeconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                // SIGKILL: a hung process may ignore anything gentler.
                kill(pid, SIGKILL);
                result.timedOut = true;
                break;
            }
            wait = static_cast<int>(left.count());
        }
        pollfd fd{pipefd[0], POLLIN, 0};
        const int ready = poll(&fd, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        const ssize_t n = read(pipefd[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.output.append(buf, static_cast<std::size_t>(n));
    }
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal becomes 128 plus its number, so the timeout's SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

int StartProgram(const std::string& program, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

void StopProgram(int pid) {
    // kill takes 0 and negative numbers as process groups or every process, so the -1 of a failed
    // fork must not reach it.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

int WaitProgram(int pid, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return -1;
        // The child is looked at before the clock, so even a timeout of 0 catches one that has
        // already ended.
        if (std::chrono::steady_clock::now() >= deadline) {
            StopProgram(pid);
            return -1;
        }
        usleep(20 * 1000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string GamePath() { return std::string(LANELOOP_BINARY_DIR) + "/app/laneloop"; }
std::string ToolPath(const std::string& tool) { return std::string(LANELOOP_BINARY_DIR) + "/tools/laneloop-" + tool; }

std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X's, so pattern itself becomes the result.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace testsupport
