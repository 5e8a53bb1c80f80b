// The cloud save envelope and its lineage checks: building, hashing and
// fingerprinting a 200-track payload, reading it back, and checking against a
// lineage of 1,000 parents.
#include <benchmark/benchmark.h>

#include <string>

#include "game/cloud/FetchedSnapshot.h"
#include "game/cloud/Fingerprint.h"
#include "game/cloud/ParentCollection.h"
#include "game/cloud/SavedState.h"
#include "game/persistence/Crypto.h"

namespace {

using game::Bytes;

struct Key {
    Key() { game::Crypto::SetAesSecretKey(std::string("BenchmarkKey-001")); }
};

// The encrypted document of 200 tracks and 50 cars, as the cloud payload is.
Bytes Payload200() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CloudSaveData>\n  <Coins>123456</Coins>\n"
                      "  <Premium>false</Premium>\n  <Tracks>\n";
    for (int i = 0; i < 200; ++i) {
        xml += "    <Track>\n      <Id>track-" + std::to_string(i) + "</Id>\n      <Score>" +
               std::to_string(1000 + i * 7) + "</Score>\n      <Games>" + std::to_string(i % 37) +
               "</Games>\n    </Track>\n";
    }
    xml += "  </Tracks>\n  <Cars>\n";
    for (int i = 0; i < 50; ++i) {
        xml += "    <Car>\n      <Id>car-" + std::to_string(i) + "</Id>\n      <Favourite>true</Favourite>\n    </Car>\n";
    }
    xml += "  </Cars>\n</CloudSaveData>\n";
    return game::Crypto::Encrypt(Bytes(xml.begin(), xml.end()));
}

game::ParentCollection Lineage(int n, const std::string& prefix) {
    game::ParentCollection c;
    for (int i = 0; i < n; ++i) {
        c.Add(prefix + std::to_string(i % 7), game::Crypto::HashData(Bytes{static_cast<std::uint8_t>(i),
                                                                             static_cast<std::uint8_t>(i >> 8)}));
    }
    return c;
}

// What a save does with the payload before it is committed: the envelope
// bytes, the payload's hash and the fingerprint of the written state.
void BM_CloudEnvelopeBuildHashFingerprint(benchmark::State& st) {
    Key key;
    const Bytes payload = Payload200();
    const game::ParentCollection parents = Lineage(10, "P");
    for (auto _ : st) {
        game::ParentCollection lineage = parents;
        Bytes envelope = game::SavedState::Serialize(std::string("AbCdEfGhIj"), payload, &lineage);
        benchmark::DoNotOptimize(game::Crypto::HashData(payload));
        game::SavedState state;
        state.InstallationId = "AbCdEfGhIj";
        state.Parents = std::move(lineage);
        state.GameData = payload;
        benchmark::DoNotOptimize(game::Fingerprint::Create(state));
        benchmark::DoNotOptimize(envelope);
    }
    st.counters["payload_bytes"] = static_cast<double>(payload.size());
}
BENCHMARK(BM_CloudEnvelopeBuildHashFingerprint)->Unit(benchmark::kMicrosecond);

// What a sync does with the bytes it read: decrypt, parse, fingerprint.
void BM_CloudFetchedSnapshot(benchmark::State& st) {
    Key key;
    game::ParentCollection parents = Lineage(10, "P");
    const Bytes envelope = game::SavedState::Serialize(std::string("AbCdEfGhIj"), Payload200(), &parents);
    for (auto _ : st) benchmark::DoNotOptimize(game::FetchedSnapshot(envelope));
    st.counters["envelope_bytes"] = static_cast<double>(envelope.size());
}
BENCHMARK(BM_CloudFetchedSnapshot)->Unit(benchmark::kMicrosecond);

// Both checks and the lineage of the next write, with 1,000 parents in the
// slot and 1,000 in the local fingerprint.
void BM_CloudLineageCheck1000(benchmark::State& st) {
    Key key;
    game::ParentCollection slotParents = Lineage(1000, "S");
    const game::SavedState slot = game::SavedState::Create(
        game::SavedState::Serialize(std::string("OtherInst1"), Payload200(), &slotParents));
    game::Fingerprint agreed;
    agreed.InstallationId = "OtherInst0";
    agreed.GameDataHash = game::Crypto::HashData(Bytes{1, 2, 3});
    agreed.Parents = Lineage(1000, "L");
    const game::Snapshot local(Payload200(), agreed.Serialize());
    for (auto _ : st) {
        benchmark::DoNotOptimize(game::SavedState::CheckForSync(&slot, std::string("AbCdEfGhIj"), local));
        benchmark::DoNotOptimize(game::SavedState::CheckForSave(&slot, std::string("AbCdEfGhIj"), local));
    }
}
BENCHMARK(BM_CloudLineageCheck1000)->Unit(benchmark::kMicrosecond);

void BM_CloudGenerate1000(benchmark::State& st) {
    Key key;
    game::Fingerprint agreed;
    agreed.InstallationId = "OtherInst0";
    agreed.GameDataHash = game::Crypto::HashData(Bytes{1, 2, 3});
    agreed.Parents = Lineage(1000, "L");
    const game::Snapshot local(Payload200(), agreed.Serialize());
    for (auto _ : st) benchmark::DoNotOptimize(game::ParentCollection::Generate(local));
}
BENCHMARK(BM_CloudGenerate1000)->Unit(benchmark::kMicrosecond);

}  // namespace
