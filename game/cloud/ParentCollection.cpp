#include "game/cloud/ParentCollection.h"

#include <algorithm>

#include "game/cloud/Fingerprint.h"
#include "game/cloud/Snapshot.h"

namespace game {

ParentCollection::ParentCollection(std::vector<Parent> entries) {
    entries_.reserve(entries.size());
    for (Parent& p : entries) {
        if (keys_.insert(Key(p.InstallationId, p.GameDataHash)).second) entries_.push_back(std::move(p));
    }
}

// Length-prefixed so that null, empty and any text stay apart.
std::string ParentCollection::Key(const std::optional<std::string>& id, const std::optional<std::string>& hash) {
    std::string key;
    for (const auto* part : {&id, &hash}) {
        if (*part) {
            key += std::to_string((*part)->size());
            key += ':';
            key += **part;
        } else {
            key += '-';
        }
    }
    return key;
}

void ParentCollection::Add(const std::optional<std::string>& installationId,
                           const std::optional<std::string>& gameDataHash) {
    if (keys_.insert(Key(installationId, gameDataHash)).second) entries_.emplace_back(installationId, gameDataHash);
}

void ParentCollection::AddRange(const ParentCollection* collection) {
    if (collection == nullptr || collection == this) return;
    for (const Parent& p : collection->entries_) Add(p.InstallationId, p.GameDataHash);
}

bool ParentCollection::Contains(const std::optional<std::string>& installationId,
                                const std::optional<std::string>& gameDataHash) const {
    return keys_.contains(Key(installationId, gameDataHash));
}

void ParentCollection::RemoveAll(const std::optional<std::string>& installationId) {
    std::erase_if(entries_, [&](const Parent& p) {
        if (p.InstallationId != installationId) return false;
        keys_.erase(Key(p.InstallationId, p.GameDataHash));
        return true;
    });
}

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
    for (const SnapshotPtr& r : rejected) all.push_back(r.get());
    return Generate(all);
}

}  // namespace game
