#pragma once
// A full-screen ad shown between races: the level ad.
#include "game/ads/IAdUnit.h"

namespace game {

class IAdInterstitial : public IAdUnit {};

}  // namespace game
