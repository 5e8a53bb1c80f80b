/*
 * Builds the two cloud popups and the cloud button in code: each builder places the visible
 * objects, adds the component that drives them and hands it the pieces it has to change.
 * VersionRow is given to the conflicts popup as the way to make its rows. Clicks reach the
 * components through a Ref, so a click after the component is gone does nothing. No builder here
 * calls SetManagers; until the caller does, the button stays half transparent and the sync popup
 * shows its switched-off group.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cloud/CloudSyncButton.h"
#include "game/cloud/CloudSyncPopup.h"
#include "game/cloud/CloudViews.h"
#include "game/cloud/ConflictItem.h"
#include "game/cloud/ConflictsPopup.h"
#include "game/ui/BackAction.h"
#include "game/ui/FadeAnimation.h"
#include "game/ui/Icons.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using namespace menu_layout;

constexpr Vec2 kRow{780.0f, 270.0f};
// Two rows, the gap between them and 40 to spare: 2 * 270 + 30 + 40 = 610. The 30 is the grid's
// spacing in ConflictsPopupView and must change with it.
constexpr float kBoxHeight = 2.0f * kRow.y + 30.0f + 40.0f;
// Three rows have two gaps: 3 * 270 + 2 * 30 + 40 = 910, which is one row and one gap (300) more
// than the usual box.
constexpr float kBoxLongerHeight = 3.0f * kRow.y + 2.0f * 30.0f + 40.0f;

// A cloud drawn from rounded shapes: three puffs over a flat base.
void CloudGlyph(GameObject& parent, Vec2 position, float size, Color color) {
    auto& glyph = Widgets::Placed("CloudGlyph", &parent, kCentre, position, {size, size * 0.62f});
    // The shapes are measured in tenths of the width, so the cloud scales as a whole: size 170
    // gives u = 17 and a first puff 74.8 across.
    const float u = size / 10.0f;
    const struct {
        Vec2 at;
        float d;
    } puffs[] = {{{-2.6f * u, -0.6f * u}, 4.4f * u}, {{0.6f * u, 0.6f * u}, 5.6f * u}, {{3.0f * u, -0.9f * u}, 3.8f * u}};
    for (const auto& p : puffs) {
        auto& puff = Widgets::Placed("Puff", &glyph, kCentre, p.at, {p.d, p.d});
        Widgets::RoundedImage(puff, color, p.d * 0.5f).SetRaycastTarget(false);
    }
    // The base reaches down to -1.7u - 1.4u = -3.1u and the puffs no lower than -2.8u, so the
    // underside is the base's straight edge. A radius of half its height rounds its ends fully.
    auto& base = Widgets::Placed("Base", &glyph, kCentre, {0.0f, -1.7f * u}, {8.6f * u, 2.8f * u});
    Widgets::RoundedImage(base, color, 1.4f * u).SetRaycastTarget(false);
}

// The mark beside the cloud button: hidden, popping in, then breathing while a choice waits.
std::shared_ptr<const engine::AnimatorController> MarkController() {
    // Built once, on the first call, and shared by the marks that use it; it is handed out as
    // const, since a change would show on all of them.
    static const auto controller = [] {
        using engine::AnimProperty;
        using engine::Curve;
        FadeStates states;
        auto c = FadeController({.parameter = std::string(CloudSyncButton::VisibleParameter),
                                 .inSeconds = 0.25f,
                                 .outSeconds = 0.15f,
                                 .shownSeconds = 1.6f,
                                 .shownLoops = true,
                                 .hiddenScale = 0.4f,
                                 .outScale = 0.4f},
                                &states);
        // Growing takes 0 to 0.8 s and shrinking 0.8 to 1.6 s, which fills shownSeconds exactly.
        // The scale ends at 1.0, where it began, so the loop has no jump; change these times and
        // shownSeconds together.
        states.shown->Tween("", AnimProperty::Scale, 1.0f, 1.12f, Curve::EaseInOut(), 0.0f, 0.8f)
            .Tween("", AnimProperty::Scale, 1.12f, 1.0f, Curve::EaseInOut(), 0.8f, 0.8f);
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

// Hung from the parent's top, so offsets downwards are negative. The text shrinks to its box: a
// longer translation gets smaller letters instead of running over.
engine::Text& Line(GameObject& parent, const char* name, Vec2 position, Vec2 size, const std::string& text, float fontSize,
                   bool bold, Color color) {
    auto& go = Widgets::Placed(name, &parent, kTop, position, size);
    engine::Text& t = Widgets::Label(go, text, fontSize, bold, color);
    t.SetShrinkToFit(true);
    return t;
}

// Unlike Line, this keeps its size of 40 and breaks into lines, so the box must be high enough for
// the longest translation.
engine::Text& Body(GameObject& parent, const char* name, Vec2 position, Vec2 size, const std::string& text) {
    auto& go = Widgets::Placed(name, &parent, kTop, position, size);
    engine::Text& t = Widgets::Label(go, text, 40.0f, false, Palette::SoftInk);
    t.SetWrap(true);
    return t;
}

// One figure of a version row: the value big, its name small under it.
engine::Text& Figure(GameObject& parent, const char* name, float x, const std::string& caption) {
    auto& go = Widgets::Placed(name, &parent, {0.0f, 0.5f}, {x, -22.0f}, {170.0f, 120.0f});
    // The value's 70 and the caption's 40 take 110 of the 120 in height, one from the top and one
    // from the bottom. The "0" stands until ConflictItem::SetData writes the number; only the
    // value is returned, because the caption stays as it is.
    auto& value = Widgets::Placed("Value", &go, kTop, {0.0f, -35.0f}, {170.0f, 70.0f});
    engine::Text& t = Widgets::Label(value, "0", 54.0f, true, Palette::Ink);
    t.SetShrinkToFit(true);
    auto& label = Widgets::Placed("Caption", &go, {0.5f, 0.0f}, {0.0f, 20.0f}, {170.0f, 40.0f});
    Widgets::Label(label, caption, 30.0f, false, Palette::SoftInk).SetShrinkToFit(true);
    return t;
}

// The date and the keep button lie on the root, while the good and corrupt groups both cover the
// whole row and ConflictItem shows one of them. A version that can't be read therefore keeps its
// date and its button.
ConflictItem& VersionRow(GameObject& group) {
    auto& root = Widgets::Placed("ConflictItem", &group, kCentre, {0.0f, 0.0f}, kRow);
    Widgets::RoundedImage(root, Palette::CardShade, 32.0f);
    auto& date = Widgets::Placed("Date", &root, {0.0f, 1.0f}, {250.0f, -38.0f}, {440.0f, 50.0f});
    engine::Text& dateText = Widgets::Label(date, T("conflicts.thisDevice"), 36.0f, true, Palette::Secondary);
    dateText.SetAlignment(engine::Text::HAlign::Left);
    dateText.SetShrinkToFit(true);

    auto& good = Widgets::Stretched("Good", &root);
    engine::Text& coins = Figure(good, "Coins", 155.0f, T("conflicts.coins"));
    engine::Text& tracks = Figure(good, "Tracks", 330.0f, T("conflicts.tracks"));
    engine::Text& cars = Figure(good, "Cars", 490.0f, T("conflicts.cars"));
    Icons::CoinIcon(&good, {0.0f, 0.5f}, {40.0f, 3.0f}, 40.0f);
    // Versions often differ only in the favourite cars: say which they are.
    auto& favourites = Widgets::Placed("Favourites", &good, {0.0f, 0.0f}, {290.0f, 30.0f}, {540.0f, 40.0f});
    engine::Text& favouritesText = Widgets::Label(favourites, "", 28.0f, false, Palette::SoftInk);
    favouritesText.SetAlignment(engine::Text::HAlign::Left);
    favouritesText.SetShrinkToFit(true);

    auto& corrupt = Widgets::Stretched("Corrupt", &root);
    auto& corruptText = Widgets::Placed("Text", &corrupt, {0.0f, 0.5f}, {300.0f, 0.0f}, {540.0f, 110.0f});
    engine::Text& unreadable = Widgets::Label(corruptText, T("conflicts.corrupt"), 36.0f, false, Palette::SoftInk);
    unreadable.SetWrap(true);
    unreadable.SetAlignment(engine::Text::HAlign::Left);

    auto keep = Widgets::RoundButton("keepButton", &root, {1.0f, 0.5f}, {-120.0f, 0.0f}, {200.0f, 100.0f},
                                     T("conflicts.keep"), Palette::Primary, Palette::PrimaryDark);
    auto& item = root.AddComponent<ConflictItem>();
    // Filled by position: the first five are all text pointers, so two swapped ones would still
    // compile and show, say, the cars above the tracks caption.
    item.SetParts({&coins, &tracks, &cars, &dateText, &favouritesText, &good, &corrupt});
    engine::Ref<ConflictItem> ref(&item);
    keep.button->OnClick().Add([ref] {
        if (ConflictItem* i = ref.Get()) i->Select();
    });
    return item;
}

}  // namespace

CloudSyncPopup& CloudViews::CloudSyncPopupView(GameObject& canvas) {
    const auto shell = PopupTemplates::BuildShell("CloudSyncPopup", &canvas, {900.0f, 1240.0f});
    GameObject& face = *shell.face;
    // The glyph is placed from the centre, unlike the texts below, so half of 1240 less 130 puts
    // it at 490, which is 130 under the top edge. The 1240 must follow the height given to
    // BuildShell.
    CloudGlyph(face, {0.0f, 1240.0f * 0.5f - 130.0f}, 170.0f, Palette::Secondary);
    Line(face, "Title", {0.0f, -250.0f}, {780.0f, 90.0f}, T("cloudSync.title"), 62.0f, true, Palette::Ink);
    auto& platformObject = Widgets::Placed("Platform", &face, kTop, {0.0f, -330.0f}, {780.0f, 60.0f});
    engine::Text& platform = Widgets::Label(platformObject, "", 38.0f, true, Palette::Secondary);
    platform.SetShrinkToFit(true);

    // Switched off: what cloud save does, and the switch.
    auto& disabled = Widgets::Stretched("DisabledGroup", &face);
    engine::Text& intro = Body(disabled, "Intro", {0.0f, -520.0f}, {760.0f, 300.0f}, "");
    auto enable = Widgets::RoundButton("enableSyncButton", &disabled, {0.5f, 0.0f}, {0.0f, 290.0f}, {560.0f, 140.0f},
                                       T("cloudSync.enable"), Palette::Primary, Palette::PrimaryDark);

    // Switched on: the account, the last sync and the switch back.
    auto& enabled = Widgets::Stretched("EnabledGroup", &face);
    Line(enabled, "AccountLabel", {0.0f, -430.0f}, {760.0f, 50.0f}, T("cloudSync.account"), 36.0f, false, Palette::SoftInk);
    engine::Text& username = Line(enabled, "Username", {0.0f, -500.0f}, {760.0f, 80.0f}, "", 54.0f, true, Palette::Ink);
    // A group of its own, so that Refresh can hide the label and the time together while there is
    // no sync to show.
    auto& lastSynced = Widgets::Placed("LastSyncedGroup", &enabled, kTop, {0.0f, -640.0f}, {760.0f, 150.0f});
    Widgets::RoundedImage(lastSynced, Palette::CardShade, 30.0f).SetRaycastTarget(false);
    Line(lastSynced, "Label", {0.0f, -40.0f}, {700.0f, 46.0f}, T("cloudSync.lastSynced"), 34.0f, false, Palette::SoftInk);
    engine::Text& lastSyncedText = Line(lastSynced, "LastSynced", {0.0f, -100.0f}, {700.0f, 60.0f}, "", 46.0f, true, Palette::Ink);
    auto disable = Widgets::RoundButton("disableSyncButton", &enabled, {0.5f, 0.0f}, {0.0f, 290.0f}, {560.0f, 140.0f},
                                        T("cloudSync.disable"), Palette::Quiet, Palette::QuietDark, Palette::SoftInk);

    auto close = Widgets::RoundButton("closeButton", &face, {0.5f, 0.0f}, {0.0f, 120.0f}, {420.0f, 120.0f},
                                      T("common.close"), Palette::Quiet, Palette::QuietDark, Palette::SoftInk);
    PopupTemplates::CloseWith(shell, *close.button);

    auto& popup = shell.root->AddComponent<CloudSyncPopup>();
    CloudSyncPopup::Parts parts;
    parts.disabledGroup = &disabled;
    parts.enabledGroup = &enabled;
    parts.lastSyncedGroup = &lastSynced;
    parts.introText = &intro;
    parts.introTemplate = T("cloudSync.intro");
    parts.platformText = &platform;
    parts.usernameText = &username;
    parts.lastSyncedText = &lastSyncedText;
    parts.signInFailedMessage = Message("cloudSync.signInFailed");
    parts.signOutFailedMessage = Message("cloudSync.signOutFailed");
    popup.SetParts(std::move(parts));
    engine::Ref<CloudSyncPopup> ref(&popup);
    enable.button->OnClick().Add([ref] {
        if (CloudSyncPopup* p = ref.Get()) p->EnableSync();
    });
    disable.button->OnClick().Add([ref] {
        if (CloudSyncPopup* p = ref.Get()) p->DisableSync();
    });
    return popup;
}

ConflictsPopup& CloudViews::ConflictsPopupView(GameObject& canvas) {
    const auto shell = PopupTemplates::BuildShell("ConflictsPopup", &canvas, {900.0f, 1220.0f});
    GameObject& face = *shell.face;
    Line(face, "Title", {0.0f, -110.0f}, {780.0f, 90.0f}, T("conflicts.title"), 60.0f, true, Palette::Ink);
    Body(face, "Text", {0.0f, -250.0f}, {780.0f, 170.0f}, T("conflicts.text"));

    auto& box = Widgets::Placed("ConflictsBox", &face, kTop, {0.0f, -360.0f}, {820.0f, kBoxHeight});
    // With the pivot on its top edge the box keeps its top 360 below the face's top when its
    // height changes, for instance from 610 to 910, and grows downwards only.
    box.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    auto& group = Widgets::Stretched("ConflictsGroup", &box);
    auto& grid = group.AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(kRow);
    grid.SetSpacing({0.0f, 30.0f});
    grid.SetColumnCount(1);

    auto close = Widgets::RoundButton("closeButton", &face, {0.5f, 0.0f}, {0.0f, 120.0f}, {420.0f, 120.0f},
                                      T("common.close"), Palette::Quiet, Palette::QuietDark, Palette::SoftInk);
    PopupTemplates::CloseWith(shell, *close.button);

    auto& popup = shell.root->AddComponent<ConflictsPopup>();
    ConflictsPopup::Parts parts;
    parts.conflictsGroup = &group;
    parts.conflictItemPrefab = VersionRow;
    parts.conflictsBox = box.GetComponent<engine::RectTransform>();
    parts.boxLongerHeight = kBoxLongerHeight;
    parts.workingMessage = Message("conflicts.working");
    parts.resolvingWarningMessage = Message("conflicts.warning");
    parts.resolvingErrorMessage = Message("conflicts.error");
    popup.SetParts(std::move(parts));
    return popup;
}

CloudSyncButton& CloudViews::CloudButton(GameObject& row, Popup& cloudSyncPopup, Popup& conflictsPopup) {
    engine::Button& button = Icons::IconButton(&row, "cloudButton", "");
    GameObject& object = button.gameObject();
    // CloudSyncButton::UpdateStatus looks for this group to fade the face and glyph together;
    // without it only the object's own image, if it has one, would fade.
    object.AddComponent<engine::CanvasGroup>();
    // On the face, so that it moves with the press.
    GameObject& buttonFace = object.transform().Children().front()->gameObject();
    CloudGlyph(buttonFace, {0.0f, 0.0f}, 64.0f, Palette::Secondary);
    auto& mark = Widgets::Placed("ConflictMark", &object, {1.0f, 1.0f}, {-14.0f, -14.0f}, {46.0f, 46.0f});
    mark.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    Widgets::RoundedImage(mark, Palette::Accent, 23.0f).SetRaycastTarget(false);
    auto& bang = Widgets::Stretched("Text", &mark);
    Widgets::Label(bang, "!", 34.0f, true, Palette::White);
    auto& animator = mark.AddComponent<engine::Animator>();
    animator.SetController(MarkController());
    mark.SetActive(false);  // the button wakes it

    auto& cloud = object.AddComponent<CloudSyncButton>();
    cloud.SetCloudSyncPopup(&cloudSyncPopup);
    cloud.SetConflictsPopup(&conflictsPopup);
    cloud.SetConflictPromptAnimator(&animator);
    engine::Ref<CloudSyncButton> ref(&cloud);
    button.OnClick().Add([ref] {
        if (CloudSyncButton* b = ref.Get()) b->Click();
    });
    return cloud;
}

}  // namespace game
