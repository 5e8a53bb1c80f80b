// Deployment configuration: the shipped defaults, overridden by a file named
// in LANELOOP_CONFIG (the input up to its first NUL byte) and by environment
// variables (the rest, one NAME=value a line). What is loaded must be valid
// (a key of 16 ASCII characters or none, a known cloud service form) and no
// error may repeat a secret's value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSandbox.h"
#include "engine/core/Paths.h"
#include "game/core/Deployment.h"

namespace {

using fuzzing::Require;

const char* const SecretKeys[] = {"AesSecretKey", "CloudPassword"};
const char* const SecretEnvs[] = {"LANELOOP_AES_SECRET_KEY", "LANELOOP_CLOUD_PASSWORD"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    static const std::filesystem::path content = engine::Paths::ContentDir();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string file = input.substr(0, nul);
    std::map<std::string, std::string> env;
    if (nul != std::string::npos) {
        std::size_t at = nul + 1;
        while (at <= input.size()) {
            std::size_t end = input.find('\n', at);
            if (end == std::string::npos) end = input.size();
            const std::string line = input.substr(at, end - at);
            if (const auto eq = line.find('='); eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
            at = end + 1;
        }
    }
    const std::filesystem::path config = sandbox.Data() / "deployment.json";
    {
        std::ofstream out(config, std::ios::binary | std::ios::trunc);
        out << file;
    }
    env["LANELOOP_CONFIG"] = config.string();
    const auto loaded = game::Deployment::Load(content, [&](const std::string& name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    });

    const auto& s = loaded.settings;
    Require(s.AesSecretKey.empty() || game::Deployment::IsValidAesSecretKey(s.AesSecretKey), "a key that is not valid");
    Require(game::Deployment::IsValidCloudService(s.CloudService), "a cloud service that is not valid");

    // The same load with every secret's characters masked (valid stays valid)
    // must give the same errors: no message may depend on a secret's value.
    auto mask = [](std::string v) {
        for (char& c : v) c = (c >= 0x20 && c <= 0x7e) ? 'X' : '\x01';
        return v;
    };
    auto doc = nlohmann::json::parse(file, nullptr, false);
    bool masked = false;
    if (doc.is_object()) {
        for (const char* key : SecretKeys) {
            if (doc.contains(key) && doc[key].is_string()) {
                doc[key] = mask(doc[key].get<std::string>());
                masked = true;
            }
        }
    }
    auto maskedEnv = env;
    for (const char* name : SecretEnvs) {
        if (maskedEnv.count(name)) {
            maskedEnv[name] = mask(maskedEnv[name]);
            masked = true;
        }
    }
    if (masked) {
        if (doc.is_object()) {
            std::ofstream out(config, std::ios::binary | std::ios::trunc);
            out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        const auto again = game::Deployment::Load(content, [&](const std::string& name) -> std::optional<std::string> {
            const auto it = maskedEnv.find(name);
            if (it == maskedEnv.end()) return std::nullopt;
            return it->second;
        });
        if (again.errors != loaded.errors) {
            for (const auto& e : loaded.errors) std::fprintf(stderr, "deployment: error: %s\n", e.c_str());
            for (const auto& e : again.errors) std::fprintf(stderr, "deployment: masked: %s\n", e.c_str());
            Require(false, "an error depends on a secret's value");
        }
    }
    sandbox.Check();
    sandbox.Clean();
    return 0;
}
