// The fingerprint text kept in the game state (and so in every save file and
// cloud payload). First byte 0: the rest is the text as stored; otherwise the
// rest is XML, encrypted and Base64-encoded first so that the fuzzer reaches
// the reader. A fingerprint that reads must write back to the same text form
// and read again to itself; its short form must agree; the lineage generated
// from it holds it first and never a pair twice.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

#include "FuzzKey.h"
#include "FuzzSandbox.h"
#include "game/cloud/Fingerprint.h"
#include "game/cloud/ParentCollection.h"
#include "game/cloud/Snapshot.h"
#include "game/persistence/Crypto.h"

namespace {

using fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::UseFuzzKey();
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::string text = data[0] == 0 ? std::string(rest.begin(), rest.end())
                                          : game::Crypto::ToBase64(game::Crypto::Encrypt(rest));

    const auto read = game::Fingerprint::Deserialize(text);
    const auto head = game::Fingerprint::DeserializeWithoutParents(text);
    Require(read.has_value() == head.has_value(), "the short form reads differently");
    if (!read) return 0;
    Require(head->InstallationId == read->InstallationId && head->GameDataHash == read->GameDataHash,
            "the short form disagrees");
    Require(!head->Parents, "the short form read a lineage");

    const std::string written = read->Serialize();
    const auto back = game::Fingerprint::Deserialize(written);
    Require(back.has_value(), "a written fingerprint does not read");
    Require(back->InstallationId == read->InstallationId && back->GameDataHash == read->GameDataHash &&
                back->Parents == read->Parents,
            "a written fingerprint reads back differently");
    Require(back->Serialize() == written, "writing is not deterministic");

    const game::Snapshot local(std::nullopt, text);
    const game::ParentCollection lineage = game::ParentCollection::Generate(local);
    Require(!lineage.empty() && lineage[0].InstallationId == read->InstallationId &&
                lineage[0].GameDataHash == read->GameDataHash,
            "the lineage does not start with the fingerprint");
    std::set<std::pair<std::optional<std::string>, std::optional<std::string>>> seen;
    for (const auto& p : lineage) Require(seen.emplace(p.InstallationId, p.GameDataHash).second, "a pair twice");
    sandbox.Check();
    return 0;
}
