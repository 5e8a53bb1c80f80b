/*
 * Builds the popup's whole object tree in code and returns its LosePopup. BuildLosePopup lays out
 * the window from top to bottom with helpers for labels, chips, goal rows and prompts, and gathers
 * pointers to the pieces in one Parts struct. The LosePopup component is added once the tree
 * stands and takes over that struct; the main buttons are wired after it, since their handlers
 * need it. The animator controllers address their targets by object name, so renaming a child such
 * as "Content", "Done" or "Star1" means changing its controller too.
 */
#include "game/core/Translate.h"
#include "game/race/display/LosePopupView.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/Star.h"
#include "game/race/display/LosePopup.h"
#include "game/race/display/LosePopupCoins.h"
#include "game/race/display/LosePopupExtraCoins.h"
#include "game/race/display/PurchasableNextItem.h"
#include "game/race/scene/Game.h"
#include "game/ui/ActivityIndicator.h"
#include "game/ui/BackAction.h"
#include "game/ui/FadeAnimation.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Anchors are fractions of the parent with y pointing up, so under kTop a negative y offset lies
// below the parent's top edge.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Color kGold = Color::Hex(0xF2A007);
constexpr float kWindowWidth = 940.0f;
// Tall enough for the extra-coins offer under the goals; without it the
// window closes up, so no empty band sits above the buttons.
constexpr float kWindowHeight = 1600.0f;
// The second goal row ends 1230 units below the top (1145 plus half of 170). The buttons reach 190
// above the bottom edge, so here they start at 1260, just clear of that row. The offer spans 1255
// to 1375 and needs the full height, where the buttons start at 1410.
constexpr float kCompactHeight = 1450.0f;


// Labels ignore raycasts, so a press on a card's text reaches the card beneath. They also shrink
// to their box, which keeps long translations inside the layout.
engine::Text& TextAt(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& s,
                     float fontSize, bool bold, Color c) {
    auto& go = Widgets::Placed(name, &parent, anchor, pos, size);
    auto& text = Widgets::Label(go, s, fontSize, bold, c);
    text.SetRaycastTarget(false);
    text.SetShrinkToFit(true);
    return text;
}

// A background shape that takes no presses. Callers that want round ends pass half the height as
// the radius, such as 21 for the 42-unit bar.
engine::Image& Chip(GameObject& object, Color c, float radius) {
    auto& image = Widgets::RoundedImage(object, c, radius);
    image.SetRaycastTarget(false);
    return image;
}

// Shown and hidden by the boolean "Visible": the content fades in and is
// inactive (takes no press) while hidden.
std::shared_ptr<const engine::AnimatorController> VisibleController() {
    // Built on the first call, then shared by the offer and both prompts. Each of them must have a
    // child named "Content" for it to act on.
    static const std::shared_ptr<const engine::AnimatorController> controller =
        FadeController({.inSeconds = 0.3f, .activeWhileShown = "Content"});
    return controller;
}

// The stars pop in one after another.
std::shared_ptr<const engine::AnimatorController> StarsController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        auto& pop = c->AddState("Pop", 1.3f);
        for (int i = 0; i < 3; ++i) {
            // Star i stays at scale 0 until t0, overshoots to 1.3 and settles at 1. The starts are
            // 0.35, 0.57 and 0.79 s, so the last star settles at 1.11 s, inside the 1.3 s state; a
            // longer stagger would need a longer state.
            const float t0 = 0.35f + 0.22f * static_cast<float>(i);
            pop.floats.push_back({"Star" + std::to_string(i + 1), engine::AnimProperty::Scale,
                                  engine::Curve({{0.0f, 0.0f}, {t0, 0.0f}, {t0 + 0.18f, 1.3f}, {t0 + 0.32f, 1.0f}})});
        }
        return c;
    }();
    return controller;
}

// "Reset" empties the element; "Complete" makes it glow: the item is affordable.
std::shared_ptr<const engine::AnimatorController> NextItemController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("Reset");
        c->AddTrigger("Complete");
        // Keeps the tick badge invisible for as long as the coins are still counting.
        c->AddState("Counting").Hold("Done", engine::AnimProperty::Alpha, 0.0f);
        c->AddState("Complete", 0.4f)
            .Tween("Done", engine::AnimProperty::Alpha, 0.0f, 1.0f, engine::Curve::EaseOut())
            .floats.push_back({"Done", engine::AnimProperty::Scale,
                               engine::Curve({{0.0f, 0.4f}, {0.25f, 1.2f}, {0.4f, 1.0f}})});
        c->AddTransition("Counting", "Complete").When("Complete");
        c->AddTransition("Complete", "Counting").When("Reset");
        // Reset is accepted while counting as well, so the row can be reset without knowing which
        // state it is in.
        c->AddTransition("Counting", "Counting").When("Reset");
        return c;
    }();
    return controller;
}

// One goal row: what comes next and its name on the left, the coins against
// the price on the right, the bar below (which names the row's next item once full).
PurchasableNextItem& NextItem(GameObject& parent, const char* name, Vec2 pos, Color accent) {
    // Both goal rows come from here and differ only in name, position and accent colour. The texts
    // start blank or at "0" and are reached later through the pointers handed to
    // PurchasableNextItem.
    constexpr Vec2 size{820.0f, 170.0f};
    auto& root = Widgets::Placed(name, &parent, kTop, pos, size);
    auto& face = Widgets::RoundedImage(root, Palette::CardShade, 40.0f);
    auto& button = root.AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    root.AddComponent<UIButton>();
    constexpr Vec2 kTopLeft{0.0f, 1.0f};
    // Offsets give the centre of a box: a margin of 40 plus half the width of 420 puts the left
    // edge of the title, and of the name below it, at 40.
    auto& title = TextAt(root, "Title", kTopLeft, {40.0f + 210.0f, -34.0f}, {420.0f, 40.0f}, "", 30.0f, false,
                         Palette::SoftInk);
    title.SetAlignment(engine::Text::HAlign::Left);
    auto& itemName = TextAt(root, "Name", kTopLeft, {40.0f + 210.0f, -76.0f}, {420.0f, 52.0f}, "", 44.0f, true,
                            Palette::Ink);
    itemName.SetAlignment(engine::Text::HAlign::Left);
    // The balance is right-aligned and ends 230 units from the card's right edge (330 - 100); the
    // price is left-aligned and starts at 190 (115 + 75). The slash at 210 therefore stays midway,
    // however many digits either number has.
    auto& before = TextAt(root, "CoinsBefore", {1.0f, 1.0f}, {-330.0f, -58.0f}, {200.0f, 54.0f}, "0", 44.0f,
                          true, Palette::Ink);
    before.SetAlignment(engine::Text::HAlign::Right);
    auto& target = TextAt(root, "TargetCoins", {1.0f, 1.0f}, {-115.0f, -58.0f}, {150.0f, 54.0f}, "0", 44.0f,
                          true, Palette::SoftInk);
    target.SetAlignment(engine::Text::HAlign::Left);
    TextAt(root, "Slash", {1.0f, 1.0f}, {-210.0f, -58.0f}, {30.0f, 54.0f}, "/", 44.0f, true, Palette::SoftInk);
    auto& full = Widgets::Placed("Bar", &root, {0.5f, 0.0f}, {0.0f, 40.0f}, {740.0f, 42.0f});
    Chip(full, Color::Hex(0xFFFFFF), 21.0f);
    auto& fill = Widgets::Placed("Fill", &full, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 42.0f});
    // With the pivot on the left edge, a growing width extends the bar to the right from the start
    // of its track. Around a centred pivot it would grow both ways.
    fill.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    Chip(fill, accent, 21.0f);
    auto& note = TextAt(full, "Note", kCentre, {0.0f, 0.0f}, {700.0f, 38.0f}, "", 28.0f, true, Palette::White);
    note.gameObject().SetActive(false);
    auto& done = Widgets::Placed("Done", &root, {1.0f, 1.0f}, {-10.0f, -10.0f}, {64.0f, 64.0f});
    // The group gives the controller one alpha for the badge and its tick together. It lets
    // presses through, so the badge doesn't cover the card's corner.
    done.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    Chip(done, Palette::Primary, 32.0f);
    TextAt(done, "Tick", kCentre, {0.0f, 0.0f}, {64.0f, 64.0f}, "\u2713", 44.0f, true, Palette::White);
    root.AddComponent<engine::Animator>().SetController(NextItemController());
    auto& item = root.AddComponent<PurchasableNextItem>();
    PurchasableNextItem::Parts parts;
    parts.coinsBeforeText = &before;
    parts.targetCoinsText = &target;
    parts.progressBar = fill.GetComponent<engine::RectTransform>();
    parts.progressFullBar = full.GetComponent<engine::RectTransform>();
    parts.progressAnimation = engine::Curve::EaseInOut();
    parts.titleText = &title;
    parts.nameText = &itemName;
    parts.noteText = &note;
    item.SetParts(std::move(parts));
    // The handler holds a Ref instead of a plain pointer, so a click that comes after the item is
    // gone does nothing.
    engine::Ref<PurchasableNextItem> ref(&item);
    button.OnClick().Add([ref] {
        if (PurchasableNextItem* i = ref.Get()) i->Clicked();
    });
    return item;
}

struct Stat {
    engine::Text* value;
};

// Returns only the value's label: the caption is fixed when the chip is built, while the number is
// changed later through Parts.
engine::Text& StatChip(GameObject& parent, const char* name, Vec2 pos, const std::string& label) {
    auto& chip = Widgets::Placed(name, &parent, kTop, pos, {260.0f, 160.0f});
    Chip(chip, Palette::CardShade, 36.0f);
    TextAt(chip, "Label", kTop, {0.0f, -36.0f}, {230.0f, 44.0f}, label, 34.0f, false, Palette::SoftInk);
    return TextAt(chip, "Value", kCentre, {0.0f, -22.0f}, {230.0f, 80.0f}, "0", 68.0f, true, Palette::Ink);
}

// A prompt above the window: a message and one button.
engine::Animator& Prompt(GameObject& root, const char* name, const std::string& text, const std::string& buttonText,
                         Color c, engine::Button*& button) {
    // In the band above the window (the window's top lies 180 units below the
    // screen's at the tallest window a 9:16 screen gives), never over its title.
    auto& prompt = Widgets::Placed(name, &root, kTop, {0.0f, -82.0f}, {900.0f, 128.0f});
    prompt.AddComponent<engine::CanvasGroup>();
    auto& content = Widgets::Stretched("Content", &prompt);
    Chip(content, c, 40.0f);
    // The text box spans 40 to 580 of the 900-unit band and the button starts at 618 (900 - 22 -
    // 260), so a wrapped message can't run under it.
    TextAt(content, "Text", {0.0f, 0.5f}, {40.0f + 270.0f, 0.0f}, {540.0f, 100.0f}, text, 38.0f, true, Palette::White)
        .SetWrap(true);
    auto b = Widgets::RoundButton("Button", &content, {1.0f, 0.5f}, {-22.0f - 130.0f, 0.0f}, {260.0f, 92.0f},
                                  buttonText, Palette::White, Palette::QuietDark, Palette::Ink);
    // Handed back to the caller, because the click handler needs the LosePopup, which doesn't
    // exist yet at this point.
    button = b.button;
    auto& animator = prompt.AddComponent<engine::Animator>();
    animator.SetController(VisibleController());
    // Starts inactive, so showing the prompt takes activating this object as well as setting
    // "Visible".
    prompt.SetActive(false);
    return animator;
}

}  // namespace

// The new tree goes under canvas. conflictsPopup is built elsewhere and only passed on to the
// popup's parts; the exits are taken by value and moved into them.
LosePopup& BuildLosePopup(GameObject& canvas, Popup* conflictsPopup, LosePopupExits exits) {
    const auto shell = PopupTemplates::BuildShell("LosePopup", &canvas, {kWindowWidth, kWindowHeight});
    GameObject& face = *shell.face;
    LosePopup::Parts parts;

    parts.headingText = &TextAt(face, "Heading", kTop, {0.0f, -95.0f}, {820.0f, 100.0f}, "", 76.0f, true, Palette::Ink);
    auto& starsRow = Widgets::Placed("Stars", &face, kTop, {0.0f, -235.0f}, {600.0f, 150.0f});
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger (150 against 120) and sits 20 units higher than its
        // neighbours; the x positions are -175, 0 and 175.
        Star& star = Star::Create(&starsRow, i == 1 ? 150.0f : 120.0f);
        // The names Star1 to Star3 are the ones StarsController animates.
        star.gameObject().SetName("Star" + std::to_string(i + 1));
        star.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {-175.0f + 175.0f * static_cast<float>(i), i == 1 ? 12.0f : -8.0f});
        parts.stars.push_back(&star);
    }
    parts.starsAnimator = &starsRow.AddComponent<engine::Animator>();
    parts.starsAnimator->SetController(StarsController());
    parts.messageText = &TextAt(face, "Message", kTop, {0.0f, -345.0f}, {820.0f, 60.0f}, "", 44.0f, true, Palette::SoftInk);
    // The keys are added in order of stars, so the star count is the index: two stars pick
    // "lose.stars2" at index 2.
    for (const char* key : {"lose.stars0", "lose.stars1", "lose.stars2", "lose.stars3"}) parts.messages.emplace_back(key);

    // Standard tracks: the numbers, the coins and the goals.
    auto& normal = Widgets::Stretched("NormalMode", &face);
    parts.normalModeContainer = &normal;
    auto& badge = Widgets::Placed("Highscore", &normal, kTop, {0.0f, -418.0f}, {360.0f, 64.0f});
    Chip(badge, kGold, 35.0f);
    TextAt(badge, "Text", kCentre, {0.0f, 0.0f}, {330.0f, 60.0f}, T("lose.newBest"), 40.0f, true, Palette::White);
    parts.highscoreContainer = &badge;
    parts.highscoreGap = &Widgets::Placed("HighscoreGap", &normal, kTop, {0.0f, -440.0f}, {10.0f, 10.0f});
    parts.scoreText = &StatChip(normal, "Score", {-285.0f, -560.0f}, T("race.score"));
    parts.timeText = &StatChip(normal, "Time", {0.0f, -560.0f}, T("lose.time"));
    parts.carsText = &StatChip(normal, "Cars", {285.0f, -560.0f}, T("lose.cars"));

    // The coins, paid on every track.
    auto& coins = Widgets::Placed("Coins", &face, kTop, {0.0f, -775.0f}, {600.0f, 150.0f});
    parts.coinsContainer = &coins;
    // A layer between the container and its contents. LosePopupCoins gets this transform for its
    // pop, so the coin, amount and caption move as one while the container stays put.
    auto& coinPop = Widgets::Stretched("Pop", &coins);
    auto& coin = Widgets::Placed("Coin", &coinPop, {0.0f, 0.5f}, {90.0f, 0.0f}, {110.0f, 110.0f});
    Chip(coin, kGold, 55.0f);
    auto& inner = Widgets::Placed("Inner", &coin, kCentre, {0.0f, 0.0f}, {78.0f, 78.0f});
    Chip(inner, Palette::Accent, 39.0f);
    parts.coinsText = &TextAt(coinPop, "Value", kCentre, {60.0f, 12.0f}, {420.0f, 100.0f}, "0", 92.0f, true, kGold);
    TextAt(coinPop, "Label", kCentre, {60.0f, -58.0f}, {420.0f, 40.0f}, T("lose.coinsEarned"), 32.0f, false,
           Palette::SoftInk);
    auto& popupCoins = coins.AddComponent<LosePopupCoins>();
    parts.popupCoins = &popupCoins;

    // A child of the normal container, so hiding that for a practice track hides the goals too.
    auto& items = Widgets::Stretched("PurchasableItems", &normal);
    parts.purchasableItemsContainer = &items;
    // The rows' centres are 185 units apart and each row is 170 high, which leaves a gap of 15.
    parts.nextTrackItem = &NextItem(items, "NextTrack", {0.0f, -960.0f}, Palette::Secondary);
    parts.nextCarItem = &NextItem(items, "NextCar", {0.0f, -1145.0f}, Palette::Primary);

    // Practice tracks: points by number of cars.
    auto& practice = Widgets::Stretched("PracticeMode", &face);
    // Covers the same area as the normal container, and neither is switched off here, so whoever
    // shows the popup has to choose one.
    parts.practiceModeContainer = &practice;
    auto& table = Widgets::Placed("Table", &practice, kTop, {0.0f, -1040.0f}, {700.0f, 340.0f});
    Chip(table, Palette::CardShade, 32.0f);
    TextAt(table, "CarsHeading", {0.0f, 1.0f}, {190.0f, -26.0f}, {300.0f, 40.0f}, T("lose.practiceCars"), 30.0f, true,
           Palette::SoftInk);
    TextAt(table, "PointsHeading", {1.0f, 1.0f}, {-190.0f, -26.0f}, {300.0f, 40.0f}, T("lose.practicePoints"), 30.0f,
           true, Palette::SoftInk);
    // The area starts 50 below the table's top, under the headings; 141 is half its height of 282,
    // which is room for six rows of 47, matching PracticeResultMaxRows.
    auto& rows = Widgets::Placed("Rows", &table, kTop, {0.0f, -50.0f - 141.0f}, {660.0f, 282.0f});
    parts.practiceResultRows = &rows;
    // Only adds a row and clears nothing, so the container has to be emptied before it is filled
    // again. It captures nothing and can be kept for as long as the popup lives.
    parts.practiceRow = [](GameObject& parent, int index, const std::string& cars, const std::string& points) {
        // Row 0 is centred at -22 and row 5 at -257, whose lower edge at -278 still fits in the
        // 282 units. The step of 47 leaves 5 between rows; an index of 6 would fall outside.
        const float y = -22.0f - 47.0f * static_cast<float>(index);
        auto& row = Widgets::Placed("Row", &parent, kTop, {0.0f, y}, {660.0f, 42.0f});
        Chip(row, Palette::White, 21.0f);
        TextAt(row, "Cars", {0.0f, 0.5f}, {170.0f, 0.0f}, {260.0f, 38.0f}, cars, 32.0f, true, Palette::Ink);
        TextAt(row, "Points", {1.0f, 0.5f}, {-170.0f, 0.0f}, {260.0f, 38.0f}, points, 32.0f, true, Palette::Secondary);
    };

    // The extra-coins offer, over the goals.
    auto& offer = Widgets::Placed("ExtraCoins", &face, kTop, {0.0f, -1315.0f}, {820.0f, 120.0f});
    offer.AddComponent<engine::CanvasGroup>();
    auto& offerContent = Widgets::Stretched("Content", &offer);
    auto watch = Widgets::RoundButton("WatchButton", &offerContent, kCentre, {0.0f, 0.0f}, {820.0f, 120.0f},
                                      T("lose.extraCoins"), Palette::Accent, Color::Hex(0xC7860F), Palette::Ink);
    // Blocked only for a while, because the offer stays open when a video fails and must then take
    // another press.
    watch.uiButton->SetDisableTempOnClick(true);
    offer.AddComponent<engine::Animator>().SetController(VisibleController());
    auto& extra = offer.AddComponent<LosePopupExtraCoins>();
    parts.extraCoins = &extra;
    offer.SetActive(false);

    // Restart and home, or the spinner while a level ad is on its way.
    auto& buttons = Widgets::Placed("Buttons", &face, {0.5f, 0.0f}, {0.0f, 115.0f}, {820.0f, 150.0f});
    parts.buttonsContainer = &buttons;
    auto restart = Widgets::RoundButton("RestartButton", &buttons, kCentre, {-210.0f, 0.0f}, {400.0f, 150.0f},
                                        T("race.restart"), Palette::Primary, Palette::PrimaryDark);
    auto home = Widgets::RoundButton("HomeButton", &buttons, kCentre, {210.0f, 0.0f}, {400.0f, 150.0f}, T("race.home"),
                                     Palette::Quiet, Palette::QuietDark, Palette::Ink);
    restart.uiButton->SetDisableTempOnClick(true);
    home.uiButton->SetDisableOnClick(true);
    auto& spinner = Widgets::Placed("Spinner", &face, {0.5f, 0.0f}, {0.0f, 115.0f}, {130.0f, 130.0f});
    auto& indicator = spinner.AddComponent<ActivityIndicator>();
    indicator.SetColor(Palette::Secondary);
    indicator.SetRaycastTarget(false);
    // The spinner is anchored at the same spot as the buttons, 115 above the bottom edge, so the
    // two are alternatives; the buttons are the ones left on here.
    parts.spinnerContainer = &spinner;
    spinner.SetActive(false);

    // The cloud prompts, above the window.
    engine::Button* resolve = nullptr;
    // Prompt fills in both pointers, so the prompts have to be built before the handlers below are
    // attached.
    engine::Button* help = nullptr;
    // Both prompts hang on the root, since they lie outside the window, and both use the same
    // band, so one would cover the other if they were shown together.
    parts.syncFailedAnimator =
        &Prompt(*shell.root, "ConflictsPrompt", T("lose.conflicts"), T("lose.resolve"), Palette::Secondary, resolve);
    parts.saveErrorAnimator =
        &Prompt(*shell.root, "SaveErrorPrompt", T("lose.saveError"), T("lose.help"), Color::Hex(0xE5484D), help);

    parts.conflictsPopup = conflictsPopup;
    parts.openTrack = std::move(exits.openTrack);
    parts.openGarage = std::move(exits.openGarage);
    engine::Ref<engine::RectTransform> window(shell.window->GetComponent<engine::RectTransform>());
    // Changes only the height. Content anchored to the top keeps its distance from the top edge,
    // while the buttons and spinner follow the bottom edge and close up by 150 units when there is
    // no offer.
    parts.fitWindow = [window](bool withOffer) {
        if (engine::RectTransform* w = window.Get()) w->SetSizeDelta({kWindowWidth, withOffer ? kWindowHeight : kCompactHeight});
    };
    auto& popup = shell.root->AddComponent<LosePopup>();
    // Waits until here because it needs the LosePopup, and comes before the line that gives parts
    // away.
    popupCoins.SetParts(&popup, parts.coinsText, &coinPop.transform());
    popup.SetParts(std::move(parts));

    engine::Ref<LosePopup> ref(&popup);
    restart.button->OnClick().Add([ref] {
        if (LosePopup* p = ref.Get()) p->RestartGame();
    });
    home.button->OnClick().Add([ref] {
        if (LosePopup* p = ref.Get()) p->GoHome();
    });
    // The watch button goes straight to the offer, not through LosePopup; the offer itself ignores
    // presses while a video runs or after it has paid.
    engine::Ref<LosePopupExtraCoins> extraRef(&extra);
    watch.button->OnClick().Add([extraRef] {
        if (LosePopupExtraCoins* e = extraRef.Get()) e->WatchExtraCoinsVideo();
    });
    resolve->OnClick().Add([ref] {
        if (LosePopup* p = ref.Get()) p->ResolveSyncConflicts();
    });
    // The race is looked up at each press, not captured, because it is known only after
    // SetServices, which isn't called here. Without a race the press does nothing.
    help->OnClick().Add([ref] {
        LosePopup* p = ref.Get();
        if (Game* game = p != nullptr ? p->Race() : nullptr) game->NavigateToCloudHelp();
    });
    // Escape after a race: home.
    shell.root->AddComponent<BackAction>().SetButton(home.button);
    // The component belongs to the tree under canvas, so the reference is good only while that
    // tree exists. The caller still has to give it its services.
    return popup;
}

}  // namespace game
