/*
 * Draws the house network's ads as full-screen canvases built in code. Present chooses an item
 * from the catalogue, reports on the session whether the ad opened, and builds a spot for the
 * rewarded format or a card otherwise. The builders lay out the widgets, add a view component to
 * the root and hand it the session and the parts it drives; from there button taps reach the view
 * through a Ref, and closing goes through its Close. Taps come long after the chosen item is gone,
 * so what they need is copied into them.
 */
#include "game/ads/HouseAdPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/HouseAdDestinations.h"
#include "game/ads/HouseAdView.h"
#include "game/core/App.h"
#include "game/core/Dev.h"
#include "game/core/Translate.h"
#include "game/persistence/DataManager.h"
#include "game/progress/CataloguePictures.h"
#include "game/progress/PictureImage.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"
#include "platform/ads/HouseAds.h"

namespace game {
namespace {

using engine::Vec2;

// Anchors are fractions of the parent with y pointing up, so a position below kTop is negative and
// one above kBottom positive.
const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
// The rewarded spot's picture: full width, from under the badges to over the texts.
const Vec2 kSpotPicture{1080.0f, 1110.0f};


// Above the game's canvases and popups.
constexpr int kSortingOrder = 500;

engine::GameObject& Root() {
    auto& root = engine::GameObject::Create(HouseAdPresenter::RootName);
    root.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
    return root;
}

engine::Text& TextAt(engine::GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& text, float fontSize, bool bold, engine::Color color) {
    auto& go = Widgets::Placed(name, parent, anchor, position, size);
    auto& t = Widgets::Label(go, text, fontSize, bold, color);
    t.SetWrap(true);
    // Texts let taps through to what lies beneath; a label over a button would otherwise take
    // them.
    t.SetRaycastTarget(false);
    return t;
}

// The small "Ad" mark every ad carries.
void AdBadge(engine::GameObject* root, engine::Color face, engine::Color ink) {
    auto& badge = Widgets::Placed("AdBadge", root, {0.0f, 1.0f}, {160.0f, -90.0f}, {230.0f, 72.0f});
    Widgets::RoundedImage(badge, face, 36.0f).SetRaycastTarget(false);
    auto& label = Widgets::Stretched("Label", &badge);
    label.GetComponent<engine::RectTransform>()->SetOffsets({24.0f, 0.0f}, {-24.0f, 0.0f});
    auto& text = Widgets::Label(label, T("ads.house.ad"), 38.0f, true, ink);
    // Translations differ in length, and the insets leave 182 of the 230 units for the text.
    text.SetShrinkToFit(true);
    text.SetRaycastTarget(false);
}

// A gold coin and the price beside it, centred together.
void PriceRow(engine::GameObject* parent, Vec2 anchor, Vec2 position, std::int32_t price, engine::Color ink) {
    const std::string amount = App::GetLanguageCulture().FormatN0(price);
    constexpr float kFont = 64.0f;
    constexpr float kCoin = 76.0f;
    constexpr float kGap = 18.0f;
    // Bold digits and separators run about 0.6 of the font size wide.
    const float textWidth = 0.6f * kFont * static_cast<float>(amount.size());
    // Left edge of coin, gap and text taken as one block around 0. For "1,500" the text is 0.6 *
    // 64 * 5 = 192 wide and the block 76 + 18 + 192 = 286, so it starts at -143 and the coin's
    // centre is at -105.
    const float left = -(kCoin + kGap + textWidth) * 0.5f;
    auto& row = Widgets::Placed("Price", parent, anchor, position, {kCoin + kGap + textWidth + 40.0f, 90.0f});
    auto& coin = Widgets::Placed("Coin", &row, kCentre, {left + kCoin * 0.5f, 0.0f}, {kCoin, kCoin});
    Widgets::RoundedImage(coin, engine::Color::Hex(0xC98500), kCoin * 0.5f).SetRaycastTarget(false);
    auto& face = Widgets::Placed("Face", &coin, kCentre, {0.0f, 2.0f}, {62.0f, 62.0f});
    Widgets::RoundedImage(face, Palette::Accent, 31.0f).SetRaycastTarget(false);
    // The box is 40 wider than the estimate and moved by 20, so its left edge stays right after
    // the gap and the spare room lies on the right.
    auto& text = TextAt(&row, "Amount", kCentre, {left + kCoin + kGap + textWidth * 0.5f + 20.0f, 0.0f},
                        {textWidth + 40.0f, 90.0f}, amount, kFont, true, ink);
    // TextAt turns wrapping on; here an estimate that is too narrow would break the number over
    // two lines.
    text.SetWrap(false);
}

// The item's picture painted for this many reference units on the screen, so
// it is never shown larger than it was drawn.
PicturePtr PaintedFor(const HouseAdItem& item, Vec2 size) {
    // Pixels per reference unit, from the tighter side of a 1080 x 1920 layout. On a 720 x 1280
    // screen it is 0.667, so a 360 x 640 picture is painted at 240 x 427. The upper limit bounds
    // the cost of painting on very large screens.
    const float perUnit = std::clamp(std::min(static_cast<float>(engine::Screen::Width()) / 1080.0f,
                                              static_cast<float>(engine::Screen::Height()) / 1920.0f),
                                     0.25f, 2.0f);
    const int w = std::max(1, static_cast<int>(std::lround(size.x * perUnit)));
    const int h = std::max(1, static_cast<int>(std::lround(size.y * perUnit)));
    // Content is painted afresh; an item that carries none falls back to the menus' copy.
    if (item.track) return MakeTrackPicture(item.track, w, h);
    if (item.car) return MakeCarPicture(item.car, w, h);
    return item.picture;
}

engine::GameObject& PictureAt(engine::GameObject* parent, const HouseAdItem& item, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& go = Widgets::Placed("Picture", parent, anchor, position, size);
    auto& image = go.AddComponent<PictureImage>();
    image.SetPicture(PaintedFor(item, size));
    image.SetRaycastTarget(false);
    return go;
}

// What the card says under the name: how far the coins are from the price, or that they cover it.
std::string Caption(const HouseAdItem& item) {
    if (!item.locked) return T("ads.house.allUnlocked");
    if (item.affordable) return T("ads.house.affordable");
    // Coins below zero count as zero, so the amount asked for never exceeds the price: with a
    // price of 500, 320 coins give 180 and -20 coins give 500.
    const std::int32_t need = item.price - std::max(DataManager::Coins(), 0);
    return engine::Localization::Fill(T("ads.house.needMore"), "{need}", App::GetLanguageCulture().FormatN0(need));
}

// "Show me": the ad goes, then the menu opens on the item (where the scenes
// have said how: the slot is asked at the tap, as it fills once the managers wake).
template <typename View>
void ShowMeButton(engine::GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size, View& view, const HouseAdItem& item) {
    if (!item.locked) return;
    auto show = Widgets::RoundButton("showMeButton", parent, anchor, position, size, T("ads.house.showMe"), Palette::Primary,
                                     Palette::PrimaryDark);
    show.uiButton->SetDisableOnClick(true);
    engine::Ref<View> ref(&view);
    // The item is captured by value, since the caller's reference is no longer valid at the tap.
    // The view closes before the menu opens, and with the view gone the tap does nothing.
    show.button->OnClick().Add([ref, item] {
        View* v = ref.Get();
        if (v == nullptr) return;
        v->Close();
        if (IHouseAdDestinations* destinations = HouseAdDestinations::Instance()) destinations->Open(item);
    });
}

bool IsTrack(const HouseAdItem& item) { return item.kind == HouseAdItem::Kind::Track; }

}  // namespace

void HouseAdPresenter::Install() { platform::ads::HouseAds::SetPresenter(std::make_shared<HouseAdPresenter>()); }

void HouseAdPresenter::Present(platform::ads::AdFormat format, const std::string& adUnitId,
                               std::shared_ptr<platform::ads::AdSession> session) {
    const Catalogue& catalogue = Catalogue::Current();
    const std::int32_t coins = DataManager::Coins();
    const auto item = format == platform::ads::AdFormat::Rewarded ? HouseAdInventory::PickTrack(catalogue, coins)
                                                                  : HouseAdInventory::Pick(catalogue, coins);
    // With nothing to show, the session gets FailedToShow and never Opened, so it hears exactly
    // one of the two from here.
    if (!item) {
        Dev::LogWarning("Ads: nothing to promote for " + adUnitId);
        session->FailedToShow({platform::ads::AdError::Internal, "Nothing to promote"});
        return;
    }
    session->Opened();
    if (format == platform::ads::AdFormat::Rewarded) {
        BuildSpot(*item, std::move(session));
    } else {
        BuildCard(*item, std::move(session));
    }
}

engine::GameObject& HouseAdPresenter::BuildCard(const HouseAdItem& item,
                                                std::shared_ptr<platform::ads::AdSession> session) {
    auto& root = Root();
    auto& background = Widgets::Stretched("Background", &root);
    // Catches every tap meant for the game below.
    background.AddComponent<engine::Image>().SetGradient(Palette::Secondary, Palette::SecondaryDark);
    AdBadge(&root, Palette::White, Palette::SecondaryDark);

    TextAt(&root, "Headline", kTop, {0.0f, -250.0f}, {960.0f, 110.0f},
           engine::Culture::ToUpper(T(IsTrack(item) ? "ads.house.newTrack" : "ads.house.newCar")), 84.0f, true,
           Palette::Accent);

    auto& window = Widgets::Placed("Window", &root, kCentre, {0.0f, -60.0f}, {820.0f, 1280.0f});
    auto& card = Widgets::Card(window);
    auto& stage = Widgets::Placed("Stage", &card, kTop, {0.0f, -370.0f}, {700.0f, 660.0f});
    Widgets::RoundedImage(stage, Palette::CardShade, 40.0f).SetRaycastTarget(false);
    if (IsTrack(item)) {
        PictureAt(&stage, item, kCentre, {0.0f, 0.0f}, {360.0f, 640.0f});
    } else {
        PictureAt(&stage, item, kCentre, {0.0f, 0.0f}, {360.0f, 600.0f});
    }
    TextAt(&card, "Name", kCentre, {0.0f, -110.0f}, {740.0f, 100.0f}, item.name, 76.0f, true, Palette::Ink);
    if (item.locked) PriceRow(&card, kCentre, {0.0f, -210.0f}, item.price, Palette::Ink);
    // Without a price row the caption moves up from -315 to -260 to close the gap.
    TextAt(&card, "Caption", kCentre, {0.0f, item.locked ? -315.0f : -260.0f}, {740.0f, 120.0f}, Caption(item), 44.0f,
           false, Palette::SoftInk);

    // The label starts with the whole seconds of CloseDelay in place of a cross; the view receives
    // the button and its label below.
    auto close = Widgets::RoundButton("closeButton", &root, {1.0f, 1.0f}, {-110.0f, -100.0f}, {132.0f, 132.0f},
                                      std::to_string(static_cast<int>(HouseAdCard::CloseDelay)), Palette::White,
                                      Palette::QuietDark, Palette::Ink);
    close.uiButton->SetDisableOnClick(true);
    auto& view = root.AddComponent<HouseAdCard>();
    view.SetSession(std::move(session));
    view.SetParts(close.button, close.label);
    // Not to be tapped at first. The handler also asks Closable(), so a click that gets through
    // early still does not close the ad.
    close.button->SetInteractable(false);
    engine::Ref<HouseAdCard> ref(&view);
    close.button->OnClick().Add([ref] {
        if (HouseAdCard* v = ref.Get(); v != nullptr && v->Closable()) v->Close();
    });
    ShowMeButton(&card, {0.5f, 0.0f}, {0.0f, 110.0f}, {520.0f, 130.0f}, view, item);
    return root;
}

// Measured on a height of 1920, the picture covers 150 to 1260 from the top and leaves 660 units
// for the texts, whose headline reaches up to 645 from the bottom.
engine::GameObject& HouseAdPresenter::BuildSpot(const HouseAdItem& track,
                                                std::shared_ptr<platform::ads::AdSession> session) {
    auto& root = Root();
    auto& background = Widgets::Stretched("Background", &root);
    background.AddComponent<engine::Image>().SetColor(Palette::Ink);
    // The track over the top of the screen, painted at the size it is shown;
    // the texts keep to the band below it, off the road.
    auto& picture = PictureAt(&root, track, kTop, {0.0f, -150.0f - kSpotPicture.y * 0.5f}, kSpotPicture);
    // Covers the lowest 120 units of the picture and runs into the background's Ink, so the
    // picture ends without a hard edge.
    auto& shade = Widgets::Placed("Shade", &picture, kBottom, {0.0f, 60.0f}, {kSpotPicture.x, 120.0f});
    shade.AddComponent<engine::Image>().SetGradient(engine::Color::Hex(0x1F2A44, 0), Palette::Ink);
    shade.GetComponent<engine::Image>()->SetRaycastTarget(false);

    AdBadge(&root, Palette::Accent, Palette::Ink);

    // Same corner, position and size as the close button that makeClose builds later, so one takes
    // the other's place.
    auto& countdown = Widgets::Placed("countdown", &root, {1.0f, 1.0f}, {-110.0f, -100.0f}, {132.0f, 132.0f});
    Widgets::RoundedImage(countdown, Palette::White, 66.0f).SetRaycastTarget(false);
    auto& ring = Widgets::Placed("Ring", &countdown, kCentre, {0.0f, 0.0f}, {112.0f, 112.0f});
    Widgets::RoundedImage(ring, Palette::Primary, 56.0f).SetRaycastTarget(false);
    auto& number = Widgets::Stretched("Seconds", &ring);
    auto& seconds = Widgets::Label(number, std::to_string(static_cast<int>(HouseAdSpot::SpotSeconds)), 60.0f, true,
                                   Palette::White);
    seconds.SetRaycastTarget(false);

    TextAt(&root, "Headline", kBottom, {0.0f, 600.0f}, {960.0f, 90.0f},
           engine::Culture::ToUpper(T(track.locked ? "ads.house.newTrack" : "ads.house.track")), 56.0f, true,
           Palette::Accent);
    TextAt(&root, "Name", kBottom, {0.0f, 510.0f}, {960.0f, 100.0f}, track.name, 84.0f, true, Palette::White);
    if (track.locked) PriceRow(&root, kBottom, {0.0f, 420.0f}, track.price, Palette::White);
    auto& caption = TextAt(&root, "Caption", kBottom, {0.0f, 290.0f}, {960.0f, 120.0f}, T("ads.house.watchToEnd"),
                           46.0f, false, Palette::Quiet);

    auto& bar = Widgets::Placed("Progress", &root, kBottom, {0.0f, 70.0f}, {900.0f, 24.0f});
    Widgets::RoundedImage(bar, engine::Color::Hex(0xFFFFFF, 60), 12.0f).SetRaycastTarget(false);
    auto& fill = Widgets::Stretched("Fill", &bar);
    Widgets::RoundedImage(fill, Palette::Primary, 12.0f).SetRaycastTarget(false);
    auto* fillRect = fill.GetComponent<engine::RectTransform>();
    // The fill starts with no width: it stretches between its anchors, so a maximum x of 0.5 would
    // cover half of the 900 units.
    fillRect->SetAnchorMax({0.0f, 1.0f});

    auto skip = Widgets::RoundButton("skipButton", &root, kBottom, {0.0f, 160.0f}, {340.0f, 96.0f},
                                     T("ads.house.skip"), Palette::Quiet, Palette::QuietDark, Palette::Ink);
    skip.uiButton->SetDisableOnClick(true);
    auto& view = root.AddComponent<HouseAdSpot>();
    view.SetSession(std::move(session));
    engine::Ref<HouseAdSpot> ref(&view);
    // Skip and close share this handler; telling an early end from a finished one is left to the
    // view.
    auto closeIt = [ref] {
        if (HouseAdSpot* v = ref.Get()) v->Close();
    };
    skip.button->OnClick().Add(closeIt);
    // The view is a component of this root, so the pointer is good for as long as the view can
    // call makeClose. The track is copied there, because the parameter refers to an item that
    // Present drops on return.
    engine::GameObject* rootObject = &root;
    // Made when the countdown has run out: there is no close before.
    auto makeClose = [rootObject, closeIt, ref, track] {
        auto close = Widgets::RoundButton("closeButton", rootObject, {1.0f, 1.0f}, {-110.0f, -100.0f},
                                          {132.0f, 132.0f}, "\u00d7", Palette::White, Palette::QuietDark, Palette::Ink);
        close.uiButton->SetDisableOnClick(true);
        close.button->OnClick().Add(closeIt);
        // Where the skip button was: the reward is earned, the way to the track opens.
        if (HouseAdSpot* v = ref.Get()) ShowMeButton(rootObject, kBottom, {0.0f, 160.0f}, {420.0f, 110.0f}, *v, track);
    };
    // The parts are matched by position, so their order has to follow the struct's.
    view.SetParts({&countdown, &seconds, makeClose, skip.object, fillRect, &caption, &picture});
    return root;
}

}  // namespace game
