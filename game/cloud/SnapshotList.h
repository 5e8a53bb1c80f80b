#pragma once
// Versions handed between the saved-games clients and their caller; an entry
// may be null (a version that could not be read).
#include <memory>
#include <vector>

namespace game {

class Snapshot;
using SnapshotPtr = std::shared_ptr<const Snapshot>;
using SnapshotList = std::vector<SnapshotPtr>;

}  // namespace game
