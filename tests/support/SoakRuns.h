#pragma once
// Robustness tests run a short form in every test run; scripts/soak runs them
// long by setting a count in the environment, and reads the figures they print
// as one "soak <name>: ..." line.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// The count from the environment variable `name` when set to a positive number, else `fallback`.
inline int SoakCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value <= 100'000'000 ? static_cast<int>(value) : fallback;
}

inline void SoakFigures(const std::string& name, const std::string& figures) {
    std::printf("soak %s: %s\n", name.c_str(), figures.c_str());
    std::fflush(stdout);
}

}  // namespace testsupport
