/*
 * Builds the race screen in code: the HUD with its score dial and pause button, the add-car bar,
 * the countdown, the popups and the backdrop behind the track. Small helpers place discs, bars and
 * labels, each Build function assembles one piece and hands back the pointers later steps need,
 * and BuildRaceDisplay joins them. GameUI receives its parts last, once they exist, and the pause
 * popup's and HUD's button handlers go through it. Within a parent, children made later draw over
 * earlier ones, so the order of the calls is part of the layout.
 */
#include "game/cloud/CloudViews.h"
#include "game/cloud/ConflictsPopup.h"
#include "game/core/Translate.h"
#include "game/race/display/LosePopupView.h"
#include "game/race/display/RaceDisplay.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/locale/Culture.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundLibrary.h"
#include "game/core/Scene.h"
#include "game/race/display/Countdown.h"
#include "game/race/display/CrashFlash.h"
#include "game/race/display/GameBackground.h"
#include "game/race/display/GameUI.h"
#include "game/race/display/LapCounter.h"
#include "game/race/display/ManualReleaser.h"
#include "game/race/display/PauseKeys.h"
#include "game/race/display/PauseOnBackground.h"
#include "game/race/display/PauseMenu.h"
#include "game/race/display/ScorePoint.h"
#include "game/race/display/TrackViewportArea.h"
#include "game/race/display/TutorialPopup.h"
#include "game/race/scene/Game.h"
#include "game/ui/BackAction.h"
#include "game/ui/ControlAnimations.h"
#include "game/ui/FadeAnimation.h"
#include "game/ui/MusicSwitch.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/SoundsSwitch.h"
#include "game/ui/Switch.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kShadowInk = Color::Hex(0x0B1020, 110);


// A corner radius of half the diameter rounds the square into a circle. It takes no presses, so a
// disc laid over a button leaves the press to the button's own graphic.
engine::Image& Disc(GameObject& parent, const char* name, Vec2 pos, float diameter, Color c) {
    auto& go = Widgets::Placed(name, &parent, kCentre, pos, {diameter, diameter});
    auto& image = Widgets::RoundedImage(go, c, diameter * 0.5f);
    image.SetRaycastTarget(false);
    return image;
}

// Like Disc it lets presses through. A radius of half the shorter side gives round ends, as for
// the 14 high brake marks with radius 7, and 0 keeps the corners square.
engine::Image& Bar(GameObject& parent, const char* name, Vec2 pos, Vec2 size, Color c, float radius) {
    auto& go = Widgets::Placed(name, &parent, kCentre, pos, size);
    auto& image = Widgets::RoundedImage(go, c, radius);
    image.SetRaycastTarget(false);
    return image;
}

// A big text with a soft drop shadow, readable over any track.
engine::Text& ShadowedText(GameObject& parent, const char* name, Vec2 pos, Vec2 size, const std::string& s, float fontSize,
                           Color c = game::Palette::White) {
    // Returns the face alone, and the shadow keeps the string it was built with, so use it for
    // texts that do not change. The shadow drops by 6% of the font size: 24 units at size 400.
    auto& go = Widgets::Placed(name, &parent, kCentre, pos, size);
    // Both as children, the shadow first: an object's own graphic draws under its children.
    auto& shadow = Widgets::Placed("Shadow", &go, kCentre, {0.0f, -fontSize * 0.06f}, size);
    Widgets::Label(shadow, s, fontSize, true, kShadowInk).SetRaycastTarget(false);
    auto& face = Widgets::Placed("Face", &go, kCentre, {0.0f, 0.0f}, size);
    auto& text = Widgets::Label(face, s, fontSize, true, c);
    text.SetRaycastTarget(false);
    return text;
}

// Built on the first call and shared after that, so a new race scene reuses the same controller.
std::shared_ptr<const engine::AnimatorController> HudController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = FadeController({.inSeconds = 0.35f});
    return controller;
}

// What BuildRaceDisplay still has to wire after the HUD is built. The pointers own nothing: the
// components belong to the object tree under the canvas.
struct Hud {
    LapCounter* lapCounter;
    engine::Image* dial;
    engine::Image* needle;
    std::vector<engine::Image*> pauseIcon;
    engine::Button* pauseButton;
};

Hud BuildHud(GameObject& safe) {

    // Pause, top left: a white disc with the themed icon.
    auto& pause = Widgets::Placed("PauseButton", &safe, {0.0f, 1.0f}, {120.0f, -120.0f}, {150.0f, 150.0f});
    auto& pauseShadow = Widgets::Placed("Shadow", &pause, kCentre, {0.0f, -8.0f}, {150.0f, 150.0f});
    Widgets::RoundedImage(pauseShadow, Palette::Shadow, 75.0f).SetRaycastTarget(false);
    auto& pauseFace = Widgets::RoundedImage(pause, Color::Hex(0xFFFFFF, 240), 75.0f);
    // Each bar is 24 wide and centred 20 from the middle, which leaves a gap of 16 between them.
    // They are kept in a list because the background takes them as one set of icon images.
    std::vector<engine::Image*> icon = {&Bar(pause, "BarLeft", {-20.0f, 0.0f}, {24.0f, 70.0f}, Palette::Ink, 8.0f),
                                        &Bar(pause, "BarRight", {20.0f, 0.0f}, {24.0f, 70.0f}, Palette::Ink, 8.0f)};
    auto& pauseButton = pause.AddComponent<engine::Button>();
    // The icon's bars ignore presses, so the round face is what receives them over the whole
    // button.
    pauseButton.SetTargetGraphic(&pauseFace);
    pause.AddComponent<UIButton>();

    // The score dial, top centre.
    auto& counter = Widgets::Placed("LapCounter", &safe, {1.0f, 1.0f}, {-150.0f, -150.0f}, {250.0f, 250.0f});
    auto& counterShadow = Widgets::Placed("Shadow", &counter, kCentre, {0.0f, -10.0f}, {250.0f, 250.0f});
    Widgets::RoundedImage(counterShadow, Palette::Shadow, 125.0f).SetRaycastTarget(false);
    auto& dial = Widgets::RoundedImage(counter, Palette::Ink, 125.0f);  // takes presses: nothing below is tapped
    Disc(counter, "Inner", {0.0f, 0.0f}, 206.0f, Color::Hex(0xFFFFFF, 36));
    for (int i = 0; i < 8; ++i) {
        // Each tick hangs from a small pivot at the dial's centre. Turning the pivot carries its
        // mark round the rim and keeps it pointing at the centre, so no mark needs its own
        // coordinates: i = 2 turns by 90 degrees, a quarter of the dial away from the first. The
        // first mark is longer and brighter than the other seven to show where a turn begins.
        auto& pivot = Widgets::Placed("Tick", &counter, kCentre, {0.0f, 0.0f}, {10.0f, 10.0f});
        pivot.transform().SetLocalRotation(-45.0f * static_cast<float>(i));
        Bar(pivot, "Mark", {0.0f, 88.0f}, {12.0f, i == 0 ? 34.0f : 22.0f}, Color::Hex(0xFFFFFF, i == 0 ? 230 : 150), 6.0f);
    }
    // What the dial counts, on its face under the needle's cap (the HUD takes no more of the track's room).
    auto& caption = Widgets::Placed("DialLabel", &counter, kCentre, {0.0f, -50.0f}, {150.0f, 36.0f});
    auto& captionText = Widgets::Label(caption, engine::Culture::ToUpper(T("race.dialLabel")), 24.0f, true,
                                       Color::Hex(0xFFFFFF, 200));
    captionText.SetRaycastTarget(false);
    // The caption is translated, so its length varies, while its place on the dial is fixed at 150
    // wide.
    captionText.SetShrinkToFit(true);
    auto& needleObject = Widgets::Placed("Needle", &counter, kCentre, {0.0f, 0.0f}, {20.0f, 104.0f});
    // The needle turns about a point 12% up its length of 104: some 12.5 units reach behind the
    // centre and 91.5 beyond it. The cap, with a radius of 23 and added after the needle, covers
    // that short end and the turning point.
    needleObject.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.12f});
    auto& needle = Widgets::RoundedImage(needleObject, Palette::Accent, 10.0f);
    needle.SetRaycastTarget(false);
    Disc(counter, "Cap", {0.0f, 0.0f}, 46.0f, Palette::White);
    // The pill is a child of the dial and moves with it. Its right edge lies 150 left of the
    // dial's centre, 25 clear of the rim.
    auto& pill = Widgets::Placed("Score", &counter, kCentre, {-275.0f, 0.0f}, {250.0f, 110.0f});
    Widgets::RoundedImage(pill, Color::Hex(0xFFFFFF, 245), 50.0f).SetRaycastTarget(false);
    auto& points = Widgets::Label(pill, "0", 70.0f, true, Palette::Ink);
    points.SetRaycastTarget(false);
    // Keeps a long score inside the pill, whose width does not grow with the number.
    points.SetShrinkToFit(true);
    auto& lap = counter.AddComponent<LapCounter>();
    lap.SetPointsText(&points);
    // LapCounter gets the transform of the needle object, while the needle's image goes out in Hud
    // for recolouring.
    lap.SetNeedle(&needleObject.transform());
    lap.SetRotationSpeed(3.5f);
    lap.SetRotationCurve(engine::Curve::BackOut());
    return {&lap, &dial, &needle, std::move(icon), &pauseButton};
}

// Layers the bar from back to front, then adds button, animator and releaser to the same root
// object. What shares the bar's area is set to ignore presses, so the whole bar acts as one
// button.
ManualReleaser& BuildReleaser(GameObject& hud) {
    auto& root = Widgets::Placed("ManualReleaser", &hud, {0.5f, 0.0f}, {0.0f, 150.0f}, {440.0f, 160.0f});
    // The name must stay "Glow": GlowController animates the alpha of a child by that name, and
    // under another name the light would remain at the zero alpha set here.
    auto& glowObject = Widgets::Placed("Glow", &root, kCentre, {0.0f, 0.0f}, {500.0f, 220.0f});
    glowObject.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    Widgets::RoundedImage(glowObject, Color::Hex(0xFFF3B0, 200), 110.0f).SetRaycastTarget(false);
    auto& shadow = Widgets::Placed("Shadow", &root, kCentre, {0.0f, -10.0f}, {440.0f, 160.0f});
    Widgets::RoundedImage(shadow, Palette::Shadow, 80.0f).SetRaycastTarget(false);
    auto& bar = Widgets::RoundedImage(root, Palette::Ink, 80.0f);

    ManualReleaser::Parts parts;
    parts.barImage = &bar;
    // A car seen from above, like the ones on the track: wheels peeking out, windscreen and rear window.
    for (const float wx : {-165.0f, -105.0f}) {
        // Added before the body so that it covers their inner part. A wheel reaches 40 from the
        // car's middle line and the body 32, which leaves 8 units showing.
        for (const float wy : {-33.0f, 33.0f}) Bar(root, "Wheel", {wx, wy}, {28.0f, 14.0f}, kShadowInk, 6.0f);
    }
    // Stored in parts so that SetTheme can recolour it. The wheels, the windows and the white plus
    // are not stored, and keep the colours given here.
    parts.carImage = &Bar(root, "Car", {-135.0f, 0.0f}, {110.0f, 64.0f}, Palette::White, 22.0f);
    Bar(root, "Windscreen", {-112.0f, 0.0f}, {20.0f, 46.0f}, kShadowInk, 7.0f);
    Bar(root, "RearWindow", {-162.0f, 0.0f}, {12.0f, 40.0f}, kShadowInk, 5.0f);
    parts.counterImage = &Disc(root, "Counter", {10.0f, 0.0f}, 112.0f, Palette::Accent);
    auto& counterTextObject = Widgets::Placed("CounterText", &root, kCentre, {10.0f, 2.0f}, {112.0f, 112.0f});
    parts.counterText = &Widgets::Label(counterTextObject, "1", 60.0f, true, Palette::Ink);
    parts.counterText->SetRaycastTarget(false);
    parts.plusBgImage = &Disc(root, "PlusBg", {145.0f, 0.0f}, 112.0f, Palette::Primary);
    parts.plusImage = &Disc(root, "PlusRing", {145.0f, 0.0f}, 86.0f, Palette::Primary);
    Bar(root, "PlusH", {145.0f, 0.0f}, {56.0f, 16.0f}, Palette::White, 8.0f);
    Bar(root, "PlusV", {145.0f, 0.0f}, {16.0f, 56.0f}, Palette::White, 8.0f);

    parts.addButton = &root.AddComponent<engine::Button>();
    parts.addButton->SetTargetGraphic(&bar);
    root.AddComponent<UIButton>();
    parts.buttonAnimator = &root.AddComponent<engine::Animator>();
    parts.buttonAnimator->SetController(ManualReleaser::GlowController());
    auto& releaser = root.AddComponent<ManualReleaser>();
    // Comes after the button is made, because SetParts subscribes to its clicks on the spot.
    releaser.SetParts(parts);
    return releaser;
}

// Lays four pages on top of one another, each invisible until the animator shows it.
Countdown& BuildCountdown(GameObject& canvas) {
    auto& root = Widgets::Stretched("Countdown", &canvas);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // The countdown covers the whole canvas, so without this it would swallow presses meant for
    // the buttons below.
    group.SetBlocksRaycasts(false);
    root.AddComponent<Panel>().SetVisibleAtStart(false);
    const std::string texts[] = {"3", "2", "1", T("race.go")};
    for (int i = 0; i < 4; ++i) {
        // Texts and Countdown::Pages are walked with the same index, so the order of the two must
        // agree.
        auto& page = Widgets::Placed(Countdown::Pages[i], &root, kCentre, {0.0f, 120.0f}, {1000.0f, 480.0f});
        page.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
        // The last page holds a translated word rather than one digit, so it gets a smaller font
        // for the same 1000 wide box, and the accent colour sets it apart.
        const Color c = i == 3 ? Palette::Accent : Palette::White;
        ShadowedText(page, "Text", {0.0f, 0.0f}, {1000.0f, 480.0f}, texts[i], i == 3 ? 300.0f : 400.0f, c);
    }
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(Countdown::Controller());
    auto& countdown = root.AddComponent<Countdown>();
    // The panel was added to the root above, so this lookup finds it; moving that line below would
    // pass null.
    countdown.SetPanel(root.GetComponent<Panel>());
    countdown.SetSounds(SoundLibrary::Effects().countdown, SoundLibrary::Effects().go);
    return countdown;
}

// "+1" on a pill like the score's: reads over any car, road or ground.
engine::Text& PointPill(GameObject& parent, Vec2 pos) {
    // Shadow and pill are siblings, with the shadow made first so that it lies beneath, 7 units
    // lower.
    auto& shadow = Widgets::Placed("Shadow", &parent, kCentre, pos + Vec2{0.0f, -7.0f}, {180.0f, 100.0f});
    Widgets::RoundedImage(shadow, Palette::Shadow, 50.0f).SetRaycastTarget(false);
    auto& pill = Widgets::Placed("Pill", &parent, kCentre, pos, {180.0f, 100.0f});
    Widgets::RoundedImage(pill, Color::Hex(0xFFFFFF, 245), 50.0f).SetRaycastTarget(false);
    auto& text = Widgets::Label(pill, "+1", 66.0f, true, Palette::Ink);
    text.SetRaycastTarget(false);
    text.SetShrinkToFit(true);
    return text;
}

// Handed to GameUI as a function rather than an object, so each call builds a fresh marker under
// the given parent. The markers let presses through, since they appear over the track where the
// player is tapping.
GameObject& BuildScorePoint(GameObject* parent) {
    auto& marker = GameObject::Create("ScorePoint", parent);
    marker.AddComponent<engine::RectTransform>().Place(kCentre, kCentre, {0.0f, 0.0f}, {200.0f, 110.0f});
    marker.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    engine::Text& text = PointPill(marker, {0.0f, 0.0f});
    marker.AddComponent<ScorePoint>().SetScoreText(&text);
    return marker;
}

// Buttons whose handlers are attached in BuildRaceDisplay, because the GameUI they call does not
// exist yet when the popup is built.
struct PauseParts {
    Popup* popup;
    engine::Button* resume;
    engine::Button* restart;
    engine::Button* home;
    PauseMenu* menu;
};

PauseParts BuildPausePopup(GameObject& canvas) {
    // Rows hang from the window's top (see PauseMenu): title, switches, resume, restart.
    const auto shell = PopupTemplates::BuildShell("PausePopup", &canvas, {860.0f, 820.0f});
    constexpr Vec2 top{0.5f, 1.0f};
    auto& title = Widgets::Placed("Title", shell.face, top, {0.0f, -130.0f}, {760.0f, 110.0f});
    auto& titleText = Widgets::Label(title, T("race.paused"), 80.0f, true, Palette::Ink);
    titleText.SetShrinkToFit(true);
    Widgets::SwitchChip(*shell.face, "Music", top, {-205.0f, -290.0f}, T("settings.music")).AddComponent<MusicSwitch>();
    Widgets::SwitchChip(*shell.face, "Sounds", top, {205.0f, -290.0f}, T("settings.sounds")).AddComponent<SoundsSwitch>();
    auto resume = Widgets::RoundButton("ResumeButton", shell.face, top, {0.0f, -480.0f}, {580.0f, 150.0f},
                                       T("race.resume"), Palette::Primary, Palette::PrimaryDark);
    // The last row: restart and the way home, side by side.
    auto& lastRow = Widgets::Placed("LastRow", shell.face, top, {0.0f, -670.0f}, {580.0f, 150.0f});
    // Two buttons of 285 centred 147.5 either side of the middle fill the row's 580 exactly, with
    // a gap of 10 between them, and so line up with the resume button above.
    auto restart = Widgets::RoundButton("RestartButton", &lastRow, kCentre, {-147.5f, 0.0f}, {285.0f, 150.0f},
                                        T("race.restart"), Palette::Secondary, Palette::SecondaryDark);
    auto home = Widgets::RoundButton("HomeButton", &lastRow, kCentre, {147.5f, 0.0f}, {285.0f, 150.0f}, T("race.home"),
                                     Palette::Quiet, Palette::QuietDark, Palette::Ink);
    // Resume and restart are needed again whenever the popup reopens in the same scene, so their
    // lock after a press is a passing one.
    resume.uiButton->SetDisableTempOnClick(true);
    restart.uiButton->SetDisableTempOnClick(true);
    home.uiButton->SetDisableOnClick(true);  // one way home

    auto& menu = shell.root->AddComponent<PauseMenu>();
    PauseMenu::Parts parts;
    parts.window = shell.window->GetComponent<engine::RectTransform>();
    parts.title = &titleText;
    parts.resume = resume.object;
    // The whole row goes in as restart, so the home button moves up with it. With resume at -480
    // and the row at -670 one row is 190 units: at the end of the race the row moves to -480 and
    // the window shrinks from 820 to 630.
    parts.restart = lastRow.GetComponent<engine::RectTransform>();
    parts.pausedTitle = T("race.paused");
    parts.overTitle = T("race.raceOver");
    // Must follow the layout, because SetParts records the current window height and both row
    // positions as the ones to return to.
    menu.SetParts(std::move(parts));
    // Escape: resume while the race runs; once it is over, the way out is home.
    auto& back = shell.root->AddComponent<BackAction>();
    // PauseMenu deactivates the resume button at the end of the race, which leaves home as the one
    // still active.
    back.SetButton(resume.button);
    back.AddButton(home.button);
    return {shell.popup, resume.button, restart.button, home.button, &menu};
}

// Title and text sit at fixed places and the middle is left free for the caller's picture and
// button. Both pages stretch over the same face, so no more than one should be active at a time.
GameObject& TutorialPage(GameObject* face, const char* name, const std::string& title, const std::string& text) {
    auto& page = Widgets::Stretched(name, face);
    auto& t = Widgets::Placed("Title", &page, kCentre, {0.0f, 470.0f}, {800.0f, 110.0f});
    Widgets::Label(t, title, 76.0f, true, Palette::Ink);
    auto& body = Widgets::Placed("Text", &page, kCentre, {0.0f, -230.0f}, {780.0f, 250.0f});
    Widgets::Label(body, text, 46.0f, false, Palette::SoftInk).SetWrap(true);
    return page;
}

// A stretch of road as the race draws it, for the tutorial's pictures.
GameObject& RoadPicture(GameObject& page) {
    auto& picture = Widgets::Placed("Picture", &page, kCentre, {0.0f, 130.0f}, {780.0f, 440.0f});
    Widgets::RoundedImage(picture, Color::Hex(0x5FB86B), 40.0f).SetRaycastTarget(false);
    // The kerb is 210 high and the road drawn over it 180, so a strip of 15 shows along each side.
    Bar(picture, "Kerb", {0.0f, 0.0f}, {780.0f, 210.0f}, Color::Hex(0xF4F1E8), 0.0f);
    Bar(picture, "Road", {0.0f, 0.0f}, {780.0f, 180.0f}, Color::Hex(0x3B4250), 0.0f);
    for (int i = 0; i < 5; ++i) {
        // Dashes of 80 start every 160, so gap and dash are equally long. The five run from -360
        // to 360, inside the picture's half width of 390.
        Bar(picture, "Dash", {-320.0f + 160.0f * static_cast<float>(i), 0.0f}, {80.0f, 12.0f}, Color::Hex(0xF4F1E8, 200), 6.0f);
    }
    return picture;
}

// The car faces right: the windscreen lies ahead of the middle at +30 and the roof behind it at
// -12.
void CarPicture(GameObject& parent, Vec2 pos, Color body) {
    auto& car = Widgets::Placed("Car", &parent, kCentre, pos, {170.0f, 96.0f});
    Widgets::RoundedImage(car, body, 26.0f).SetRaycastTarget(false);
    Bar(car, "Windscreen", {30.0f, 0.0f}, {34.0f, 72.0f}, Color::Hex(0x1C2430), 10.0f);
    Bar(car, "Roof", {-12.0f, 0.0f}, {52.0f, 70.0f}, Color::Hex(0xFFFFFF, 70), 12.0f);
}

// Builds both steps up front and leaves the popup inactive until it is wanted.
TutorialPopup& BuildTutorial(GameObject& canvas) {
    const auto shell = PopupTemplates::BuildShell("TutorialPopup", &canvas, {920.0f, 1260.0f});
    auto& step1 = TutorialPage(shell.face, "Step1", T("race.tutorial1Title"), T("race.tutorial1Text"));
    auto& road1 = RoadPicture(step1);
    // Brake marks behind a held car, and the finger on it.
    Bar(road1, "TrailA", {-150.0f, 22.0f}, {220.0f, 14.0f}, Color::Hex(0x1C2430, 150), 7.0f);
    // The marks end at -40 while the car's tail is at -65, so they run 25 units under the car,
    // which is added after them, and no gap shows.
    Bar(road1, "TrailB", {-150.0f, -22.0f}, {220.0f, 14.0f}, Color::Hex(0x1C2430, 150), 7.0f);
    CarPicture(road1, {20.0f, 0.0f}, Color::Hex(0xFF5A5F));
    // Glow and fingertip are translucent and come after the car, so the car stays visible beneath
    // the touch.
    Disc(road1, "FingerGlow", {60.0f, -40.0f}, 150.0f, Color::Hex(0xFFFFFF, 80));
    Disc(road1, "Finger", {60.0f, -40.0f}, 80.0f, Color::Hex(0xFFFFFF, 200));
    auto next = Widgets::RoundButton("NextButton", &step1, kCentre, {0.0f, -480.0f}, {560.0f, 150.0f}, T("race.next"),
                                     Palette::Secondary, Palette::SecondaryDark);

    auto& step2 = TutorialPage(shell.face, "Step2", T("race.tutorial2Title"), T("race.tutorial2Text"));
    auto& road2 = RoadPicture(step2);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 2; ++col) {
            // Skipping the even sums leaves every second square, which makes the chequered
            // pattern. Two columns and six rows of 30 cover 60 by 180, the full width of the road.
            if ((row + col) % 2 == 0) continue;
            Bar(road2, "Check", {-15.0f + 30.0f * static_cast<float>(col), -75.0f + 30.0f * static_cast<float>(row)},
                {30.0f, 30.0f}, Palette::White, 0.0f);
        }
    }
    Bar(road2, "Line", {0.0f, 0.0f}, {60.0f, 180.0f}, Color::Hex(0xFFFFFF, 60), 0.0f);
    CarPicture(road2, {150.0f, 0.0f}, Color::Hex(0x4A86E8));
    // The same pill the race shows for a point, so the player recognises it later.
    PointPill(road2, {40.0f, 140.0f});
    auto play = Widgets::RoundButton("PlayButton", &step2, kCentre, {0.0f, -480.0f}, {560.0f, 150.0f}, T("race.play"),
                                     Palette::Primary, Palette::PrimaryDark);
    // The second page would otherwise lie over the first as soon as the popup opens.
    step2.SetActive(false);
    play.uiButton->SetDisableOnClick(true);

    auto& tutorial = shell.root->AddComponent<TutorialPopup>();
    tutorial.SetSteps(&step1, &step2);
    tutorial.SetPopup(shell.popup);
    // The handlers keep a Ref and check it at each press, instead of holding a raw pointer that
    // could outlive the tutorial.
    engine::Ref<TutorialPopup> ref(&tutorial);
    next.button->OnClick().Add([ref] {
        if (TutorialPopup* t = ref.Get()) t->NextStep();
    });
    play.button->OnClick().Add([ref] {
        if (TutorialPopup* t = ref.Get()) t->CloseAndStartGame();
    });
    shell.root->SetActive(false);
    return tutorial;
}

}  // namespace

// Assembles everything in drawing order, from the score markers at the bottom to the tutorial on
// top. The exits are moved into the game-over popup, so nothing after that call may use them.
RaceDisplay BuildRaceDisplay(GameObject& canvas, LosePopupExits exits) {
    // The first child of the canvas, so the score markers stay below the HUD and the popups.
    auto& markers = Widgets::Stretched("ScorePoints", &canvas);

    // Under the display, so the dial and buttons stay readable through it.
    auto& flash = Widgets::Stretched("CrashFlash", &canvas);
    // The flash covers the full screen and must not catch presses meant for the cars or buttons.
    flash.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    flash.AddComponent<engine::Image>().SetColor(Color::Hex(0xFFF6E8));
    flash.GetComponent<engine::Image>()->SetRaycastTarget(false);
    flash.AddComponent<CrashFlash>();

    auto& hudObject = Widgets::Stretched("GameUI", &canvas);
    // The HUD starts invisible, and its fade controller takes 0.35 seconds to bring it in.
    hudObject.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    auto& hudAnimator = hudObject.AddComponent<engine::Animator>();
    hudAnimator.SetController(HudController());
    // Over the track's own viewport, not the whole (maybe letter-boxed) screen.
    auto& trackArea = Widgets::Stretched("TrackArea", &hudObject);
    trackArea.AddComponent<TrackViewportArea>();
    // Dial, pause button and add-car bar are all anchored to the track area, so they follow its
    // edges when it is smaller than the screen.
    Hud hud = BuildHud(trackArea);
    ManualReleaser& releaser = BuildReleaser(trackArea);

    Countdown& countdown = BuildCountdown(canvas);
    PauseParts pause = BuildPausePopup(canvas);
    // The conflicts screen the game-over popup's cloud prompt opens, over it.
    ConflictsPopup& conflicts = CloudViews::ConflictsPopupView(canvas);
    // The conflicts screen has to be built first, because its Popup is passed in here.
    LosePopup& losePopup = BuildLosePopup(canvas, conflicts.gameObject().GetComponent<Popup>(), std::move(exits));
    // Drawn after the game-over popup, so the versions show above it, not behind.
    conflicts.transform().SetAsLastSibling();
    TutorialPopup& tutorial = BuildTutorial(canvas);

    // Behind the track: the themed backdrop, seen wherever the track leaves room.
    auto& backgroundObject = GameObject::Create("GameBackground");
    auto shape = std::make_shared<engine::Mesh2D>();
    // A 200 by 200 square centred on the origin. It is created without a parent, outside the
    // canvas, and sorted into the background layer.
    shape->AddRect({-100.0f, -100.0f, 200.0f, 200.0f}, Palette::White);
    auto& sprite = backgroundObject.AddComponent<engine::SpriteRenderer>();
    sprite.SetShape(std::move(shape));
    sprite.SetSortingLayer(engine::SortingLayers::Background);
    sprite.SetStatic(true);  // kept in the still image with the track
    auto& background = backgroundObject.AddComponent<GameBackground>();
    // The dial, needle and pause icon go to the background component together with the releaser,
    // so that one place can colour them to match the track.
    background.SetImages(hud.dial, hud.needle, hud.pauseIcon);
    background.SetManualReleaser(&releaser);

    // Sits on the HUD object itself and comes after the popups, countdown and background, since
    // its parts point at them.
    auto& ui = hudObject.AddComponent<GameUI>();
    GameUI::Parts parts;
    parts.pausePopup = pause.popup;
    parts.tutorialPopup = &tutorial;
    parts.scorePointContainer = &markers;
    // The builder function, not a finished marker: GameUI gets new ones by calling it.
    parts.scorePointPrefab = BuildScorePoint;
    parts.countdown = &countdown;
    parts.lapCounter = hud.lapCounter;
    parts.background = &background;
    parts.pauseMenu = pause.menu;
    parts.losePopup = &losePopup;
    ui.SetParts(std::move(parts));
    // Keyboard and loss of focus go through the same GameUI as the pause button, so there is one
    // way of pausing to keep right.
    hudObject.AddComponent<PauseKeys>().SetGameUI(&ui);
    hudObject.AddComponent<PauseOnBackground>().SetGameUI(&ui);

    // Shared by the four handlers below. Each looks it up when pressed and does nothing with
    // GameUI if it is gone.
    engine::Ref<GameUI> ref(&ui);
    hud.pauseButton->OnClick().Add([ref] {
        if (GameUI* g = ref.Get()) g->OpenSettings();
    });
    pause.resume->OnClick().Add([ref] {
        if (GameUI* g = ref.Get()) g->CloseSettings();
    });
    pause.restart->OnClick().Add([ref] {
        if (GameUI* g = ref.Get()) g->RestartRace();
    });
    pause.home->OnClick().Add([ref] {
        // The pause stopped time; the menu runs on it.
        GameUI* g = ref.Get();
        // The race is unpaused only if there is one, but the time scale is reset either way. Both
        // come before the scene change, since the scale is global and would carry over into the
        // menu.
        if (Game* game = g != nullptr ? g->Race() : nullptr) game->Unpause();
        engine::Time::SetTimeScale(1.0f);
        Scene::LoadScene("MainMenu");
    });
    // Escape during the race opens the pause popup.
    hudObject.AddComponent<BackAction>().SetButton(hud.pauseButton);
    return {&ui, &releaser, &conflicts};
}

}  // namespace game
