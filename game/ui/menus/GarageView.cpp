/*
 * Builds the garage screen in code: a header with the coin balance, a three-column grid, the
 * unlock popup and the tutorial. GarageView lays out the fixed parts and hands the Garage
 * component the empty grid together with CarCell, which Garage::Start calls once per car. Each
 * builder wires its own taps, going from a button through a Ref to the component that handles
 * them. Names, prices and pictures are left blank here and filled by the components later.
 */
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/CataloguePictures.h"
#include "game/progress/PictureImage.h"
#include "game/ui/BackAction.h"
#include "game/ui/Icons.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/Coins.h"
#include "game/ui/menus/Garage.h"
#include "game/ui/menus/GarageCar.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/MenuWidgets.h"
#include "game/ui/menus/UnlockCarPopup.h"

namespace game {
namespace {

using namespace menu_layout;

constexpr Vec2 kCell{300.0f, 400.0f};
// The card's car picture is painted at this size: drawn 1:1 it copies unscaled.
constexpr Vec2 kCarSize{static_cast<float>(PictureSizes::CarCardWidth), static_cast<float>(PictureSizes::CarCardHeight)};

// Both the car and its shadow come from here, differing in tint and offset. Neither takes
// raycasts, so a tap on the picture is left to the plate behind it.
PictureImage& CarPicture(GameObject& parent, const char* name, Vec2 position, Vec2 size, Color tint) {
    auto& go = Widgets::Placed(name, &parent, kCentre, position, size);
    auto& image = go.AddComponent<PictureImage>();
    image.SetColor(tint);
    image.SetRaycastTarget(false);
    return image;
}

// One cell of the grid: a plate with the car from above and its name, its
// price and lock, or a tick while it races.
GarageCar& CarCell(GameObject& grid) {
    // The position given here is a placeholder, as the grid's layout group places the cells.
    auto& root = Widgets::Placed("GarageCar", &grid, kCentre, {0.0f, 0.0f}, kCell);
    auto& plateShadow = Widgets::Stretched("Shadow", &root);
    // Moving both corners by the same amount shifts the shadow 10 down without changing its size.
    plateShadow.GetComponent<engine::RectTransform>()->SetOffsets({0.0f, -10.0f}, {0.0f, -10.0f});
    Widgets::RoundedImage(plateShadow, Palette::Shadow, 44.0f).SetRaycastTarget(false);
    auto& plate = Widgets::Stretched("Plate", &root);
    auto& plateImage = Widgets::RoundedImage(plate, Palette::Card, 44.0f);
    // The shadow is created before the car so that it lies behind it, 10 to the right and 12 lower
    // (22 against 34).
    PictureImage& shadow = CarPicture(plate, "CarShadow", {10.0f, 22.0f}, kCarSize, Color::Hex(0x0B1020, 60));
    PictureImage& car = CarPicture(plate, "CarImage", {0.0f, 34.0f}, kCarSize, Palette::White);
    auto& nameObject = Widgets::Placed("Name", &plate, {0.5f, 0.0f}, {0.0f, 42.0f}, {260.0f, 54.0f});
    // Empty until GarageCar::SetCar writes the car's name; shrinking keeps a long name inside the
    // 260 wide box.
    engine::Text& name = Widgets::Label(nameObject, "", 38.0f, true, Palette::Ink);
    name.SetShrinkToFit(true);
    name.SetRaycastTarget(false);

    // Lock and price share one parent, so GarageCar::SetPurchased switches them together.
    auto& locked = Widgets::Stretched("LockedGroup", &plate);
    Icons::LockIcon(&locked, kCentre, {0.0f, 70.0f}, 100.0f, Palette::Ink);
    engine::Text& price = MenuWidgets::PricePill(&locked, "Price", kCentre, {0.0f, -50.0f}, {220.0f, 72.0f}, Palette::Ink,
                                                 Palette::White);
    // Anchored to the plate's top right corner. GarageCar::SetFavourited turns the whole object on
    // or off, label included.
    auto& tick = Widgets::Placed("FavouriteMark", &plate, {1.0f, 1.0f}, {-46.0f, -46.0f}, {72.0f, 72.0f});
    Widgets::RoundedImage(tick, Palette::Primary, 36.0f).SetRaycastTarget(false);
    auto& tickLabel = Widgets::Stretched("Tick", &tick);
    Widgets::Label(tickLabel, "\u2713", 48.0f, true, Palette::White);

    auto& button = root.AddComponent<engine::Button>();
    button.SetTargetGraphic(&plateImage);
    root.AddComponent<UIButton>().SetDisableSound(true);  // the garage plays its own
    auto& cell = root.AddComponent<GarageCar>();
    // The values are matched to GarageCar::Parts by position. The car comes before its shadow
    // although it was created after it, and swapping two pointers of the same type would still
    // compile.
    cell.SetParts({&car, &shadow, &price, &locked, &tick, &plate, &name});
    // The handler holds a Ref instead of a plain reference, and its null check covers a cell that
    // has been destroyed, as Garage::Start does with the grid's old children.
    engine::Ref<GarageCar> ref(&cell);
    button.OnClick().Add([ref] {
        if (GarageCar* c = ref.Get()) c->Clicked();
    });
    return cell;
}

// Garage::Show activates this popup and shows it on the first opening. The OK button is its way
// out, wired by CloseWith, so no handler is added here.
Popup& TutorialPopup(GameObject& parent) {
    const auto shell = PopupTemplates::BuildShell("GarageTutorialPopup", &parent, {860.0f, 700.0f});
    auto& title = Widgets::Placed("Title", shell.face, kTop, {0.0f, -110.0f}, {760.0f, 100.0f});
    Widgets::Label(title, T("garage.tutorialTitle"), 66.0f, true, Palette::Ink).SetShrinkToFit(true);
    auto& body = Widgets::Placed("Text", shell.face, kTop, {0.0f, -320.0f}, {740.0f, 280.0f});
    Widgets::Label(body, T("garage.tutorialText"), 44.0f, false, Palette::SoftInk).SetWrap(true);
    auto ok = Widgets::RoundButton("okButton", shell.face, {0.5f, 0.0f}, {0.0f, 120.0f}, {420.0f, 140.0f}, T("common.ok"),
                                   Palette::Primary, Palette::PrimaryDark);
    PopupTemplates::CloseWith(shell, *ok.button);
    return *shell.popup;
}

UnlockCarPopup& UnlockCarView(GameObject& canvas) {
    UnlockOffer offer;
    // The offer goes in empty for UnlockPopup to fill, and must be passed on to the popup
    // component afterwards, not before.
    const auto parts = MenuWidgets::UnlockPopup(canvas, "UnlockCarPopup", T("menu.unlockCarTitle"), offer);
    // Same pairing as in a cell but larger: the shadow sits 22 to the right of the car and 24
    // lower (-14 against 10).
    PictureImage& shadow = CarPicture(*parts.pictureFrame, "DisplayCarShadow", {22.0f, -14.0f}, {336.0f, 560.0f},
                                      Color::Hex(0x0B1020, 60));
    PictureImage& car = CarPicture(*parts.pictureFrame, "DisplayCar", {0.0f, 10.0f}, {336.0f, 560.0f}, Palette::White);
    auto& popup = parts.root->AddComponent<UnlockCarPopup>();
    popup.SetOffer(offer);
    popup.SetDisplayCars(&car, &shadow);
    engine::Ref<UnlockCarPopup> ref(&popup);
    parts.payButton->OnClick().Add([ref] {
        if (UnlockCarPopup* p = ref.Get()) p->PayAndUnlock();
    });
    parts.closeButton->OnClick().Add([ref] {
        if (UnlockCarPopup* p = ref.Get()) p->Hide();
    });
    return popup;
}

}  // namespace

Garage& MenuScreens::GarageView(GameObject& canvas, std::function<void()> onClose) {
    auto& root = Widgets::Stretched("Garage", &canvas);
    root.AddComponent<engine::CanvasGroup>();
    // The panel has to be on the object before Garage is added below, because Garage::Awake looks
    // it up there.
    root.AddComponent<Panel>().SetVisibleAtStart(false);
    auto& backdrop = root.AddComponent<engine::Image>();
    backdrop.SetGradient(Color::Hex(0xEAF1FB), Color::Hex(0xC9D8EE));

    auto& header = Widgets::Placed("Header", &root, kTop, {0.0f, -130.0f}, {1080.0f, 260.0f});
    auto close = Widgets::RoundButton("closeButton", &header, {0.0f, 0.5f}, {150.0f, 0.0f}, {220.0f, 120.0f},
                                      T("garage.close"), Palette::Ink, Color::Hex(0x0B1020));
    auto& title = Widgets::Placed("Title", &header, kCentre, {0.0f, 0.0f}, {440.0f, 110.0f});
    Widgets::Label(title, T("garage.title"), 80.0f, true, Palette::Ink);
    // The balance has its own component on the root, so Garage takes no part in updating it.
    auto& coins = root.AddComponent<Coins>();
    coins.SetCoinsText(&MenuWidgets::PricePill(&header, "Coins", {1.0f, 0.5f}, {-170.0f, 0.0f}, {260.0f, 100.0f}, Palette::Ink,
                                               Palette::White));

    // Room for three columns and three rows with gaps of 40: 3 * 300 + 2 * 40 = 980 wide and 3 *
    // 400 + 2 * 40 = 1280 high. The vertical offset comes to -300 - 645 = -945. The cell size, the
    // spacing and the column count set below have to agree with these sums.
    auto& grid = Widgets::Placed("CarGrid", &root, kTop, {0.0f, -300.0f - 3.0f * 215.0f}, {3.0f * kCell.x + 2.0f * 40.0f, 3.0f * kCell.y + 2.0f * 40.0f});
    auto& layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout.SetCellSize(kCell);
    layout.SetSpacing({40.0f, 40.0f});
    layout.SetColumnCount(3);

    auto& garage = root.AddComponent<Garage>();
    garage.SetCarGrid(&grid);
    // Passed as a function, not called: the cells are made in Garage::Start, once the catalogue is
    // read.
    garage.SetCarThumbnailPrefab(CarCell);
    // Both popups are children of the garage's root, so they belong to this panel and not directly
    // to the canvas.
    garage.SetUnlockCarPopup(&UnlockCarView(root));
    garage.SetTutorialPopup(&TutorialPopup(root));
    root.AddComponent<BackAction>().SetButton(close.button);
    // Calling an empty std::function throws, so a missing callback is not added. The button does
    // not hide the garage by itself; that is up to the callback.
    if (onClose) close.button->OnClick().Add(std::move(onClose));
    return garage;
}

}  // namespace game
