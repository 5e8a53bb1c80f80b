/*
 * Builds the results popup's object tree in code and hands its pieces to a ResultsPopup component.
 * Tile and Dot serve as the prefabs: the popup calls them for each track and car whenever it
 * refreshes, so the containers start empty here. Texts such as the score and the percentage are
 * placeholders until the first refresh. Sizes and positions depend on one another, mostly through
 * the content width of 780.
 */
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/Nickname.h"
#include "game/progress/PictureImage.h"
#include "game/progress/ResultCarDot.h"
#include "game/progress/ResultItem.h"
#include "game/progress/ResultsPopup.h"
#include "game/progress/ResultsView.h"
#include "game/ui/BackAction.h"
#include "game/ui/Icons.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using namespace menu_layout;

// Four tiles of 180 with three gaps of 20 make 780, the width of the bar and the dot row.
constexpr Vec2 kTile{180.0f, 330.0f};
// ResultItem reads this colour back from the first star as the colour of a star not earned.
constexpr Color kStarOff = Color::Hex(0xD5DCE8);

ResultItem& Tile(GameObject& container) {
    auto& root = Widgets::Placed("ResultItem", &container, kCentre, {0.0f, 0.0f}, kTile);
    Widgets::RoundedImage(root, Palette::CardShade, 24.0f).SetRaycastTarget(false);
    // The offset is a gap of 8 plus half the picture's height of 230. The lock below repeats the
    // same place and size, -123 and 146 x 230, so that it covers the picture exactly; change them
    // together.
    auto& pictureObject = Widgets::Placed("TrackImage", &root, kTop, {0.0f, -8.0f - 115.0f}, {146.0f, 230.0f});
    auto& picture = pictureObject.AddComponent<PictureImage>();
    picture.SetCornerRadius(14.0f);
    picture.SetRaycastTarget(false);
    auto& lock = Widgets::Placed("LockImage", &root, kTop, {0.0f, -123.0f}, {146.0f, 230.0f});
    Widgets::RoundedImage(lock, Color::Hex(0x0B1020, 130), 14.0f).SetRaycastTarget(false);
    Icons::LockIcon(&lock, kCentre, {0.0f, 0.0f}, 80.0f, Palette::White);
    auto& score = Widgets::Placed("Score", &root, {0.5f, 0.0f}, {0.0f, 62.0f}, {160.0f, 44.0f});
    engine::Text& scoreText = Widgets::Label(score, "0", 36.0f, true, Palette::Ink);
    scoreText.SetShrinkToFit(true);
    auto& stars = Widgets::Placed("Stars", &root, {0.5f, 0.0f}, {0.0f, 22.0f}, {150.0f, 40.0f});
    ResultItem::Parts parts;
    for (int i = 0; i < 3; ++i) {
        // The offsets come out as -46, 0 and 46, which leaves 6 between stars 40 wide.
        auto& star = Widgets::Placed("Star", &stars, kCentre, {(static_cast<float>(i) - 1.0f) * 46.0f, 0.0f}, {40.0f, 40.0f});
        parts.starsImages.push_back(&Widgets::Label(star, "\u2605", 42.0f, true, kStarOff));
    }
    parts.trackImage = &picture;
    parts.scoreText = &scoreText;
    parts.starsContainer = &stars;
    parts.lockImage = &lock;
    auto& item = root.AddComponent<ResultItem>();
    // Comes after the stars are made, since SetParts takes the unearned colour from the first of
    // them.
    item.SetParts(std::move(parts));
    return item;
}

ResultCarDot& Dot(GameObject& container) {
    auto& dot = Widgets::Placed("ResultCarDot", &container, kCentre, {0.0f, 0.0f}, {56.0f, 56.0f});
    // The image is added before the ResultCarDot, whose Awake looks it up and keeps this colour as
    // the unlit one. A radius of 28 on a side of 56 makes it round.
    Widgets::RoundedImage(dot, Palette::Quiet, 28.0f).SetRaycastTarget(false);
    return dot.AddComponent<ResultCarDot>();
}

}  // namespace

ResultsPopup& BuildResultsView(GameObject& canvas) {
    const auto shell = PopupTemplates::BuildShell("ResultsPopup", &canvas, {940.0f, 1560.0f});
    auto& title = Widgets::Placed("Title", shell.face, kTop, {0.0f, -100.0f}, {820.0f, 90.0f});
    Widgets::Label(title, T("results.title"), 64.0f, true, Palette::Ink).SetShrinkToFit(true);
    auto& nickname = Widgets::Placed("Nickname", shell.face, kTop, {0.0f, -200.0f}, {820.0f, 100.0f});
    engine::Text& nicknameText = Widgets::Label(nickname, "", 76.0f, true, Palette::Primary);
    nicknameText.SetShrinkToFit(true);

    // The bar: a frame, the filled part from the left, the car icon riding its head.
    constexpr float barWidth = 780.0f;
    auto& full = Widgets::Placed("ProgressFullBar", shell.face, kTop, {0.0f, -320.0f}, {barWidth, 64.0f});
    Widgets::RoundedImage(full, Palette::CardShade, 32.0f).SetRaycastTarget(false);
    // Starts as wide as the car, which is the width UpdateStatus gives it at progress 0.
    auto& bar = Widgets::Placed("ProgressBar", &full, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    // With the pivot on the left edge, a wider bar grows to the right and its start stays in
    // place.
    bar.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    Widgets::RoundedImage(bar, Palette::Primary, 32.0f).SetRaycastTarget(false);
    // Anchored to the bar's right end and set back by half its width, so it moves along as the bar
    // widens. At a bar width of 422 its centre lies at 390.
    auto& car = Widgets::Placed("ProgressCar", &bar, {1.0f, 0.5f}, {-32.0f, 0.0f}, {64.0f, 64.0f});
    Widgets::RoundedImage(car, Palette::White, 32.0f).SetRaycastTarget(false);
    Icons::CoinIcon(&car, kCentre, {0.0f, 0.0f}, 44.0f);

    // The label spans -390 to 150 and the value 210 to 390, so their outer edges line up with the
    // bar above.
    auto& carsLabel = Widgets::Placed("CarsLabel", shell.face, kTop, {-120.0f, -430.0f}, {540.0f, 60.0f});
    engine::Text& carsLabelText = Widgets::Label(carsLabel, T("results.cars"), 42.0f, false, Palette::SoftInk);
    carsLabelText.SetAlignment(engine::Text::HAlign::Left);
    auto& carsValue = Widgets::Placed("CarsProgress", shell.face, kTop, {300.0f, -430.0f}, {180.0f, 60.0f});
    engine::Text& carsText = Widgets::Label(carsValue, "0%", 48.0f, true, Palette::Ink);
    carsText.SetAlignment(engine::Text::HAlign::Right);

    auto& dots = Widgets::Placed("Dots", shell.face, kTop, {0.0f, -515.0f}, {780.0f, 60.0f});
    auto& dotsLayout = dots.AddComponent<engine::HorizontalLayoutGroup>();
    // Ten dots of 56 with nine gaps of 22 take 758 of the 780; an eleventh would go past the row.
    dotsLayout.SetSpacing(22.0f);
    dotsLayout.SetCenterRow(true);

    auto& tracksLabel = Widgets::Placed("TracksLabel", shell.face, kTop, {0.0f, -610.0f}, {780.0f, 60.0f});
    Widgets::Label(tracksLabel, T("results.tracks"), 42.0f, false, Palette::SoftInk).SetAlignment(engine::Text::HAlign::Left);
    // Room for two rows of four tiles. The height is 2 * 330 + 30 = 690, and the 345 in the offset
    // is half of it, which puts the top edge at -670.
    auto& items = Widgets::Placed("Items", shell.face, kTop, {0.0f, -670.0f - 345.0f}, {4.0f * kTile.x + 3.0f * 20.0f, 2.0f * kTile.y + 30.0f});
    auto& grid = items.AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(kTile);
    grid.SetSpacing({20.0f, 30.0f});
    grid.SetColumnCount(4);

    auto close = Widgets::RoundButton("closeButton", shell.face, {0.5f, 0.0f}, {0.0f, 110.0f}, {420.0f, 130.0f},
                                      T("common.close"), Palette::Quiet, Palette::QuietDark, Palette::SoftInk);
    PopupTemplates::CloseWith(shell, *close.button);

    auto& results = shell.root->AddComponent<ResultsPopup>();
    ResultsPopup::Parts parts;
    parts.nicknameText = &nicknameText;
    parts.progressFullBar = full.GetComponent<engine::RectTransform>();
    parts.progressBar = bar.GetComponent<engine::RectTransform>();
    parts.progressCar = car.GetComponent<engine::RectTransform>();
    parts.itemsContainer = &items;
    parts.dotsContainer = &dots;
    // Plain functions that build a fresh object in the given container at each call and return its
    // component.
    parts.resultItemPrefab = Tile;
    parts.carDotPrefab = Dot;
    parts.carsProgressText = &carsText;
    parts.nicknames = Nickname::Ladder();
    results.SetParts(std::move(parts));
    // The component sits on the shell's root object, so the caller gets a reference to use and not
    // something to free.
    return results;
}

}  // namespace game
