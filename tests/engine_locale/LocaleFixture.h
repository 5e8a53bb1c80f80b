#pragma once
// A clean localization state per test: no locale variables, nothing forced,
// tables read again; optionally a content folder of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/locale/Localization.h"

class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : Variables) {
            const char* v = std::getenv(name);
            saved[name] = v != nullptr ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(name);
        }
        engine::Localization::Reset();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
        }
        if (!contentDir.empty()) {
            engine::Paths::SetContentDir({});
            std::filesystem::remove_all(contentDir);
        }
        engine::Log::SetSink({});
        engine::Localization::Reset();
    }

    // Points the content folder at a temporary one holding these tables.
    void UseTables(const std::map<std::string, std::string>& files) {
        contentDir = std::filesystem::temp_directory_path() / ("laneloop_locale_" + std::to_string(::getpid()));
        std::filesystem::create_directories(contentDir / "strings");
        for (const auto& [language, json] : files) std::ofstream(contentDir / "strings" / (language + ".json")) << json;
        engine::Paths::SetContentDir(contentDir);
        engine::Localization::Reset();
    }

    // Collects warnings and errors from now on.
    std::vector<std::string>& CaptureLog() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) logged.emplace_back(text);
        });
        return logged;
    }

    static constexpr const char* Variables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::map<std::string, std::optional<std::string>> saved;
    std::filesystem::path contentDir;
    std::vector<std::string> logged;
};
