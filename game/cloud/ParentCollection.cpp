/*
 * Keeps lineage entries in insertion order in a vector, with a hash index beside it that maps each
 * pair to its position. Adding and looking up go through HashOf and Find, and whatever changes the
 * vector must keep the index in step. Generate builds a lineage from the fingerprints of several
 * snapshots.
 */
#include "game/cloud/ParentCollection.h"

#include <algorithm>

#include "game/cloud/Fingerprint.h"
#include "game/cloud/Snapshot.h"

namespace game {

ParentCollection::ParentCollection(std::vector<Parent> entries) {
    entries_.reserve(entries.size());
    index_.reserve(entries.size());
    for (Parent& p : entries) {
        // Hashed before the entry is moved from below.
        const std::size_t h = HashOf(p.InstallationId, p.GameDataHash);
        if (Find(h, p.InstallationId, p.GameDataHash)) continue;
        // The current size is the position the entry is about to take, so the index line must come
        // before the push.
        index_.emplace(h, entries_.size());
        entries_.push_back(std::move(p));
    }
}

// Null and empty hash apart: a null part mixes in a constant no string hash is tied to.
std::size_t ParentCollection::HashOf(const std::optional<std::string>& id, const std::optional<std::string>& hash) {
    const std::size_t a = id ? std::hash<std::string>{}(*id) : 0x9e3779b97f4a7c15ull;
    const std::size_t b = hash ? std::hash<std::string>{}(*hash) : 0xc2b2ae3d27d4eb4full;
    // The two parts are mixed unevenly, so swapping id and hash normally gives another value.
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

// Different pairs may share a hash, so each candidate is compared in full.
bool ParentCollection::Find(std::size_t h, const std::optional<std::string>& id,
                            const std::optional<std::string>& hash) const {
    const auto [first, last] = index_.equal_range(h);
    for (auto it = first; it != last; ++it) {
        const Parent& p = entries_[it->second];
        if (p.InstallationId == id && p.GameDataHash == hash) return true;
    }
    return false;
}

// Erasing shifts later entries: with the first of three gone, positions 1 and 2 become 0 and 1, so
// stored positions are rebuilt.
void ParentCollection::Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        index_.emplace(HashOf(entries_[i].InstallationId, entries_[i].GameDataHash), i);
    }
}

void ParentCollection::Add(const std::optional<std::string>& installationId,
                           const std::optional<std::string>& gameDataHash) {
    const std::size_t h = HashOf(installationId, gameDataHash);
    if (Find(h, installationId, gameDataHash)) return;
    index_.emplace(h, entries_.size());
    entries_.emplace_back(installationId, gameDataHash);
}

void ParentCollection::AddRange(const ParentCollection* collection) {
    // Adding a collection to itself could add nothing, as its pairs are all present.
    if (collection == nullptr || collection == this) return;
    for (const Parent& p : collection->entries_) Add(p.InstallationId, p.GameDataHash);
}

bool ParentCollection::Contains(const std::optional<std::string>& installationId,
                                const std::optional<std::string>& gameDataHash) const {
    return Find(HashOf(installationId, gameDataHash), installationId, gameDataHash);
}

// A null id removes just the entries whose id is null.
void ParentCollection::RemoveAll(const std::optional<std::string>& installationId) {
    const std::size_t before = entries_.size();
    std::erase_if(entries_, [&](const Parent& p) { return p.InstallationId == installationId; });
    if (entries_.size() != before) Reindex();
}

// Null snapshots and unreadable fingerprints are skipped. Selected (A,h1) with parent (B,h2), then
// rejected (B,h2) with parent (A,h0), gives (A,h1), (B,h2), (A,h0).
ParentCollection ParentCollection::Generate(const std::vector<const Snapshot*>& snapshots) {
    ParentCollection out;
    for (const Snapshot* snapshot : snapshots) {
        if (snapshot == nullptr) continue;
        const std::optional<Fingerprint> fingerprint = Fingerprint::Deserialize(snapshot->Fingerprint);
        if (!fingerprint) continue;
        out.Add(fingerprint->InstallationId, fingerprint->GameDataHash);
        out.AddRange(fingerprint->Parents ? &*fingerprint->Parents : nullptr);
    }
    return out;
}

ParentCollection ParentCollection::Generate(const Snapshot& selected) { return Generate({&selected}); }

ParentCollection ParentCollection::Generate(const Snapshot& selected, const Snapshot& rejected) {
    return Generate({&selected, &rejected});
}

ParentCollection ParentCollection::Generate(const Snapshot& selected, const SnapshotList& rejected) {
    std::vector<const Snapshot*> all{&selected};
    // The raw pointers are borrowed for this call only.
    for (const SnapshotPtr& r : rejected) all.push_back(r.get());
    return Generate(all);
}

}  // namespace game
