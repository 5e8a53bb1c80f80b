#pragma once
// An ordered lineage: insertion order is kept and no pair appears twice.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/cloud/Parent.h"
#include "game/cloud/SnapshotList.h"

namespace game {

class Snapshot;

class ParentCollection {
public:
    ParentCollection() = default;
    explicit ParentCollection(std::vector<Parent> entries);  // duplicates after the first are dropped

    // Appends unless the pair is already there.
    void Add(const std::optional<std::string>& installationId, const std::optional<std::string>& gameDataHash);
    // Adds every entry of `collection` in its order; null adds nothing.
    void AddRange(const ParentCollection* collection);
    [[nodiscard]] bool Contains(const std::optional<std::string>& installationId,
                                const std::optional<std::string>& gameDataHash) const;
    void RemoveAll(const std::optional<std::string>& installationId);

    // The lineage of `selected` followed by that of each rejected version, in order.
    static ParentCollection Generate(const Snapshot& selected);
    static ParentCollection Generate(const Snapshot& selected, const Snapshot& rejected);
    static ParentCollection Generate(const Snapshot& selected, const SnapshotList& rejected);

    [[nodiscard]] const std::vector<Parent>& Entries() const { return entries_; }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] auto begin() const { return entries_.begin(); }
    [[nodiscard]] auto end() const { return entries_.end(); }
    const Parent& operator[](std::size_t i) const { return entries_[i]; }

    bool operator==(const ParentCollection& other) const { return entries_ == other.entries_; }

private:
    static ParentCollection Generate(const std::vector<const Snapshot*>& snapshots);
    static std::size_t HashOf(const std::optional<std::string>& id, const std::optional<std::string>& hash);
    [[nodiscard]] bool Find(std::size_t h, const std::optional<std::string>& id,
                            const std::optional<std::string>& hash) const;
    void Reindex();

    std::vector<Parent> entries_;
    std::unordered_multimap<std::size_t, std::size_t> index_;  // pair hash -> entry: Contains stays cheap
};

}  // namespace game
