#pragma once
// The offer to buy a locked track: its picture and price, and the pay button
// while the balance covers it. Follows the balance while open. Paying twice
// (a second tap during the closing animation) or without the coins does nothing.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/menus/UnlockOffer.h"

namespace game {

class PictureImage;
class Popup;
class StandardTrackSlide;

class AudioManager;

class UnlockTrackPopup : public engine::Component {
public:
    // Where the coins' sound of a purchase plays; none: silent.
    void SetAudio(AudioManager* a);
    void SetOffer(UnlockOffer o) { offer = std::move(o); }
    void SetImage(PictureImage* i) { image = i; }

    void Awake() override;
    void OnDestroy() override;

    void OpenWithTrackSlide(StandardTrackSlide& slide);
    void PayAndUnlock();
    void UpdateData();
    void StoreTemplates() { offer.StoreTemplates(); }
    [[nodiscard]] const UnlockOffer& Offer() const { return offer; }
    [[nodiscard]] StandardTrackSlide* TrackSlide() const { return trackSlide.Get(); }
    [[nodiscard]] bool Purchased() const { return purchased; }

private:
    UnlockOffer offer;
    PictureImage* image = nullptr;
    engine::Ref<StandardTrackSlide> trackSlide;
    Popup* popup = nullptr;
    bool purchased = false;
    engine::Subscription coinsUpdated;
    engine::Ref<AudioManager> audio;
};

}  // namespace game
