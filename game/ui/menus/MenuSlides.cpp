/*
 * Builds the two slide templates of the track carousel. Shell makes what they share: a card with a
 * name, a framed picture and a controls layer whose canvas group is handed to SlideFocus.
 * StandardSlide then adds two alternative sets of controls, one for an owned track and one for a
 * locked one, while PracticeSlide adds a badge and a play button. Each builder ends by giving its
 * component the pointers it needs through SetParts; texts and pictures that depend on the track
 * stay blank until then.
 */
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/PictureImage.h"
#include "game/progress/Star.h"
#include "game/ui/Icons.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/MenuWidgets.h"
#include "game/ui/menus/PracticeTrackSlide.h"
#include "game/ui/menus/SlideFocus.h"
#include "game/ui/menus/StandardTrackSlide.h"

namespace game {
namespace {

using namespace menu_layout;

constexpr Vec2 kSlide{640.0f, 1160.0f};
// This is the frame's size; the picture in it is 24 smaller each way, 432 by 768.
constexpr Vec2 kPicture{456.0f, 792.0f};  // the picture shows at its own size inside

// Plain pointers into the object tree, handed from Shell to the slide builders. They own nothing
// and are good for as long as the slide's root exists.
struct SlideShell {
    GameObject* root;
    GameObject* card;
    PictureImage* picture;
    engine::Text* name;
    engine::CanvasGroup* controls;
    SlideFocus* focus;
};

// The card every slide is: a name over the track's picture, and a row of controls below.
SlideShell Shell(GameObject& strip, const char* name) {
    auto& root = Widgets::Placed(name, &strip, {0.0f, 0.5f}, {0.0f, 0.0f}, kSlide);
    // No soft shadow under the card: a big translucent shape costs the menu a millisecond a slide.
    auto& lip = Widgets::Stretched("Lip", &root);
    // The anchors go first because the offsets are measured from them. Pinned to the bottom edge,
    // the lip runs from 12 below the card to 120 above its foot, so a 12 high rim shows under the
    // face.
    lip.GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    lip.GetComponent<engine::RectTransform>()->SetOffsets({0.0f, -12.0f}, {0.0f, 120.0f});
    Widgets::RoundedImage(lip, Color::Hex(0x0E1530), 60.0f).SetRaycastTarget(false);
    auto& card = Widgets::Stretched("Face", &root);
    Widgets::RoundedImage(card, Palette::Card, 60.0f);  // takes the taps that centre the slide
    auto& nameObject = Widgets::Placed("Name", &card, kTop, {0.0f, -80.0f}, {560.0f, 90.0f});
    auto& nameText = Widgets::Label(nameObject, "", 64.0f, true, Palette::Ink);
    nameText.SetShrinkToFit(true);
    // Half the height is added because the position is that of the centre: -150 - 396 = -546 puts
    // the frame's top edge 150 below the card's.
    auto& frame = Widgets::Placed("Frame", &card, kTop, {0.0f, -150.0f - kPicture.y * 0.5f}, kPicture);
    Widgets::RoundedImage(frame, Palette::CardShade, 36.0f).SetRaycastTarget(false);
    // 24 less in each direction leaves a border of 12 on every side.
    auto& pictureObject = Widgets::Placed("Image", &frame, kCentre, {0.0f, 0.0f}, {kPicture.x - 24.0f, kPicture.y - 24.0f});
    auto& picture = pictureObject.AddComponent<PictureImage>();
    picture.SetRaycastTarget(false);
    // Stretched over the whole card, so positions inside it use the same measures as the frame's.
    auto& controls = Widgets::Stretched("Controls", &card);
    auto& group = controls.AddComponent<engine::CanvasGroup>();
    auto& focus = root.AddComponent<SlideFocus>();
    // The focus component gets the group rather than single buttons, so whatever a builder puts
    // under the controls follows it.
    focus.SetControls(&group);
    return {&root, &card, &picture, &nameText, &group, &focus};
}

// Comes without a click handler: each slide type adds its own, bound to its own component.
Widgets::ButtonParts PlayButton(GameObject& parent) {
    auto play = Widgets::RoundButton("playButton", &parent, {0.5f, 0.0f}, {0.0f, 110.0f}, {460.0f, 140.0f},
                                     T("menu.play"), Palette::Primary, Palette::PrimaryDark);
    play.uiButton->SetDisableTempOnClick(true);
    return play;
}

}  // namespace

ITrackSlide& MenuScreens::StandardSlide(GameObject& strip) {
    const SlideShell shell = Shell(strip, "StandardTrackSlide");
    auto& slide = shell.root->AddComponent<StandardTrackSlide>();
    StandardTrackSlide::Parts parts;
    parts.image = shell.picture;
    parts.nameText = shell.name;
    parts.focus = shell.focus;

    GameObject& controls = shell.controls->gameObject();
    // Holds what an owned track shows. It overlaps the locked group below, and both are passed on
    // in the parts so that the slide can switch between them.
    auto& purchased = Widgets::Stretched("PurchasedGroup", &controls);
    // Lies over the upper part of the picture: 76 high around -205, it covers 167 to 243 below the
    // card's top, and the frame begins at 150.
    auto& record = Widgets::Placed("Record", &purchased, kTop, {0.0f, -205.0f}, {300.0f, 76.0f});
    Widgets::RoundedImage(record, Color::Hex(0x1F2A44, 200), 38.0f).SetRaycastTarget(false);
    // Label and value hang from opposite ends of the 300 wide pill: the label covers 20 to 140 and
    // the value 155 to 285, so they do not meet.
    auto& recordLabel = Widgets::Placed("Label", &record, {0.0f, 0.5f}, {80.0f, 0.0f}, {120.0f, 60.0f});
    Widgets::Label(recordLabel, T("menu.best"), 34.0f, false, Color::Hex(0xC9D4EE)).SetShrinkToFit(true);
    auto& recordValue = Widgets::Placed("Value", &record, {1.0f, 0.5f}, {-80.0f, 0.0f}, {130.0f, 60.0f});
    parts.recordText = &Widgets::Label(recordValue, "0", 40.0f, true, Palette::White);
    parts.record = &record;
    // Measured from the bottom, the row covers 255 to 365. The frame ends at 1160 - 942 = 218, so
    // the stars stay on the picture.
    auto& stars = Widgets::Placed("Stars", &purchased, {0.5f, 0.0f}, {0.0f, 310.0f}, {360.0f, 110.0f});
    Widgets::RoundedImage(stars, Color::Hex(0x1F2A44, 170), 55.0f).SetRaycastTarget(false);
    for (int i = 0; i < 3; ++i) {
        Star& star = Star::Create(&stars, 88.0f);
        // Gives -110, 0 and 110. With stars 88 wide that leaves gaps of 22, and the row reaches
        // 154 each way inside a plate of 180.
        star.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({(static_cast<float>(i) - 1.0f) * 110.0f, 0.0f});
        // Stored from left to right, so the index in the list is the star's place in the row.
        parts.stars.push_back(&star);
    }
    auto play = PlayButton(purchased);
    // Shared by the play and unlock handlers, which do nothing once the slide is gone.
    engine::Ref<StandardTrackSlide> ref(&slide);
    play.button->OnClick().Add([ref] {
        if (StandardTrackSlide* s = ref.Get()) s->Play();
    });
    parts.purchasedGroup = &purchased;

    auto& locked = Widgets::Stretched("NotPurchasedGroup", &controls);
    // Repeats the picture's size and the frame's offset, so it darkens exactly the picture. A
    // change to the frame's place or border in Shell has to be made here too.
    auto& veil = Widgets::Placed("Veil", &locked, kTop, {0.0f, -150.0f - kPicture.y * 0.5f}, {kPicture.x - 24.0f, kPicture.y - 24.0f});
    Widgets::RoundedImage(veil, Color::Hex(0x0B1020, 120), 28.0f).SetRaycastTarget(false);
    Icons::LockIcon(&veil, kCentre, {0.0f, 40.0f}, 170.0f, Palette::White);
    parts.price = &MenuWidgets::PricePill(&veil, "Price", kCentre, {0.0f, -120.0f}, {300.0f, 96.0f}, Palette::White, Palette::Ink);
    // Same place and size as the play button, so the main button does not jump when the groups are
    // switched.
    auto unlock = Widgets::RoundButton("unlockButton", &locked, {0.5f, 0.0f}, {0.0f, 110.0f}, {460.0f, 140.0f},
                                       T("menu.unlock"), Palette::Accent, Color::Hex(0xC7860F));
    unlock.button->OnClick().Add([ref] {
        if (StandardTrackSlide* s = ref.Get()) s->UnlockTrack();
    });
    parts.notPurchasedGroup = &locked;
    // The parts are moved away here, so they have to be complete by this line.
    slide.SetParts(std::move(parts));
    return slide;
}

ITrackSlide& MenuScreens::PracticeSlide(GameObject& strip) {
    const SlideShell shell = Shell(strip, "PracticeTrackSlide");
    auto& slide = shell.root->AddComponent<PracticeTrackSlide>();
    // Takes the spot and size that the record pill has on a standard slide.
    auto& badge = Widgets::Placed("PracticeBadge", &shell.controls->gameObject(), kTop, {0.0f, -205.0f}, {300.0f, 76.0f});
    Widgets::RoundedImage(badge, Palette::Secondary, 38.0f).SetRaycastTarget(false);
    auto& badgeLabel = Widgets::Stretched("Label", &badge);
    Widgets::Label(badgeLabel, T("menu.practice"), 38.0f, true, Palette::White).SetShrinkToFit(true);
    // Sits directly under the controls, as a practice slide has no locked state to switch to.
    auto play = PlayButton(shell.controls->gameObject());
    engine::Ref<PracticeTrackSlide> ref(&slide);
    play.button->OnClick().Add([ref] {
        if (PracticeTrackSlide* s = ref.Get()) s->Play();
    });
    // Matched by position: picture, name, then focus.
    slide.SetParts({shell.picture, shell.name, shell.focus});
    return slide;
}

}  // namespace game
