/*
 * Builds the rating dialog from a popup shell with two buttons and reports the player's choice.
 * Both buttons lead to Close, which hides the popup; once it has closed, the callback gets true
 * for rate or false for later, and the object is destroyed. Show has to come first, as it stores
 * the callback that Close hands the answer to.
 */
#include "game/ui/ReviewPopup.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

const engine::Vec2 kCentre{0.5f, 0.5f};

void Label(engine::GameObject* parent, const char* name, engine::Vec2 position, engine::Vec2 size, const char* key,
           float fontSize, bool bold, engine::Color color) {
    auto& go = Widgets::Placed(name, parent, kCentre, position, size);
    Widgets::Label(go, engine::Localization::Text(key), fontSize, bold, color).SetWrap(true);
}

}  // namespace

void ReviewPopup::Register() {
    if (!engine::Templates::Has(TemplateName)) engine::Templates::Register(TemplateName, Build);
}

engine::GameObject& ReviewPopup::Build(engine::GameObject* parent) {
    const PopupTemplates::Shell shell = PopupTemplates::BuildShell(TemplateName, parent, {860.0f, 720.0f});
    // Positions count from the card's centre, y upwards: the 720-high card spans -360 to 360, so a
    // title 100 high at 230 covers 180 to 280.
    Label(shell.face, "Title", {0.0f, 230.0f}, {760.0f, 100.0f}, "review.title", 64.0f, true, Palette::Ink);
    Label(shell.face, "Text", {0.0f, 80.0f}, {740.0f, 170.0f}, "review.text", 44.0f, false, Palette::SoftInk);
    auto rate = Widgets::RoundButton("RateButton", shell.face, kCentre, {0.0f, -110.0f}, {560.0f, 140.0f},
                                     engine::Localization::Text("review.rate"), Palette::Primary, Palette::PrimaryDark);
    auto later = Widgets::RoundButton("LaterButton", shell.face, kCentre, {0.0f, -265.0f}, {560.0f, 120.0f},
                                      engine::Localization::Text("review.later"), Palette::Quiet, Palette::QuietDark,
                                      Palette::Ink);
    rate.uiButton->SetDisableOnClick(true);
    later.uiButton->SetDisableOnClick(true);

    auto& review = shell.root->AddComponent<ReviewPopup>();
    review.SetPopup(shell.popup);
    // The click handlers hold a Ref rather than a raw pointer, so a click after the component is
    // gone does nothing.
    engine::Ref<ReviewPopup> ref(&review);
    rate.button->OnClick().Add([ref] {
        if (ReviewPopup* r = ref.Get()) r->Close(true);
    });
    later.button->OnClick().Add([ref] {
        if (ReviewPopup* r = ref.Get()) r->Close(false);
    });
    return *shell.root;
}

void ReviewPopup::Show(Callback callback) {
    onClose = std::move(callback);
    if (popup != nullptr) popup->Show(nullptr);
}

void ReviewPopup::Close(bool rated) {
    // The first choice counts: a click on the other button while the popup is closing is ignored.
    if (popup == nullptr || closing) return;
    closing = true;
    popup->HideWithCallback([this, rated] {
        // Taken out of the member first, so onClose is already empty while the callback runs.
        Callback callback = std::exchange(onClose, nullptr);
        if (callback) callback(rated);
        engine::GameObject::Destroy(gameObject());
    });
}

}  // namespace game
