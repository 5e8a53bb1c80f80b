/*
 * Leaves encoding and decoding to Serializer and turns the standard exceptions of decoding into an
 * error text.
 */
#include "game/cloud/CloudSaveData.h"

#include <exception>

#include "game/persistence/Serializer.h"

namespace game {

Bytes CloudSaveData::ToBytes() const { return Serializer::Serialize(*this, true); }

CloudSaveData::Decoded CloudSaveData::FromBytes(const std::optional<Bytes>& bytes) {
    Decoded out;
    if (!bytes || bytes->empty()) {
        out.Error = "no data";
        return out;
    }
    try {
        out.Data = Serializer::Deserialize<CloudSaveData>(std::span<const std::uint8_t>(*bytes), true);
        // Decoding can also end without a record and without throwing; this gives that case a
        // reason too.
        if (!out.Data) out.Error = "empty document";
    } catch (const std::exception& e) {
        out.Error = e.what();
    }
    return out;
}

}  // namespace game
