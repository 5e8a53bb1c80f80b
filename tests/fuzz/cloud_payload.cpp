// The cloud payload inside an envelope (coins, the level-ads flag, tracks and
// cars), as a sync reads it from another installation. First byte 0: the rest
// is the payload's bytes as found; otherwise the rest is XML, encrypted first
// so that the fuzzer reaches the reader. Reading never throws; a payload that
// reads writes back to the same record, and always to the same bytes (the
// lineage hashes rely on it).
#include <cstdint>
#include <span>

#include "FuzzKey.h"
#include "FuzzSandbox.h"
#include "game/cloud/CloudSaveData.h"
#include "game/persistence/Crypto.h"

namespace {

using fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::UseFuzzKey();
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const game::Bytes bytes = data[0] == 0 ? game::Bytes(rest.begin(), rest.end()) : game::Crypto::Encrypt(rest);
    const auto decoded = game::CloudSaveData::FromBytes(bytes);
    Require(decoded.Data.has_value() != !decoded.Error.empty(), "a payload both read and refused, or neither");
    if (!decoded.Data) return 0;
    const game::Bytes written = decoded.Data->ToBytes();
    const auto back = game::CloudSaveData::FromBytes(written);
    Require(back.Data.has_value(), "a written payload does not read: " + back.Error);
    Require(*back.Data == *decoded.Data, "a written payload reads back differently");
    Require(back.Data->ToBytes() == written, "writing a payload is not deterministic");
    sandbox.Check();
    return 0;
}
