/*
 * Builds the main menu as one object tree and then joins its parts. Managers and templates come
 * first, then the catalogue objects, the canvas with its bars and carousel, and last the garage,
 * popups and cloud screens. The popups are made before the buttons' click handlers, because each
 * handler captures a reference to the screen it opens. These references are checked at every
 * click, so a handler does nothing once its target has gone. The helpers at the top build the
 * separate areas and return just the component that Build still has to wire.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/cloud/CloudSyncPopup.h"
#include "game/cloud/CloudSyncButton.h"
#include "game/cloud/CloudViews.h"
#include "game/cloud/ConflictsPopup.h"
#include "game/privacy/PrivacyScreens.h"
#include "game/progress/Cars.h"
#include "game/progress/Catalogue.h"
#include "game/progress/ResultsPopup.h"
#include "game/progress/ResultsView.h"
#include "game/progress/Tracks.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Managers.h"
#include "game/scenes/ShellScenes.h"
#include "game/shell/MainMenu.h"
#include "game/ui/Icons.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/ScreenSafeArea.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/Coins.h"
#include "game/ui/menus/Garage.h"
#include "game/ui/menus/GetCoinsPopup.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/MenuWidgets.h"
#include "game/ui/menus/TracksCarousel.h"
#include "game/ui/menus/UnlockCarPopup.h"
#include "game/ui/menus/UnlockTrackPopup.h"

namespace game {
namespace {

using namespace menu_layout;

// The slide width and the spacing are given to the carousel together; with these values
// neighbouring slides start 700 units apart.
constexpr float kSlideWidth = 640.0f;
constexpr float kSlideSpacing = 60.0f;

// The top bar: the game's mark, the coins, and a row of round
// buttons that later screens join (settingsButton, cloudButton, getCoinsButton).
GameObject& TopBar(GameObject& column) {
    auto& bar = Widgets::Placed("TopBar", &column, kTop, {0.0f, -120.0f}, {1020.0f, 200.0f});
    // The mark stands for the name here: the row of round buttons needs the width.
    MenuWidgets::MarkImage(&bar, {0.0f, 0.5f}, {80.0f, 0.0f}, 130.0f);
    // The coins component sits on the bar and writes into the label of the pill, which is made in
    // the same call.
    auto& coins = bar.AddComponent<Coins>();
    coins.SetCoinsText(&MenuWidgets::PricePill(&bar, "Coins", {1.0f, 0.5f}, {-150.0f, 0.0f}, {280.0f, 100.0f},
                                               Color::Hex(0x0B1020, 150), Palette::White));
    // Round buttons left of the coins, laid out in a row: each is one line,
    // Icons::IconButton(&buttons, "settingsButton", glyph), wired where its screen is built.
    auto& buttons = Widgets::Placed("Buttons", &bar, {1.0f, 0.5f}, {-330.0f - 150.0f, 0.0f}, {300.0f, 110.0f});
    auto& row = buttons.AddComponent<engine::HorizontalLayoutGroup>();
    // Spacing and centring belong to the row itself, so buttons added later need no positions of
    // their own.
    row.SetSpacing(20.0f);
    row.SetCenterRow(true);
    // The row is returned empty; Build and the cloud views add the buttons to it.
    return buttons;
}

// Builds the notice for practice tracks, hidden at first, and returns its panel so that the
// carousel can control it.
Panel& PracticeNotice(GameObject& column) {
    auto& notice = Widgets::Placed("PracticeNotice", &column, kTop, {0.0f, -300.0f}, {900.0f, 110.0f});
    // The group goes on the same object as the panel and is added before it, so it is there when
    // the panel is set up.
    notice.AddComponent<engine::CanvasGroup>();
    auto& panel = notice.AddComponent<Panel>();
    panel.SetVisibleAtStart(false);
    // The notice takes no touches: neither its background nor its dot may catch a press or swipe
    // meant for what lies beneath.
    Widgets::RoundedImage(notice, Color::Hex(0xFFFFFF, 235), 55.0f).SetRaycastTarget(false);
    auto& dot = Widgets::Placed("Dot", &notice, {0.0f, 0.5f}, {60.0f, 0.0f}, {56.0f, 56.0f});
    Widgets::RoundedImage(dot, Palette::Secondary, 28.0f).SetRaycastTarget(false);
    auto& bang = Widgets::Stretched("Glyph", &dot);
    Widgets::Label(bang, "i", 40.0f, true, Palette::White);
    auto& text = Widgets::Placed("Text", &notice, kCentre, {40.0f, 0.0f}, {760.0f, 90.0f});
    Widgets::Label(text, T("menu.practiceNotice"), 38.0f, true, Palette::Ink).SetShrinkToFit(true);
    return panel;
}

// Builds the swipe area with the strip of slides inside it. The area covers the screen's width,
// while the strip is the part that holds the carousel.
TracksCarousel& Carousel(GameObject& safe, Panel& notice) {
    // Full width, so a wide window shows more of the neighbouring slides.
    auto& viewport = Widgets::Stretched("TracksCarouselArea", &safe);
    // The anchors span the full width at half height, so the offsets of -600 and 600 below give a
    // band 1200 units high around the middle, whatever the width of the window.
    viewport.GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    viewport.GetComponent<engine::RectTransform>()->SetOffsets({0.0f, -600.0f}, {0.0f, 600.0f});
    viewport.AddComponent<engine::Image>().SetColor(Color::Hex(0xFFFFFF, 0));  // swipes beside the slides
    auto& area = viewport.AddComponent<CarouselDragArea>();
    auto& strip = Widgets::Placed("TracksCarousel", &viewport, kCentre, {0.0f, 0.0f}, {0.0f, 1160.0f});
    // The strip has no width of its own and its pivot is at the left, so positions along it count
    // rightwards from its origin, which lies at the centre of the area.
    strip.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    auto& carousel = strip.AddComponent<TracksCarousel>();
    // The slides are passed as builder functions, one for standard and one for practice tracks,
    // and are not built here.
    carousel.SetSlidePrefabs(MenuScreens::StandardSlide, MenuScreens::PracticeSlide);
    carousel.SetAnimationCurve(engine::Curve::EaseInOut());
    carousel.SetSlideWidth(kSlideWidth);
    carousel.SetSlidesSpacing(kSlideSpacing);
    // The first standard track for a new player; the notice goes once a practice track was centred.
    carousel.SetFirstTrackId("ribbon");
    carousel.SetHidePracticeNoticeOnTrack("practice-eight");
    carousel.SetPracticeTrackNotice(&notice);
    // The area was made before the carousel, as its parent object, so the link back can be set
    // only now.
    area.SetCarousel(&carousel);
    return carousel;
}

}  // namespace

void MainMenuScene::Build() {
    const ManagerSet managers = Managers::Ensure();
    // This also takes over a catalogue that was read during the splash, so it must run before the
    // track and car components are created.
    GameScene::RegisterTemplates();
    PopupTemplates::Register();

    // The catalogue's pictures are painted while the menu stands still, one a
    // frame, so the screens that show them open without painting them.
    if (engine::World* world = engine::World::Current()) {
        // A world without a render system, or no world at all, just skips the painting ahead; the
        // menu is built the same way.
        if (auto* render = world->GetSystem<engine::RenderSystem>()) {
            render->WhenStill().Add([] { return Catalogue::Current().PaintNextPicture(); });
        }
    }
    auto& catalogue = GameObject::Create("Catalogue");
    catalogue.AddComponent<Tracks>();
    catalogue.AddComponent<Cars>();

    auto& canvas = MenuWidgets::ShellCanvas("Backdrop");
    auto& menuObject = GameObject::Create("MainMenu");
    auto& menu = menuObject.AddComponent<MainMenu>();
    // The menu's start preloads a rewarded video (once the ads have started).
    menu.SetParts({managers.game, managers.audio, [ads = managers.ads] {
                       // The ads manager is looked up when the menu asks for the video, not when
                       // the scene is built, and a missing one is passed over.
                       if (AdsManager* a = ads.Get()) a->LoadRewardedVideo();
                   }});
    auto& menuUI = canvas.AddComponent<MenuUI>();

    auto& safe = Widgets::Stretched("SafeArea", &canvas);
    // The safe area wraps the column and the carousel, while the popups are built directly on the
    // canvas outside it.
    safe.AddComponent<ScreenSafeArea>();
    // The phone-shaped column: stays 1080 wide in a wide window.
    auto& column = Widgets::Placed("Column", &safe, kCentre, {0.0f, 0.0f}, {1080.0f, 1920.0f});
    GameObject& topButtons = TopBar(column);
    engine::Button& settingsButton = Icons::IconButton(&topButtons, "settingsButton", "\u2699");
    // The row grows leftwards from the coins, clear of the title.
    auto* buttonsRect = topButtons.GetComponent<engine::RectTransform>();
    // The pivot moves to the right edge, so that a wider row pushes its left edge outwards and
    // leaves the coins alone.
    buttonsRect->SetPivot({1.0f, 0.5f});
    // Moving the pivot would shift the row, so half its width is added back: -480 + 300 * 0.5 =
    // -330, which is where its right edge was. The coins' pill starts at -150 - 140 = -290,
    // leaving a gap of 40.
    buttonsRect->SetAnchoredPosition({buttonsRect->AnchoredPosition().x + buttonsRect->SizeDelta().x * 0.5f, 0.0f});
    // Fitting to the content comes after the correction above, which needs the width of 300 given
    // at creation.
    topButtons.GetComponent<engine::HorizontalLayoutGroup>()->SetFitContent(true);
    Panel& notice = PracticeNotice(column);
    TracksCarousel& carousel = Carousel(safe, notice);

    auto& bottom = Widgets::Placed("BottomBar", &column, {0.5f, 0.0f}, {0.0f, 250.0f}, {1000.0f, 170.0f});
    // The two buttons are 450 wide with centres 490 apart, which leaves 40 between them. Together
    // they take 940 of the bar's 1000 units, so a wider button would need new offsets.
    auto garageButton = Widgets::RoundButton("garageButton", &bottom, kCentre, {-245.0f, 0.0f}, {450.0f, 150.0f},
                                             T("menu.garage"), Palette::Secondary, Palette::SecondaryDark);
    auto resultsButton = Widgets::RoundButton("resultsButton", &bottom, kCentre, {245.0f, 0.0f}, {450.0f, 150.0f},
                                              T("menu.results"), Palette::Accent, Color::Hex(0xC7860F));
    auto& links = Widgets::Placed("Links", &column, {0.5f, 0.0f}, {0.0f, 90.0f}, {1000.0f, 80.0f});
    auto& privacy = MenuWidgets::Link(&links, "privacyPolicyButton", kCentre, {-230.0f, 0.0f}, {420.0f, 70.0f},
                                      T("menu.privacyPolicy"), Color::Hex(0xC9D4EE));
    auto& terms = MenuWidgets::Link(&links, "termsButton", kCentre, {230.0f, 0.0f}, {420.0f, 70.0f}, T("menu.terms"),
                                    Color::Hex(0xC9D4EE));

    engine::Ref<MainMenu> menuRef(&menu);
    // The garage needs its closing action while it is built, before the menu knows the garage. The
    // action therefore goes through the menu's reference and finds the menu when it runs.
    Garage& garage = MenuScreens::GarageView(canvas, [menuRef] {
        if (MainMenu* m = menuRef.Get()) m->HideGarage();
    });
    UnlockTrackPopup& unlockTrack = MenuScreens::UnlockTrackPopupView(canvas);
    // May be null when this scene got no managers; the screens below receive it as it is.
    AudioManager* audio = managers.audio.Get();
    garage.SetAudio(audio);
    // The garage owns its unlock popup and may have none, so the popup is asked for and checked
    // before it gets the sound.
    if (UnlockCarPopup* unlockCar = garage.GetUnlockCarPopup()) unlockCar->SetAudio(audio);
    unlockTrack.SetAudio(audio);
    Popup& settings = PrivacyScreens::BuildSettingsPopup(&canvas);
    ResultsPopup& results = BuildResultsView(canvas);
    CloudSyncPopup& cloudSync = CloudViews::CloudSyncPopupView(canvas);
    ConflictsPopup& conflicts = CloudViews::ConflictsPopupView(canvas);
    // The button takes both popups by reference, so the two cloud screens must be built first, and
    // each must carry a Popup on its own object.
    CloudSyncButton& cloudButton = CloudViews::CloudButton(topButtons, *cloudSync.gameObject().GetComponent<Popup>(),
                                                           *conflicts.gameObject().GetComponent<Popup>());
    // One set serves the two screens and the button, so they all work with the same cloud and
    // messages managers.
    const CloudScreenManagers cloudManagers{managers.cloud, managers.messages};
    cloudSync.SetManagers(cloudManagers);
    conflicts.SetManagers(cloudManagers);
    cloudButton.SetManagers(cloudManagers);
    GetCoinsPopup& getCoins = MenuScreens::GetCoinsView(canvas);
    getCoins.SetManagers({managers.game, managers.ads, managers.messages, managers.audio});
    // Joins the row after the settings and cloud buttons; the row makes room for it because it
    // fits its content.
    engine::Button& getCoinsButton = Icons::IconButton(&topButtons, "getCoinsButton", "+");

    menu.SetGarage(&garage);
    // The menu's privacy and terms links show their pages here when no address is configured.
    menu.SetPagePopup(&PrivacyScreens::BuildPagePopup(&canvas));
    // The menu gets the carousel and the garage as plain pointers, both built above in this same
    // scene.
    menu.SetTracksCarousel(&carousel);
    // The unlock popup for tracks goes to the canvas component instead of the menu; the one for
    // cars stays with the garage.
    menuUI.SetUnlockTrackPopup(&unlockTrack);

    // The garage is opened through the menu, which also closes it, so both directions pass through
    // one place. The popups below are shown directly.
    garageButton.button->OnClick().Add([menuRef] {
        if (MainMenu* m = menuRef.Get()) m->ShowGarage();
    });
    engine::Ref<Popup> settingsRef(&settings);
    settingsButton.OnClick().Add([settingsRef] {
        if (Popup* p = settingsRef.Get()) p->Show();
    });
    // The results view is a separate component, so the handler keeps the Popup found on the same
    // object, which is what can be shown.
    engine::Ref<Popup> resultsRef(results.gameObject().GetComponent<Popup>());
    resultsButton.button->OnClick().Add([resultsRef] {
        if (Popup* p = resultsRef.Get()) p->Show();
    });
    engine::Ref<Popup> getCoinsRef(getCoins.gameObject().GetComponent<Popup>());
    getCoinsButton.OnClick().Add([getCoinsRef] {
        if (Popup* p = getCoinsRef.Get()) p->Show();
    });
    // Both links only tell the menu which page is wanted; the menu decides how to show it.
    privacy.OnClick().Add([menuRef] {
        if (MainMenu* m = menuRef.Get()) m->NavigateToPrivacyPolicy();
    });
    terms.OnClick().Add([menuRef] {
        if (MainMenu* m = menuRef.Get()) m->NavigateToTerms();
    });
}

}  // namespace game
