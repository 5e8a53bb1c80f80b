/*
 * Builds shared menu pieces out of game objects and components, and gives the caller references to
 * the parts it still has to fill or connect. ShellCanvas creates its own camera and canvas, while
 * the other builders attach their objects under a parent they are given. The only state kept
 * between calls is the mark's picture, made on first use and shared by every mark image.
 * UnlockPopup is the largest piece: it builds on the popup shell, reuses PricePill, and points the
 * caller's UnlockOffer at the labels and groups it creates, so the offer can be updated only after
 * this has run.
 */
#include "game/ui/menus/MenuWidgets.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/locale/Localization.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/Picture.h"
#include "game/progress/PictureImage.h"
#include "game/ui/BackAction.h"
#include "game/ui/GameMark.h"
#include "game/ui/Icons.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/UIButton.h"
#include "game/ui/UnderlineFit.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/UnlockOffer.h"

namespace game {
namespace {

using namespace menu_layout;

constexpr Color kNight = Color::Hex(0x18223F);
constexpr Color kDusk = Color::Hex(0x2C4A86);

// Painting the mark is a good share of a start, so it is painted once and kept.
const PicturePtr& MarkPicture() {
    // A static local runs its initializer on the first call only, so a program that never shows
    // the mark never pays for it. The returned reference stays valid until the program ends.
    static const PicturePtr picture = [] {
        constexpr int kSize = 512;
        auto made = std::make_shared<Picture>(kSize, kSize, [](engine::Painter& painter, float w, float h) {
            GameMark::Draw(painter, {w * 0.5f, h * 0.5f}, w * 0.94f);
            (void)h;
        });
        // Size and version are both part of the file name, so changing either one leads to a
        // different cache file. With size 512 and version 3 the name would be mark-512-v3.argb.
        made->KeepIn(engine::Paths::CacheDir() /
                         ("mark-" + std::to_string(kSize) + "-v" + std::to_string(GameMark::Version) + ".argb"),
                     GameMark::Version);
        return made;
    }();
    return picture;
}

}  // namespace

GameObject& MenuWidgets::ShellCanvas(const char* backdropName) {
    auto& cameraObject = GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(kNight);
    // The bars share the background's colour, which is also one end of the backdrop's gradient, so
    // no foreign colour shows beside the canvas.
    camera.SetBarColor(kNight);
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    // The backdrop is the canvas's first child, so whatever callers add to the returned canvas
    // later is drawn over it.
    auto& backdrop = Widgets::Stretched(backdropName, &canvasObject);
    auto& image = backdrop.AddComponent<engine::Image>();
    image.SetGradient(kDusk, kNight);
    image.SetRaycastTarget(false);
    return canvasObject;
}

GameObject& MenuWidgets::MarkImage(GameObject* parent, Vec2 anchor, Vec2 position, float size) {
    auto& go = Widgets::Placed("Mark", parent, anchor, position, {size, size});
    auto& image = go.AddComponent<PictureImage>();
    image.SetPicture(MarkPicture());
    // The mark is decoration: taps on it go through to whatever lies beneath.
    image.SetRaycastTarget(false);
    return go;
}

// All inner measures follow from the pill's height, so it can be resized without retuning. At 360
// by 110 the corner radius is 55, which makes the ends half circles, the coin is 79.2 across and
// sits 60.5 from the left edge, and the amount gets 360 - 143 = 217 of width, moved 49.5 right of
// the centre to clear the coin. The size must be wider than 1.3 times its height, or no room is
// left for the amount.
engine::Text& MenuWidgets::PricePill(GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                                     Color background, Color ink) {
    auto& pill = Widgets::Placed(name, parent, anchor, position, size);
    Widgets::RoundedImage(pill, background, size.y * 0.5f).SetRaycastTarget(false);
    Icons::CoinIcon(&pill, {0.0f, 0.5f}, {size.y * 0.55f, 0.0f}, size.y * 0.72f);
    auto& amount = Widgets::Placed("Amount", &pill, kCentre, {size.y * 0.45f, 0.0f}, {size.x - size.y * 1.3f, size.y});
    auto& text = Widgets::Label(amount, "0", size.y * 0.5f, true, ink);
    // The width left beside the coin is fixed, so a long amount has to shrink to fit it.
    text.SetShrinkToFit(true);
    return text;
}

engine::Button& MenuWidgets::Link(GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                                  const std::string& text, Color color) {
    auto& go = Widgets::Placed(name, parent, anchor, position, size);
    auto& hit = go.AddComponent<engine::Image>();
    hit.SetColor(Color::Hex(0xFFFFFF, 0));  // the whole row takes the tap
    auto& label = Widgets::Stretched("Label", &go);
    auto& t = Widgets::Label(label, text, 40.0f, false, color);
    t.SetShrinkToFit(true);
    // The line starts at 70% of the row's width; UnderlineFit then receives both the text and the
    // line.
    auto& line = Widgets::Placed("Underline", &go, {0.5f, 0.0f}, {0.0f, 14.0f}, {size.x * 0.7f, 3.0f});
    Widgets::RoundedImage(line, Color{color.r, color.g, color.b, 110}, 1.5f).SetRaycastTarget(false);
    go.AddComponent<UnderlineFit>().SetParts(&t, line.GetComponent<engine::RectTransform>());
    auto& button = go.AddComponent<engine::Button>();
    // The image that catches the tap has zero alpha, so the button's visual feedback has to go to
    // the text to be seen.
    button.SetTargetGraphic(&t);
    go.AddComponent<UIButton>();
    return button;
}

// The popup is laid out downwards from the top edge of its face, hence the negative y values; only
// the close button is anchored to the bottom. The pay and close buttons get no click action here,
// so the caller connects them through the returned parts.
MenuWidgets::UnlockPopupParts MenuWidgets::UnlockPopup(GameObject& canvas, const char* name, const std::string& title,
                                                       UnlockOffer& offer) {
    const auto shell = PopupTemplates::BuildShell(name, &canvas, {880.0f, 1590.0f});
    constexpr Vec2 top{0.5f, 1.0f};
    auto& titleObject = Widgets::Placed("Title", shell.face, top, {0.0f, -100.0f}, {780.0f, 100.0f});
    Widgets::Label(titleObject, title, 70.0f, true, Palette::Ink).SetShrinkToFit(true);

    auto& frame = Widgets::Placed("Picture", shell.face, top, {0.0f, -540.0f}, {640.0f, 720.0f});
    Widgets::RoundedImage(frame, Palette::CardShade, 40.0f).SetRaycastTarget(false);

    auto& itemName = Widgets::Placed("Name", shell.face, top, {0.0f, -955.0f}, {780.0f, 90.0f});
    offer.name = &Widgets::Label(itemName, "", 64.0f, true, Palette::Ink);
    offer.name->SetShrinkToFit(true);
    offer.price = &PricePill(shell.face, "Price", top, {0.0f, -1070.0f}, {360.0f, 110.0f}, Palette::Ink, Palette::White);

    // This group and NotEnoughGroup below have the same position and size, so they would overlap
    // if both were visible. The offer is given both, along with their texts.
    auto& enough = Widgets::Placed("EnoughGroup", shell.face, top, {0.0f, -1245.0f}, {800.0f, 220.0f});
    auto& enoughTextObject = Widgets::Placed("EnoughText", &enough, top, {0.0f, -30.0f}, {780.0f, 60.0f});
    offer.enoughText = &Widgets::Label(enoughTextObject, T("menu.enough"), 40.0f, false, Palette::SoftInk);
    auto pay = Widgets::RoundButton("payButton", &enough, top, {0.0f, -150.0f}, {520.0f, 140.0f}, T("menu.pay"),
                                    Palette::Primary, Palette::PrimaryDark);
    pay.uiButton->SetDisableSound(true);  // the money sound says it
    offer.enoughGroup = &enough;

    auto& notEnough = Widgets::Placed("NotEnoughGroup", shell.face, top, {0.0f, -1245.0f}, {800.0f, 220.0f});
    auto& notEnoughTextObject = Widgets::Placed("NotEnoughText", &notEnough, top, {0.0f, -60.0f}, {760.0f, 120.0f});
    auto& notEnoughText = Widgets::Label(notEnoughTextObject, T("menu.notEnough"), 40.0f, false, Color::Hex(0xC0392B));
    // This message wraps inside a box twice as high as the one for the "enough" text, instead of
    // shrinking to one line.
    notEnoughText.SetWrap(true);
    offer.notEnoughText = &notEnoughText;
    offer.notEnoughGroup = &notEnough;

    auto close = Widgets::RoundButton("closeButton", shell.face, {0.5f, 0.0f}, {0.0f, 110.0f}, {360.0f, 110.0f},
                                      T("menu.notNow"), Palette::Quiet, Palette::QuietDark, Palette::SoftInk);
    // Ties the back action to the close button, so that both ways of leaving run the same click
    // handler.
    shell.root->AddComponent<BackAction>().SetButton(close.button);
    // The values are matched to UnlockPopupParts by position, so they must keep the order of its
    // fields.
    return {shell.popup, shell.root, shell.face, &frame, pay.button, close.button};
}

}  // namespace game
