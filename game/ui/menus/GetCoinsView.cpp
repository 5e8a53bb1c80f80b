// The main menu's get-coins popup: the amount a video pays, the watch button,
// and the coins-added overlay.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Translate.h"
#include "game/ui/BackAction.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/GetCoinsPopup.h"
#include "game/ui/menus/MenuScreens.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kGold = Color::Hex(0xF2A007);


// Positions are offsets from the parent's centre. The text takes no raycasts, so it does not get
// in the way of the buttons, and it shrinks so that longer translations still fit the box.
engine::Text& TextAt(GameObject& parent, const char* name, Vec2 pos, Vec2 size, const std::string& s, float fontSize,
                     bool bold, Color c) {
    auto& go = Widgets::Placed(name, &parent, kCentre, pos, size);
    auto& text = Widgets::Label(go, s, fontSize, bold, c);
    text.SetRaycastTarget(false);
    text.SetShrinkToFit(true);
    return text;
}

// "Show" pops the overlay in; it fades away by itself.
std::shared_ptr<const engine::AnimatorController> OverlayController() {
    // Built on the first call and shared by later ones; it is const, so an animator using it
    // cannot alter it for another.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("Show");
        // The starting state holds alpha at 0, which keeps the overlay invisible until the first
        // trigger.
        c->AddState("Hidden").Hold("", engine::AnimProperty::Alpha, 0.0f);
        // The length matches the last alpha key, 2.2: a shorter state would cut the fade off.
        auto& shown = c->AddState("Shown", 2.2f);
        // The empty path means the animator's own object. It fades in within 0.15, stays full
        // until 1.8 and is gone at 2.2.
        shown.floats.push_back({"", engine::AnimProperty::Alpha,
                                engine::Curve({{0.0f, 0.0f}, {0.15f, 1.0f}, {1.8f, 1.0f}, {2.2f, 0.0f}})});
        // This path must match the name of the child "Card" created in GetCoinsView. The card
        // grows from half size to 1.12 at 0.25, then settles at 1 by 0.4.
        shown.floats.push_back({"Card", engine::AnimProperty::Scale,
                                engine::Curve({{0.0f, 0.5f}, {0.25f, 1.12f}, {0.4f, 1.0f}})});
        c->AddTransition("Hidden", "Shown").When("Show");
        c->AddTransition("Shown", "Hidden").AtEnd();
        // A second reward during the overlay starts it over, instead of waiting for the first run
        // to end.
        c->AddTransition("Shown", "Shown").When("Show");
        return c;
    }();
    return controller;
}

}  // namespace

GetCoinsPopup& MenuScreens::GetCoinsView(GameObject& canvas) {
    const auto shell = PopupTemplates::BuildShell("GetCoinsPopup", &canvas, {860.0f, 900.0f});
    GameObject& face = *shell.face;
    TextAt(face, "Title", {0.0f, 330.0f}, {760.0f, 100.0f}, T("coins.title"), 76.0f, true, Palette::Ink);
    TextAt(face, "Text", {0.0f, 215.0f}, {720.0f, 70.0f}, T("coins.text"), 40.0f, false, Palette::SoftInk);
    auto& coin = Widgets::Placed("Coin", &face, kCentre, {-120.0f, 40.0f}, {150.0f, 150.0f});
    // A radius of half the side turns the square into a disc: 75 for 150 here, 54 for 108 on the
    // inner one.
    Widgets::RoundedImage(coin, kGold, 75.0f).SetRaycastTarget(false);
    auto& inner = Widgets::Placed("Inner", &coin, kCentre, {0.0f, 0.0f}, {108.0f, 108.0f});
    Widgets::RoundedImage(inner, Palette::Accent, 54.0f).SetRaycastTarget(false);
    // Filled by GetCoinsPopup::OnShow, so a changed reward appears at the next opening.
    auto& amount = TextAt(face, "Amount", {130.0f, 40.0f}, {300.0f, 130.0f}, "", 110.0f, true, kGold);
    // Left alignment keeps the number next to the coin whatever its number of digits; centred, a
    // short one would drift away from it.
    amount.SetAlignment(engine::Text::HAlign::Left);
    auto watch = Widgets::RoundButton("watchButton", &face, kCentre, {0.0f, -170.0f}, {620.0f, 150.0f}, T("coins.watch"),
                                      Palette::Primary, Palette::PrimaryDark);
    watch.uiButton->SetDisableTempOnClick(true);
    auto close = Widgets::RoundButton("closeButton", &face, kCentre, {0.0f, -335.0f}, {420.0f, 120.0f},
                                      T("common.close"), Palette::Quiet, Palette::QuietDark, Palette::SoftInk);

    // The coins-added overlay over the card.
    auto& overlay = Widgets::Stretched("AddingCoins", &face);
    // The overlay stretches over the whole face, even while invisible. Without this it would take
    // the taps meant for the watch and close buttons beneath it.
    overlay.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    auto& card = Widgets::Placed("Card", &overlay, kCentre, {0.0f, 40.0f}, {620.0f, 330.0f});
    Widgets::RoundedImage(card, Palette::Ink, 50.0f).SetRaycastTarget(false);
    TextAt(card, "Title", {0.0f, 100.0f}, {560.0f, 60.0f}, T("coins.added"), 44.0f, true, Palette::White);
    auto& adding = TextAt(card, "Adding", {0.0f, 10.0f}, {560.0f, 110.0f}, "", 96.0f, true, Palette::Accent);
    auto& added = TextAt(card, "Added", {0.0f, -100.0f}, {560.0f, 60.0f}, "", 44.0f, false, Color::Hex(0xC9D4EE));
    // The animator sits on the same object as the canvas group, whose alpha the controller drives.
    auto& overlayAnimator = overlay.AddComponent<engine::Animator>();
    overlayAnimator.SetController(OverlayController());

    // Added to the shell's root, next to the popup that shows and hides it. The managers are not
    // set here: until SetManagers supplies the ads manager, the watch button has no effect.
    auto& popup = shell.root->AddComponent<GetCoinsPopup>();
    GetCoinsPopup::Parts parts;
    parts.addingCoins = &overlayAnimator;
    parts.addingText = &adding;
    parts.addedText = &added;
    parts.watchVideoCoins = &amount;
    // The limit message is not touched above and keeps its default from Parts.
    popup.SetParts(std::move(parts));

    engine::Ref<GetCoinsPopup> ref(&popup);
    watch.button->OnClick().Add([ref] {
        if (GetCoinsPopup* p = ref.Get()) p->WatchRewardedVideo();
    });
    // Closing goes through the shell's Popup and not through GetCoinsPopup, whose OnHide just
    // drops the subscription.
    engine::Ref<Popup> popupRef(shell.popup);
    close.button->OnClick().Add([popupRef] {
        if (Popup* p = popupRef.Get()) p->Hide();
    });
    shell.root->AddComponent<BackAction>().SetButton(close.button);
    return popup;
}

}  // namespace game
