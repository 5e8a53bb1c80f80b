#pragma once
// The house ad network's behaviour from the deployment settings (latency,
// fill rate, failure rate); a value that does not parse keeps its default.
#include "platform/ads/AdTypes.h"

namespace game {

[[nodiscard]] platform::ads::NetworkSettings HouseAdNetworkSettings();

}  // namespace game
