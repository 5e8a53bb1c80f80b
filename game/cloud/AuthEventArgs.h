#pragma once
// Who is signed in after an authentication change; null or empty when nobody.
#include <optional>
#include <string>

namespace game {

struct AuthEventArgs {
    explicit AuthEventArgs(std::optional<std::string> playerId) : PlayerId(std::move(playerId)) {}
    std::optional<std::string> PlayerId;
};

}  // namespace game
