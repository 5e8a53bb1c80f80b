#pragma once
// The ad networks the remote configuration may name.
namespace game {

enum class AdNetwork { Admob };

}  // namespace game
