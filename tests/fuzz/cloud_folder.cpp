// A folder cloud slot as a sync tool leaves it: the slot and conflict copies
// beside it ("savedgame.sync-conflict-…"), separated by "----" in the input.
// First byte odd: each part is XML, encrypted first so that versions can be
// envelopes with dates; even: the parts are the files' bytes as found.
// Opening must succeed, keep every version (the slot or "kept-aside/"), leave
// the latest valid envelope in the slot, and open again to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzKey.h"
#include "FuzzSandbox.h"
#include "game/cloud/LaneloopCloudSavedGamesClient.h"
#include "game/persistence/Crypto.h"
#include "platform/gamesservice/FolderSavedGameStore.h"

namespace {

using fuzzing::Require;

namespace fs = std::filesystem;
using game::LaneloopCloudSavedGamesClient;

game::Bytes ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return game::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& file, const game::Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::UseFuzzKey();
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size == 0) return 0;
    const bool encrypt = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<game::Bytes> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find("----", at);
        const std::string_view part = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        const game::Bytes plain(part.begin(), part.end());
        parts.push_back(encrypt && !plain.empty() ? game::Crypto::Encrypt(plain) : plain);
        if (end == std::string_view::npos || parts.size() == 6) break;
        at = end + 4;
    }

    const fs::path folder = sandbox.Data() / "cloud";
    fs::create_directories(folder);
    const std::string name = "savedgame";
    std::vector<game::Bytes> versions;  // every version that is a file
    if (!parts[0].empty()) {
        Write(folder / name, parts[0]);
        versions.push_back(parts[0]);
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        Write(folder / (name + ".sync-conflict-2026010" + std::to_string(i) + "-120000-ABCDEFG"), parts[i]);
        versions.push_back(parts[i]);
    }

    std::optional<platform::SavedAt> latest;
    for (const auto& v : versions) {
        const auto at = LaneloopCloudSavedGamesClient::EnvelopeDate(v);
        if (at && (!latest || *at > *latest)) latest = at;
    }

    platform::FolderSavedGameStore store(folder, false, "Ann");
    const auto opened = store.Open(name, &LaneloopCloudSavedGamesClient::EnvelopeDate);
    Require(opened.Status == platform::RequestStatus::Success && opened.Game, "open failed: " + opened.ErrorText);
    if (latest) {
        Require(LaneloopCloudSavedGamesClient::EnvelopeDate(opened.Game->Data) == latest,
                "the slot does not hold the latest valid envelope");
    }

    // Every version is still a file: the slot, or kept aside.
    std::multiset<game::Bytes> kept;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        if (e.is_regular_file() && !e.path().filename().string().starts_with(".")) kept.insert(ReadAll(e.path()));
    }
    for (const auto& v : versions) Require(kept.count(v) > 0, "a version was lost");
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        Require(!platform::FolderSavedGameStore::IsConflictCopy(e.path().filename().string(), name),
                "a conflict copy stayed beside the slot");
    }

    const auto again = store.Open(name, &LaneloopCloudSavedGamesClient::EnvelopeDate);
    Require(again.Game && again.Game->Data == opened.Game->Data, "opening again gives other bytes");
    sandbox.Check();
    sandbox.Clean();
    return 0;
}
