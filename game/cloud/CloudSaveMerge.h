#pragma once
// The cloud payload read from, and written into, the local progress. Only
// coins, Premium, the standard tracks and the cars with their favourite
// marks are touched; the installation id, the daily video count, the review
// flag, practice tracks and every other preference stay as they are.
#include "game/cloud/CloudSaveData.h"

namespace game {

struct Catalogue;

namespace cloud_merge {

// Standard tracks that are unlocked or free and cars that are owned or free, in catalogue order.
[[nodiscard]] CloudSaveData FromLocalState(const Catalogue& catalogue);

// The cloud version wins: every standard track and car of the catalogue is
// set from its entry (the first one with its id) or removed when it has none.
// Negative coins, scores and games become 0 (the entry still counts); ids the
// catalogue does not know are skipped. Marks the store dirty; saving and the
// refresh of the displays are the caller's.
void IntoLocalState(const CloudSaveData& data, const Catalogue& catalogue);

}  // namespace cloud_merge
}  // namespace game
