/*
 * Lays out a sample screen from the game's widgets and wires its few live controls. BuildGallery
 * makes the canvas, fills a safe-area object section by section at fixed positions, then adds the
 * popup as a later sibling and returns it. Clicks and slider changes reach their targets through
 * Ref handles held in subscriptions, which a Wiring component on the same part of the tree keeps.
 * The two scene functions differ in one step: the popup variant adds a component that calls Show
 * at start.
 */
#include "app/GalleryScene.h"

#include <string>
#include <vector>

#include "app/GalleryPopup.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/Icons.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/Widgets.h"

namespace app {
namespace {

using namespace game::menu_layout;
using game::Icons;
using game::Palette;
using game::Widgets;
using gallery::GalleryPopup;

// With y pointing up, things hung from this anchor need a negative y to come down into view.
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Color kNight = Color::Hex(0x18223F);
constexpr Color kDusk = Color::Hex(0x2C4A86);

// Keeps the gallery's subscriptions for as long as the scene lives.
class Wiring : public engine::Component {
public:
    std::vector<engine::Subscription> subscriptions;
};

// The favourite flag is read for owned cars alone; on a card with a price it has no effect.
struct CarCard {
    const char* name;
    std::uint32_t colour;
    int price;  // 0: owned
    bool favourite;
};

// A label placed in its own box (the game's widgets fill the object they are given).
engine::Text& Caption(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const std::string& text,
                      float fontSize, bool bold, Color color) {
    auto& box = Widgets::Placed(name, &parent, anchor, position, size);
    return Widgets::Label(box, text, fontSize, bold, color);
}

// Here y is a positive distance down from the top, negated inside: 287 places the title at -287.
void SectionTitle(GameObject& parent, const std::string& text, float y) {
    auto& t = Caption(parent, "Section", kTopLeft, {540, -y}, {960, 50}, text, 34, true, Palette::Quiet);
    t.SetUpperCase(true);
    t.SetAlignment(engine::Text::HAlign::Left);
}

// A check box row built from the game's pieces: the whole row takes the tap.
engine::Toggle& CheckRow(GameObject& parent, const char* name, Vec2 position, const std::string& label, bool on) {
    auto& row = Widgets::Placed(name, &parent, kTopLeft, position, {420, 84});
    // Alpha 0 makes this image invisible, yet it still gives the row a surface that can be hit
    // between the box and the text.
    Widgets::RoundedImage(row, Color::Hex(0xFFFFFF, 0), 0.0f);
    auto& box = Widgets::Placed("Box", &row, {0.0f, 0.5f}, {42, 0}, {84, 84});
    auto& frame = Widgets::RoundedImage(box, Palette::CardShade, 22);
    auto& mark = Widgets::Placed("Check", &box, kCentre, {0, 0}, {68, 68});
    Widgets::RoundedImage(mark, Palette::Primary, 16).SetRaycastTarget(false);
    Widgets::Label(mark, "\xE2\x9C\x93", 54, true, Palette::White);  // check mark
    auto& text = Caption(row, "Text", {0.0f, 0.5f}, {266, 0}, {300, 84}, label, 42, false, Palette::Ink);
    text.SetAlignment(engine::Text::HAlign::Left);
    auto& toggle = row.AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&frame);
    toggle.SetGraphic(&mark);
    // Sets the starting state without raising the change event.
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

engine::Slider& VolumeSlider(GameObject& parent, Vec2 position, float value) {
    auto& go = Widgets::Placed("Slider", &parent, kTopLeft, position, {540, 80});
    Widgets::RoundedImage(go, Color::Hex(0xFFFFFF, 0), 0.0f);  // a taller area than the bar takes the finger
    auto& bar = Widgets::Placed("Bar", &go, kCentre, {0, 0}, {540, 24});
    Widgets::RoundedImage(bar, Palette::CardShade, 12).SetRaycastTarget(false);
    auto& fill = Widgets::Stretched("Fill", &bar);
    Widgets::RoundedImage(fill, Palette::Secondary, 12).SetRaycastTarget(false);
    auto& handle = Widgets::Placed("Handle", &go, {0.0f, 0.5f}, {0, 0}, {64, 64});
    auto& knob = Widgets::RoundedImage(handle, Palette::White, 32);
    auto& dot = Widgets::Placed("Dot", &handle, kCentre, {0, 0}, {28, 28});
    Widgets::RoundedImage(dot, Palette::Secondary, 14).SetRaycastTarget(false);
    auto& slider = go.AddComponent<engine::Slider>();
    // The bar, the fill and the dot ignore raycasts, which leaves the tall area and the knob to
    // take the drag.
    slider.SetTargetGraphic(&knob);
    slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
    slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
    // The range goes in before the value, so 70 is set against 0 to 100 and not against whatever
    // range a new slider has.
    slider.SetRange(0, 100);
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(value);
    return slider;
}

// Later siblings draw over earlier ones, so the order of the parts matters. The cabin spans 56 to
// 110 above the base and the body 14 to 76, so the body hides the lowest 20 units of the cabin,
// and the wheels then cover the body's lower edge. The parts ignore raycasts, so a tap on the
// drawing falls through to the card's face.
void Car(GameObject& parent, Color body) {
    auto& car = Widgets::Placed("Car", &parent, {0.5f, 1.0f}, {0, -82}, {200, 120});
    auto& shadow = Widgets::Placed("Shadow", &car, {0.5f, 0.0f}, {0, 13}, {190, 26});
    Widgets::RoundedImage(shadow, Palette::Shadow, 13).SetRaycastTarget(false);
    auto& cabin = Widgets::Placed("Cabin", &car, {0.5f, 0.0f}, {-8, 83}, {110, 54});
    Widgets::RoundedImage(cabin, Color::Lerp(body, Palette::White, 0.35f), 22).SetRaycastTarget(false);
    auto& window = Widgets::Placed("Window", &cabin, kCentre, {4, -2}, {80, 30});
    Widgets::RoundedImage(window, Palette::Ink, 10).SetRaycastTarget(false);
    auto& shell = Widgets::Placed("Body", &car, {0.5f, 0.0f}, {0, 45}, {200, 62});
    Widgets::RoundedImage(shell, body, 26).SetRaycastTarget(false);
    for (float x : {-58.0f, 58.0f}) {
        auto& wheel = Widgets::Placed("Wheel", &car, {0.5f, 0.0f}, {x, 23}, {46, 46});
        Widgets::RoundedImage(wheel, Palette::Ink, 23).SetRaycastTarget(false);
        auto& hub = Widgets::Placed("Hub", &wheel, kCentre, {0, 0}, {18, 18});
        Widgets::RoundedImage(hub, Palette::QuietDark, 9).SetRaycastTarget(false);
    }
}

void Card(GameObject& grid, const CarCard& c) {
    auto& cell = GameObject::Create(c.name, &grid);
    cell.AddComponent<engine::RectTransform>();
    auto& card = Widgets::Stretched("Card", &cell);
    // The grid sizes the cell itself, so the gap is made one level down: 10 units on each side
    // leave 20 between neighbouring faces, and a 280 high cell shows a 260 high card.
    card.GetComponent<engine::RectTransform>()->SetOffsets({10, 10}, {-10, -10});
    auto& face = Widgets::RoundedImage(card, Palette::Card, 28);
    Car(card, Color::Hex(c.colour));
    // A long name gets smaller type instead of running past its 260 units.
    Caption(card, "Name", {0.5f, 0.0f}, {0, 81}, {260, 46}, c.name, 36, true, Palette::Ink).SetShrinkToFit(true);
    // Comet (0, true) gets the favourite text in the accent colour, Bolt (0, false) reads OWNED,
    // and Wave (250) gets a coin with the amount.
    if (c.price == 0) {
        Caption(card, "Price", {0.5f, 0.0f}, {0, 34}, {260, 44}, c.favourite ? "\xE2\x99\xA5 FAVOURITE" : "OWNED", 30, true,
                c.favourite ? Palette::Accent : Palette::Primary);
    } else {
        auto& price = Widgets::Placed("Price", &card, {0.5f, 0.0f}, {0, 34}, {260, 44});
        Icons::CoinIcon(&price, kCentre, {-70, 0}, 34);
        auto& amount = Caption(price, "Amount", kCentre, {36, 0}, {160, 44}, engine::Localization::FormatN0(c.price), 34, true,
                               Palette::Ink);
        amount.SetAlignment(engine::Text::HAlign::Left);
    }
    // The button sits on the whole cell but tints the face. Nothing subscribes to its click.
    cell.AddComponent<engine::Button>().SetTargetGraphic(&face);
}

GalleryPopup& BuildPopup(GameObject& canvas) {
    // Over the whole screen, not only the safe area: the dimming covers the notch too.
    auto& root = Widgets::Stretched("Popup", &canvas);
    // Added before GalleryPopup, whose Awake looks for this group to switch input off.
    root.AddComponent<engine::CanvasGroup>();
    auto& backdrop = Widgets::Stretched("Backdrop", &root);
    // Left as a raycast target: while the group blocks raycasts, taps beside the window stop here
    // and do not reach the gallery.
    Widgets::RoundedImage(backdrop, Palette::Dim, 0.0f);

    // The popup's controller scales a child by the name "Window", so renaming this object means
    // changing the controller too.
    auto& window = Widgets::Placed("Window", &root, kCentre, {0, -20}, {880, 900});
    // Content goes on the face that Card returns, not on the window object itself.
    GameObject& face = Widgets::Card(window);
    Caption(face, "Title", kTop, {0, -90}, {620, 100}, "Race over", 70, true, Palette::Ink);
    auto& stars = Widgets::Placed("Stars", &face, kTop, {0, -215}, {600, 130});
    Widgets::Label(stars, "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86", 120, true, Palette::Accent);
    Caption(face, "ScoreLabel", kTop, {0, -305}, {600, 50}, "SCORE", 36, true, Palette::SoftInk);
    Caption(face, "Score", kTop, {0, -395}, {700, 130}, engine::Localization::FormatN0(1234), 120, true, Palette::Ink);
    auto& text = Caption(face, "Message", kTop, {0, -570}, {740, 200},
                         "New best on Figure Eight! Every checkpoint scores once for each car on the track.", 40, false,
                         Palette::SoftInk);
    text.SetWrap(true);

    auto home = Widgets::RoundButton("Home", &face, {0.5f, 0.0f}, {-200, 130}, {360, 136}, "Home", Palette::Quiet,
                                     Palette::QuietDark, Palette::Ink);
    auto again = Widgets::RoundButton("Again", &face, {0.5f, 0.0f}, {200, 130}, {360, 136}, "Again", Palette::Primary,
                                      Palette::PrimaryDark);

    // Popup and animator must share one object: Show and Hide look for the animator beside the
    // popup, and the state behaviours look for the popup beside the animator.
    auto& popup = root.AddComponent<GalleryPopup>();
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(GalleryPopup::Controller());
    // Popups keep animating while the game is paused.
    animator.SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    auto& wiring = root.AddComponent<Wiring>();
    engine::Ref<GalleryPopup> ref(&popup);
    // Both buttons do the same thing here: they hide the popup, which stays in the scene and can
    // be shown again.
    for (engine::Button* b : {home.button, again.button}) {
        wiring.subscriptions.push_back(b->OnClick().Subscribe([ref] {
            if (auto* p = ref.Get()) p->Hide();
        }));
    }
    return popup;
}

// Positions are in reference units with no layout group between the sections, so making one taller
// means moving those below it. Settings, for instance, is centred at 768 and 400 high, so it ends
// at 968, just above the Garage title at 1025.
GalleryPopup& BuildGallery() {
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& background = Widgets::Stretched("Background", &canvasObject);
    Widgets::RoundedImage(background, kNight, 0.0f).SetGradient(kDusk, kNight);

    // Everything that matters sits inside the safe area.
    auto& safe = Widgets::Stretched("SafeArea", &canvasObject);
    const engine::Rect area = engine::Screen::SafeArea();
    const auto w = static_cast<float>(engine::Screen::Width());
    const auto h = static_cast<float>(engine::Screen::Height());
    // Anchors are fractions of the parent, so pixels are divided by the screen size. On a 1000 by
    // 2000 screen with a safe area from y 100 and 1800 high, they run from (0, 0.05) to (1, 0.95),
    // whatever the canvas scale.
    safe.GetComponent<engine::RectTransform>()->SetAnchors({area.x / w, area.y / h},
                                                            {(area.x + area.w) / w, (area.y + area.h) / h});
    auto& wiring = safe.AddComponent<Wiring>();

    // Header.
    auto& title = Caption(safe, "Title", kTopLeft, {370, -111}, {620, 110}, "LANELOOP", 96, true, Palette::Accent);
    title.SetAlignment(engine::Text::HAlign::Left);
    auto& subtitle = Caption(safe, "Subtitle", kTopLeft, {374, -191}, {620, 50}, "Interface gallery", 40, false, Palette::Quiet);
    subtitle.SetAlignment(engine::Text::HAlign::Left);
    auto& coins = Widgets::Placed("Coins", &safe, {1, 1}, {-210, -116}, {300, 96});
    Widgets::RoundedImage(coins, Palette::White, 48);
    Icons::CoinIcon(&coins, {0.0f, 0.5f}, {48, 0}, 64);
    auto& amount = Caption(coins, "Amount", {0.0f, 0.5f}, {188, 0}, {184, 70}, engine::Localization::FormatN0(12480), 44, true,
                           Palette::Ink);
    amount.SetAlignment(engine::Text::HAlign::Left);

    // Buttons: the game's round buttons, one of them locked.
    SectionTitle(safe, "Buttons", 287);
    // Kept in a variable because its click opens the popup too; Garage has no handler and is there
    // for its look.
    auto play = Widgets::RoundButton("Play", &safe, kTop, {-320, -390}, {300, 136}, "Play", Palette::Primary, Palette::PrimaryDark);
    Widgets::RoundButton("Garage", &safe, kTop, {0, -390}, {300, 136}, "Garage", Palette::Secondary, Palette::SecondaryDark);
    auto locked = Widgets::RoundButton("Locked", &safe, kTop, {320, -390}, {300, 136}, "Locked", Palette::Quiet,
                                       Palette::QuietDark, Palette::SoftInk);
    locked.button->SetInteractable(false);

    // Settings: check boxes, the game's switch and a slider, on a card.
    SectionTitle(safe, "Settings", 533);
    auto& settings = Widgets::Placed("Settings", &safe, kTop, {0, -768}, {960, 400});
    GameObject& panel = Widgets::Card(settings, 40);
    CheckRow(panel, "Music", {250, -82}, "Music", true);
    CheckRow(panel, "Sounds", {710, -82}, "Sounds", false);
    Widgets::SwitchChip(panel, "Vibration", kTop, {0, -200}, "Vibration");
    auto& volumeLabel = Caption(panel, "VolumeLabel", kTopLeft, {140, -320}, {200, 80}, "Volume", 42, false, Palette::Ink);
    volumeLabel.SetAlignment(engine::Text::HAlign::Left);
    auto& slider = VolumeSlider(panel, {520, -320}, 70);
    // The text must match the slider's starting 70 by hand, since that value is set without
    // notifying the handler below.
    auto& value = Caption(panel, "Value", {1, 1}, {-95, -320}, {110, 80}, "70", 44, true, Palette::Secondary);
    value.SetAlignment(engine::Text::HAlign::Right);
    engine::Ref<engine::Text> valueRef(&value);
    wiring.subscriptions.push_back(slider.OnValueChanged().Subscribe([valueRef](float v) {
        // The slider gives whole numbers, so the cast loses nothing; to_string on the float itself
        // would print 70.000000.
        if (auto* t = valueRef.Get()) t->SetText(std::to_string(static_cast<int>(v)));
    }));

    // Garage: a grid that outgrows its frame, in a scroll view.
    SectionTitle(safe, "Garage", 1025);
    auto& hint = Caption(safe, "Hint", {1, 1}, {-260, -1025}, {400, 50}, "drag to scroll", 32, false, Palette::Quiet);
    hint.SetAlignment(engine::Text::HAlign::Right);
    auto& viewport = Widgets::Placed("GarageView", &safe, kTop, {0, -1360}, {960, 600});
    Widgets::RoundedImage(viewport, Palette::CardShade, 40);
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    // A child of the viewport, so the scroll view can move it behind the fixed frame.
    auto& content = GameObject::Create("Content", &viewport);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.SetColumnCount(3);
    // The width comes from the space available, which is why the cell size below gives 0 for it.
    // Of 960 units, 932 remain inside the padding, about 310 for each of three columns before any
    // spacing.
    grid.SetExpandCellWidth(true);
    grid.SetCellSize({0, 280});
    grid.SetPadding({14, 14, 14, 14});
    // Lets the content grow with its rows. Nine cards make three rows of 280, with the padding 868
    // units before any spacing, against a viewport 600 high, so there is something to scroll.
    grid.SetFitContent(true);
    scroll.SetContent(&contentRect);
    // Chosen to show the three looks of a card: favourite, owned and priced.
    const CarCard cars[] = {{"Comet", 0xFF6B5B, 0, true},    {"Bolt", 0xFFD23F, 0, false},  {"Wave", 0x2EC4B6, 250, false},
                            {"Ember", 0xFF9F43, 500, false}, {"Plum", 0xA66CFF, 1500, false}, {"Frost", 0x74B9FF, 2500, false},
                            {"Lime", 0x7BED9F, 4000, false}, {"Rose", 0xFF7EB6, 6000, false}, {"Night", 0x8395A7, 10000, false}};
    for (const CarCard& c : cars) Card(content, c);

    // The popup and its opener.
    auto open = Widgets::RoundButton("OpenPopup", &safe, kTop, {0, -1762}, {600, 140}, "Open popup", Palette::Accent,
                                     Color::Hex(0xC98A10), Palette::Ink);
    // Built after SafeArea under the same canvas, so it draws above the whole gallery, even the
    // footer added to SafeArea later.
    auto& popup = BuildPopup(canvasObject);
    engine::Ref<GalleryPopup> popupRef(&popup);
    for (engine::Button* b : {open.button, play.button}) {
        // The handle is checked at the click, so a popup that has been destroyed is left alone.
        wiring.subscriptions.push_back(b->OnClick().Subscribe([popupRef] {
            if (auto* p = popupRef.Get()) p->Show();
        }));
    }
    Caption(safe, "Footer", {0.5f, 0.0f}, {0, 44}, {960, 44}, "Reference 1080 \xC3\x97 1920 \xC2\xB7 scaled to fit the screen", 30,
            false, Palette::Quiet);
    return popup;
}

// Must sit on the popup's own object, where it looks for GalleryPopup. Showing waits for Start
// because Awake switches the popup's input off, and that must not come after Show.
class OpenAtStart : public engine::Component {
public:
    void Start() override {
        if (auto* p = gameObject().GetComponent<GalleryPopup>()) p->Show();
    }
};

}  // namespace

void BuildGalleryScene() { BuildGallery(); }

void BuildGalleryPopupScene() { BuildGallery().gameObject().AddComponent<OpenAtStart>(); }

}  // namespace app
