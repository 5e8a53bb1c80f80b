/*
 * Runs the server as a child process and tracks it by two values, its pid and its port. A test can
 * ask Available first and then call Start, which spawns the child and polls the port until a
 * connection is accepted. Stop ends the child but leaves the port number alone, so a later Start
 * serves at the same address and Url stays the same. The destructor calls Stop as well.
 */
#pragma once
// `rclone serve webdav` over a temporary folder, on a free port of 127.0.0.1,
// with a user and password; started and stopped by the test.
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cloudtest {

class RcloneWebDav {
public:
    static constexpr const char* User = "ann";
    static constexpr const char* Password = "s3cret-Pa55word";

    static bool Available() { return ::access("/usr/bin/rclone", X_OK) == 0 || !Which().empty(); }

    // Serves `root`; false when the server did not come up.
    bool Start(const std::filesystem::path& root, const std::string& password = Password) {
        if (port_ == 0) port_ = FreePort();  // a restart keeps the address
        const std::string rclone = Which().empty() ? "/usr/bin/rclone" : Which();
        std::vector<std::string> args = {rclone,   "serve",     "webdav",       root.string(), "--addr",
                                         "127.0.0.1:" + std::to_string(port_), "--user", User,
                                         "--pass", password,    "--config",     "/dev/null"};
        // argv points into the strings of `args`, so `args` must not change until the spawn is
        // done. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Success means only that the process was created, not that it listens yet. The pid is
        // overwritten here, so call Stop before starting again.
        const int rc = ::posix_spawn(&pid_, rclone.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            return false;
        }
        // Up to 200 tries 25 ms apart, about 5 seconds. After a timeout pid_ stays set, so Stop
        // can still end the child.
        for (int i = 0; i < 200; ++i) {
            if (Accepts()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    void Stop() {
        // Without this guard kill would get -1, which signals every process the user may signal.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~RcloneWebDav() { Stop(); }

    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/cloud/"; }
    [[nodiscard]] int Port() const { return port_; }

private:
    static std::string Which() {
        for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
            const std::string path = std::string(dir) + "rclone";
            if (::access(path.c_str(), X_OK) == 0) return path;
        }
        return {};
    }
    // Binding to port 0 lets the kernel pick a number, which getsockname reads back. The socket is
    // closed so that the server can bind that port.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }
    [[nodiscard]] bool Accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace cloudtest
