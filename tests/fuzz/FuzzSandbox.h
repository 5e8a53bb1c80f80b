#pragma once
// Every fuzz target runs in a folder of its own: the data folder, a working
// folder and a home folder under one temporary directory. A parser may write
// into the data folder only; Check() stops the run when anything appears in
// the working or home folder, and Clean() empties the data folder between inputs.
// The working folder changes at the first input, so give libFuzzer absolute
// paths (scripts/fuzz does): it reads seed folders after that.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace fuzzing {

// A property that must hold for every input: the run stops with `what` when it does not.
inline void Require(bool holds, const std::string& what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
        std::abort();
    }
}

// Content ids: letters, digits, '-' and '_', 1 to 64 characters (never a path).
inline bool IsPlainId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

class Sandbox {
public:
    static Sandbox& Get() {
        static Sandbox sandbox;
        return sandbox;
    }

    const std::filesystem::path& Data() const { return data_; }

    // Anything written outside the data folder is a fault.
    void Check() const {
        for (const auto& dir : {work_, home_}) {
            std::error_code ec;
            if (std::filesystem::directory_iterator(dir, ec) != std::filesystem::directory_iterator()) {
                std::fprintf(stderr, "fuzz: something was written outside the data folder, in %s\n", dir.c_str());
                std::abort();
            }
        }
    }

    void Clean() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(data_, ec)) std::filesystem::remove_all(e.path(), ec);
    }

private:
    Sandbox() {
        char pattern[] = "/tmp/laneloop-fuzz-XXXXXX";
        const char* root = ::mkdtemp(pattern);
        if (root == nullptr) std::abort();
        root_ = root;
        data_ = root_ / "data";
        work_ = root_ / "work";
        home_ = root_ / "home";
        for (const auto& dir : {data_, work_, home_}) std::filesystem::create_directories(dir);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
        ::setenv("LANELOOP_DATA_DIR", data_.c_str(), 1);
        engine::Paths::SetDataDir(data_);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // refusals are expected by the million
        if (::chdir(work_.c_str()) != 0) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Get().root_, ec);
        });
    }

    std::filesystem::path root_, data_, work_, home_;
};

}  // namespace fuzzing
