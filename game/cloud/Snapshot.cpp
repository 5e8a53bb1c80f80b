/*
 * Compares payloads by hash, passing an absent one as null.
 */
#include "game/cloud/Snapshot.h"

namespace game {

bool Snapshot::DataEquals(const std::optional<Bytes>& data) const {
    return Crypto::HashData(Data ? &*Data : nullptr) == Crypto::HashData(data ? &*data : nullptr);
}

}  // namespace game
