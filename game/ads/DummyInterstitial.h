#pragma once
// A level ad without any ad network: available 7 times in 10, shown as the plain placeholder panel.
#include "game/ads/IAdInterstitial.h"
#include "game/ads/PlaceholderAdFacade.h"

namespace game {

class DummyInterstitial : public PlaceholderAdFacade<IAdInterstitial> {
public:
    DummyInterstitial() : PlaceholderAdFacade(false) {}
};

}  // namespace game
