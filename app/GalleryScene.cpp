/*
 * Lays out the interface gallery by hand in reference units and connects its few live controls.
 * BuildGallery creates the canvas, a background and a safe-area container, stacks the sections
 * down that container at fixed distances from the top, and adds the popup over it all. Event
 * handlers hold Refs to their targets, and their subscriptions are stored in Wiring components on
 * the objects built here. The popup is returned so that the second scene can attach a component
 * that opens it at the start; otherwise both scenes are the same.
 */
#include "app/GalleryScene.h"

#include <string>
#include <vector>

#include "app/GalleryKit.h"
#include "app/GalleryPopup.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace app::gallery;

constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};

// Keeps the gallery's subscriptions for as long as the scene lives.
class Wiring : public engine::Component {
public:
    std::vector<engine::Subscription> subscriptions;
};

// One entry of the garage grid. The favourite flag is read only for owned cars, so on a car with a
// price it has no effect.
struct CarCard {
    const char* name;
    std::uint32_t colour;
    int price;  // 0: owned
    bool favourite;
};

// Takes y as a positive distance down from the top and negates it, because y points up. The title
// is 50 high, so one at 262 ends at 312 and its section can begin at 322.
void SectionTitle(GameObject& parent, const std::string& text, float y) {
    auto& row = Box("Section", parent, kTopLeft, {0, 1}, {60, -y}, {960, 50});
    auto& t = Label(row, text, 34, Theme::Muted, true, engine::Text::HAlign::Left);
    t.SetUpperCase(true);
}

// Puts a car together from rounded boxes, created from back to front: shadow, cabin, body, wheels.
// The cabin starts at 56 and the body reaches from 14 to 76, so they overlap by 20 units and no
// gap shows. No part is a raycast target, which leaves taps to the card behind.
void Car(GameObject& parent, Color body) {
    auto& car = Box("Car", parent, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -22}, {200, 120});
    auto& shadow = Box("Shadow", car, {0.5f, 0}, {0.5f, 0}, {0, 0}, {190, 26});
    Paint(shadow, Color::Hex(0x000000, 70), 13).SetRaycastTarget(false);
    auto& cabin = Box("Cabin", car, {0.5f, 0}, {0.5f, 0}, {-8, 56}, {110, 54});
    // The cabin is the body colour moved 35 per cent towards white, so each car needs just one
    // colour.
    Paint(cabin, Color::Lerp(body, Theme::White, 0.35f), 22).SetRaycastTarget(false);
    auto& window = Box("Window", cabin, {0.5f, 0.5f}, {0.5f, 0.5f}, {4, -2}, {80, 30});
    Paint(window, Theme::Ink, 10).SetRaycastTarget(false);
    auto& shell = Box("Body", car, {0.5f, 0}, {0.5f, 0}, {0, 14}, {200, 62});
    Paint(shell, body, 26).SetRaycastTarget(false);
    for (float x : {-58.0f, 58.0f}) {
        auto& wheel = Box("Wheel", car, {0.5f, 0}, {0.5f, 0}, {x, 0}, {46, 46});
        Paint(wheel, Theme::Ink, 23).SetRaycastTarget(false);
        // An inset of 14 in a wheel of 46 leaves a hub of 18, and a radius of 9 makes it round.
        auto& hub = Fill("Hub", wheel, {14, 14}, {-14, -14});
        Paint(hub, Theme::Muted, 9).SetRaycastTarget(false);
    }
}

void Card(GameObject& grid, const CarCard& c) {
    // The outer cell is sized by the grid and has no look of its own. The visible card sits 10
    // units inside it, which puts 20 units between neighbours without any grid spacing.
    auto& cell = GameObject::Create(c.name, &grid);
    cell.AddComponent<engine::RectTransform>();
    auto& card = Fill("Card", cell, {10, 10}, {-10, -10});
    Paint(card, Theme::Panel, 28);
    Car(card, Color::Hex(c.colour));
    auto& name = Box("Name", card, {0.5f, 0}, {0.5f, 0}, {0, 58}, {260, 46});
    Label(name, c.name, 36, Theme::White, true).SetShrinkToFit(true);
    auto& price = Box("Price", card, {0.5f, 0}, {0.5f, 0}, {0, 12}, {260, 44});
    if (c.price == 0) {
        Label(price, c.favourite ? "\xE2\x99\xA5 FAVOURITE" : "OWNED", 30, c.favourite ? Theme::Coral : Theme::Teal, true);
    } else {
        // Coin and amount are placed around the middle of the price line: the coin's right edge is
        // at -70 + 17 = -53 and the number starts at -44, leaving 9 units between them.
        auto& coin = Box("Coin", price, {0.5f, 0.5f}, {0.5f, 0.5f}, {-70, 0}, {34, 34});
        Paint(coin, Theme::Yellow, 17).SetRaycastTarget(false);
        auto& amount = Box("Amount", price, {0.5f, 0.5f}, {0, 0.5f}, {-44, 0}, {160, 44});
        Label(amount, engine::Localization::FormatN0(c.price), 34, Theme::Yellow, true, engine::Text::HAlign::Left);
    }
    // The button sits on the cell but tints the inner card, the only one of the two with an image.
    cell.AddComponent<engine::Button>().SetTargetGraphic(card.GetComponent<engine::Image>());
}

GalleryPopup& BuildPopup(GameObject& safe, GameObject& canvas) {
    // Over the whole screen, not only the safe area: the dimming covers the notch too.
    auto& root = Fill("Popup", canvas);
    // Added before GalleryPopup, whose Awake looks for the group and does nothing if there is
    // none. It also carries the alpha that fades backdrop and window together.
    root.AddComponent<engine::CanvasGroup>();
    auto& backdrop = Fill("Backdrop", root);
    Paint(backdrop, Color::Hex(0x05081A, 190));
    (void)safe;

    // The controller scales the child called "Window", so renaming it would leave the popup fading
    // without its pop.
    auto& window = Box("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {880, 900});
    Paint(window, Theme::Cream, 56);
    // The pivot is the ribbon's centre while the anchor is the window's top edge, so half of its
    // 130 units stand out above the window.
    auto& ribbonBase = Box("Ribbon", window, kTop, {0.5f, 0.5f}, {0, 0}, {620, 130});
    Paint(ribbonBase, Theme::CoralShadow, 40);
    auto& ribbon = Fill("Face", ribbonBase, {0, 10}, {0, 0});
    Paint(ribbon, Theme::Coral, 40);
    Label(ribbon, "RACE OVER", 60, Theme::White, true);

    // Measured from the window's top, the stars take 110 to 260, the caption 270 to 320, the score
    // 320 to 450 and the message 470 to 670. The buttons take 700 to 840 of the 900, so a taller
    // message box has 30 units to grow into.
    auto& stars = Box("Stars", window, kTop, {0.5f, 1}, {0, -110}, {600, 150});
    Label(stars, "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86", 130, Theme::Yellow, true);
    auto& scoreLabel = Box("ScoreLabel", window, kTop, {0.5f, 1}, {0, -270}, {600, 50});
    Label(scoreLabel, "SCORE", 36, Theme::Grey, true);
    auto& score = Box("Score", window, kTop, {0.5f, 1}, {0, -320}, {700, 130});
    Label(score, engine::Localization::FormatN0(1234), 120, Theme::Ink, true);
    auto& message = Box("Message", window, kTop, {0.5f, 1}, {0, -470}, {740, 200});
    auto& text = Label(message, "New best on Figure Eight! Every checkpoint scores once for each car on the track.", 40,
                       Theme::Ink, false);
    text.SetWrap(true);

    // The row's 760 units are exactly two buttons of 360 and the spacing of 40; the layout group
    // sets the buttons' places, so their own positions are left at zero.
    auto& buttons = Box("Buttons", window, {0.5f, 0}, {0.5f, 0}, {0, 60}, {760, 140});
    auto& row = buttons.AddComponent<engine::HorizontalLayoutGroup>();
    row.SetSpacing(40);
    row.SetCenterRow(true);
    auto& home = Box("Home", buttons, {0, 0}, {0.5f, 0.5f}, {0, 0}, {360, 136});
    auto& again = Box("Again", buttons, {0, 0}, {0.5f, 0.5f}, {0, 0}, {360, 136});
    auto& homeButton = MakeButton(home, "Home", Theme::Teal, Theme::TealShadow, Theme::Ink);
    auto& againButton = MakeButton(again, "Again", Theme::Coral, Theme::CoralShadow, Theme::White);

    auto& popup = root.AddComponent<GalleryPopup>();
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(GalleryPopup::Controller());
    // Popups keep animating while the game is paused.
    animator.SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    auto& wiring = root.AddComponent<Wiring>();
    // Both buttons only hide the popup. The Ref turns null once the popup is gone, and a late
    // click then does nothing.
    engine::Ref<GalleryPopup> ref(&popup);
    for (engine::Button* b : {&homeButton, &againButton}) {
        wiring.subscriptions.push_back(b->OnClick().Subscribe([ref] {
            if (auto* p = ref.Get()) p->Hide();
        }));
    }
    return popup;
}

GalleryPopup& BuildGallery() {
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& background = Fill("Background", canvasObject);
    Paint(background, Theme::NavyBottom).SetGradient(Theme::NavyTop, Theme::NavyBottom);

    // Everything that matters sits inside the safe area.
    auto& safe = Fill("SafeArea", canvasObject);
    const engine::Rect area = engine::Screen::SafeArea();
    const auto w = static_cast<float>(engine::Screen::Width());
    const auto h = static_cast<float>(engine::Screen::Height());
    // Anchors are fractions of the screen, so the safe area in pixels is divided by the screen
    // size. An area from y 60 with height 1800 on a 1920-pixel screen gives 0.03125 and 0.96875.
    safe.GetComponent<engine::RectTransform>()->SetAnchors({area.x / w, area.y / h},
                                                            {(area.x + area.w) / w, (area.y + area.h) / h});
    auto& wiring = safe.AddComponent<Wiring>();

    // Header.
    auto& title = Box("Title", safe, kTopLeft, {0, 1}, {60, -56}, {620, 110});
    Label(title, "LANELOOP", 96, Theme::Yellow, true, engine::Text::HAlign::Left);
    auto& subtitle = Box("Subtitle", safe, kTopLeft, {0, 1}, {64, -166}, {620, 50});
    Label(subtitle, "Interface gallery", 40, Theme::Muted, false, engine::Text::HAlign::Left);
    // A pill, since the radius of 48 is half its height. The coin takes 16 to 80 and the amount
    // starts at 96, the same 16 units further on.
    auto& coins = Box("Coins", safe, {1, 1}, {1, 1}, {-60, -68}, {300, 96});
    Paint(coins, Theme::PanelDark, 48);
    auto& coin = Box("Coin", coins, {0, 0.5f}, {0, 0.5f}, {16, 0}, {64, 64});
    Paint(coin, Theme::Yellow, 32);
    auto& coinInner = Fill("Inner", coin, {12, 12}, {-12, -12});
    Paint(coinInner, Theme::YellowShadow, 20);
    auto& amount = Box("Amount", coins, {0, 0.5f}, {0, 0.5f}, {96, 0}, {184, 70});
    Label(amount, engine::Localization::FormatN0(12480), 44, Theme::White, true, engine::Text::HAlign::Left);

    // Buttons.
    SectionTitle(safe, "Buttons", 262);
    // Three buttons of 300 and two gaps of 30 fill the 960 units exactly, so a fourth button or a
    // longer one needs a new division.
    auto& row = Box("ButtonRow", safe, kTop, {0.5f, 1}, {0, -322}, {960, 150});
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(30);
    layout.SetCenterRow(true);
    auto& play = Box("Play", row, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 136});
    MakeButton(play, "Play", Theme::Coral, Theme::CoralShadow, Theme::White, 52);
    auto& garage = Box("Garage", row, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 136});
    MakeButton(garage, "Garage", Theme::Teal, Theme::TealShadow, Theme::Ink);
    auto& locked = Box("Locked", row, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 136});
    auto& lockedButton = MakeButton(locked, "Locked", Theme::Grey, Theme::GreyShadow, Theme::White);
    lockedButton.SetInteractable(false);
    lockedButton.SetColors({Theme::White, Color::Hex(0xC8C8C8), Color::Hex(0xB4B4B4, 200)});

    // Settings: check boxes, a switch and a slider.
    SectionTitle(safe, "Settings", 508);
    // The rows inside take 40 to 124, 160 to 248 and 280 to 360, which leaves a margin of 40 at
    // the bottom of the 400-unit panel.
    auto& settings = Box("Settings", safe, kTop, {0.5f, 1}, {0, -568}, {960, 400});
    Paint(settings, Theme::Panel, 40);
    auto& music = Box("Music", settings, kTopLeft, {0, 1}, {40, -40}, {420, 84});
    MakeCheckbox(music, "Music", true);
    auto& sounds = Box("Sounds", settings, kTopLeft, {0, 1}, {500, -40}, {420, 84});
    MakeCheckbox(sounds, "Sounds", false);
    auto& vibration = Box("VibrationLabel", settings, kTopLeft, {0, 1}, {40, -160}, {600, 88});
    Label(vibration, "Vibration", 42, Theme::White, false, engine::Text::HAlign::Left);
    // The width of 160 belongs with the knob stops fixed in SwitchController; changing one means
    // changing the other.
    auto& sw = Box("Switch", settings, {1, 1}, {1, 1}, {-40, -160}, {160, 88});
    MakeSwitch(sw, true);
    auto& volumeLabel = Box("VolumeLabel", settings, kTopLeft, {0, 1}, {40, -280}, {200, 80});
    Label(volumeLabel, "Volume", 42, Theme::White, false, engine::Text::HAlign::Left);
    auto& sliderObject = Box("Slider", settings, kTopLeft, {0, 1}, {250, -280}, {540, 80});
    // MakeSlider sets its value without an event, so the handler below does not run for it. The
    // text "70" has to be kept equal to this starting value by hand.
    auto& slider = MakeSlider(sliderObject, 0, 100, 70);
    auto& valueBox = Box("Value", settings, {1, 1}, {1, 1}, {-40, -280}, {110, 80});
    auto& value = Label(valueBox, "70", 44, Theme::Yellow, true, engine::Text::HAlign::Right);
    engine::Ref<engine::Text> valueRef(&value);
    wiring.subscriptions.push_back(slider.OnValueChanged().Subscribe([valueRef](float v) {
        // The cast drops decimals, which loses nothing here because MakeSlider restricts the
        // slider to whole numbers.
        if (auto* t = valueRef.Get()) t->SetText(std::to_string(static_cast<int>(v)));
    }));

    // Garage: a grid that outgrows its frame, in a scroll view.
    SectionTitle(safe, "Garage", 1000);
    auto& hint = Box("Hint", safe, {1, 1}, {1, 1}, {-60, -1000}, {400, 50});
    Label(hint, "drag to scroll", 32, Theme::Grey, false, engine::Text::HAlign::Right);
    // The frame shows 600 units. Nine cars in three columns make three rows of 280, and with 14
    // units of padding above and below the content is at least 868 high, so there is something to
    // scroll.
    auto& viewport = Box("GarageView", safe, kTop, {0.5f, 1}, {0, -1060}, {960, 600});
    Paint(viewport, Theme::PanelDark, 40);
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    auto& content = GameObject::Create("Content", &viewport);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.SetColumnCount(3);
    grid.SetExpandCellWidth(true);
    // The width of 0 is a placeholder, as the cells are told to expand to the column width; only
    // the height of 280 counts.
    grid.SetCellSize({0, 280});
    grid.SetPadding({14, 14, 14, 14});
    // Lets the content object grow with its rows, so adding cars lengthens the scroll without any
    // change to the sizes here.
    grid.SetFitContent(true);
    scroll.SetContent(&contentRect);
    const CarCard cars[] = {{"Comet", 0xFF6B5B, 0, true},    {"Bolt", 0xFFD23F, 0, false},  {"Wave", 0x2EC4B6, 250, false},
                            {"Ember", 0xFF9F43, 500, false}, {"Plum", 0xA66CFF, 1500, false}, {"Frost", 0x74B9FF, 2500, false},
                            {"Lime", 0x7BED9F, 4000, false}, {"Rose", 0xFF7EB6, 6000, false}, {"Night", 0x8395A7, 10000, false}};
    for (const CarCard& c : cars) Card(content, c);

    // The popup and its opener.
    auto& open = Box("OpenPopup", safe, kTop, {0.5f, 1}, {0, -1692}, {600, 140});
    auto& openButton = MakeButton(open, "Open popup", Theme::Yellow, Theme::YellowShadow, Theme::Ink, 50);
    // Built after the safe area and as its sibling on the canvas, so the popup lies over the whole
    // gallery.
    auto& popup = BuildPopup(safe, canvasObject);
    engine::Ref<GalleryPopup> popupRef(&popup);
    wiring.subscriptions.push_back(openButton.OnClick().Subscribe([popupRef] {
        if (auto* p = popupRef.Get()) p->Show();
    }));
    // The play button opens the same popup as the yellow one; MakeButton has already put the
    // Button component on its object.
    auto& playButton = *play.GetComponent<engine::Button>();
    wiring.subscriptions.push_back(playButton.OnClick().Subscribe([popupRef] {
        if (auto* p = popupRef.Get()) p->Show();
    }));
    auto& footer = Box("Footer", safe, {0.5f, 0}, {0.5f, 0}, {0, 22}, {960, 44});
    Label(footer, "Reference 1080 \xC3\x97 1920 \xC2\xB7 scaled to fit the screen", 30, Theme::Grey, false);
    return popup;
}

// Opens the popup from Start, not while the scene is being built: GalleryPopup's Awake switches
// input off, and a Show made before it would have its input undone.
class OpenAtStart : public engine::Component {
public:
    void Start() override {
        if (auto* p = gameObject().GetComponent<GalleryPopup>()) p->Show();
    }
};

}  // namespace

void BuildGalleryScene() { BuildGallery(); }

// OpenAtStart goes on the popup's own object, because it looks for GalleryPopup beside itself.
void BuildGalleryPopupScene() { BuildGallery().gameObject().AddComponent<OpenAtStart>(); }

}  // namespace app
