#pragma once
// One lineage entry: a state some installation held, named by its writer and
// the hash of its payload. Null equals null and nothing else.
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "game/persistence/Record.h"

namespace game {

struct Parent {
    static constexpr std::string_view RecordName = "Parent";

    std::optional<std::string> InstallationId;
    std::optional<std::string> GameDataHash;

    Parent() = default;
    Parent(std::optional<std::string> installationId, std::optional<std::string> gameDataHash)
        : InstallationId(std::move(installationId)), GameDataHash(std::move(gameDataHash)) {}

    static constexpr auto Fields() {
        return std::make_tuple(Field("InstallationId", &Parent::InstallationId),
                               Field("GameDataHash", &Parent::GameDataHash));
    }

    bool operator==(const Parent&) const = default;
};

}  // namespace game
