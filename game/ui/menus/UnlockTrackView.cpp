/*
 * Builds the track unlock popup on a canvas: a shared builder makes the frame and buttons, then
 * the picture and the popup component are added and the clicks wired up.
 */
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "game/progress/PictureImage.h"
#include "game/ui/Popup.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/MenuWidgets.h"
#include "game/ui/menus/UnlockTrackPopup.h"

namespace game {

UnlockTrackPopup& MenuScreens::UnlockTrackPopupView(engine::GameObject& canvas) {
    UnlockOffer offer;
    const auto parts = MenuWidgets::UnlockPopup(canvas, "UnlockTrackPopup", engine::Localization::Text("menu.unlockTrackTitle"), offer);
    auto& pictureObject = Widgets::Placed("TrackImage", parts.pictureFrame, {0.5f, 0.5f}, {0.0f, 0.0f}, {380.0f, 676.0f});
    auto& picture = pictureObject.AddComponent<PictureImage>();
    picture.SetCornerRadius(24.0f);
    picture.SetRaycastTarget(false);
    auto& popup = parts.root->AddComponent<UnlockTrackPopup>();
    // The component keeps its own copy, so a change to the local offer after this line would not
    // reach it.
    popup.SetOffer(offer);
    popup.SetImage(&picture);
    engine::Ref<UnlockTrackPopup> ref(&popup);
    // The handler just forwards the tap; PayAndUnlock itself checks the price and repeated taps.
    parts.payButton->OnClick().Add([ref] {
        if (UnlockTrackPopup* p = ref.Get()) p->PayAndUnlock();
    });
    engine::Ref<Popup> shell(parts.popup);
    parts.closeButton->OnClick().Add([shell] {
        if (Popup* p = shell.Get()) p->Hide();
    });
    return popup;
}

}  // namespace game
