/*
 * Builds popup object trees in code and registers two of them by name with engine::Templates.
 * BuildShell makes the common frame, a hidden root with its backdrop and card, and returns
 * pointers into it. The message and waiting builders fill the card's face with texts and buttons,
 * then add a controlling component to the root and connect the clicks to it. Click handlers hold
 * an engine::Ref to their target, so a click after the target is gone does nothing.
 */
#include "game/core/Translate.h"
#include "game/ui/PopupTemplates.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ActivityIndicator.h"
#include "game/ui/BackAction.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupAnimation.h"
#include "game/ui/UIButton.h"
#include "game/ui/WaitingPopup.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::Vec2;

// Offsets below are measured from the centre of this card, so its top edge is at y 330. In the
// message popup the badge reaches down 84 to 246, the title spans 145 to 235, the body -95 to 135
// and the button -285 to -145. A lower height or a taller text makes these overlap.
constexpr Vec2 kWindow{860.0f, 660.0f};
const Vec2 kCentre{0.5f, 0.5f};


engine::Text& TextAt(engine::GameObject* parent, const char* name, Vec2 position, Vec2 size, const std::string& text,
                     float fontSize, bool bold, engine::Color color) {
    auto& go = Widgets::Placed(name, parent, kCentre, position, size);
    auto& t = Widgets::Label(go, text, fontSize, bold, color);
    t.SetWrap(true);
    return t;
}

// A round badge riding on the card's top edge.
void Badge(engine::GameObject* window, const char* glyph, engine::Color color) {
    // Each radius is half its square's side, which turns the rounded images into circles: 168 and
    // 84 for the ring, 136 and 68 for the dot. The difference leaves a white rim 16 wide.
    auto& ring = Widgets::Placed("Badge", window, {0.5f, 1.0f}, {0.0f, 0.0f}, {168.0f, 168.0f});
    Widgets::RoundedImage(ring, Palette::White, 84.0f).SetRaycastTarget(false);
    auto& dot = Widgets::Placed("Dot", &ring, kCentre, {0.0f, 0.0f}, {136.0f, 136.0f});
    Widgets::RoundedImage(dot, color, 68.0f).SetRaycastTarget(false);
    auto& label = Widgets::Stretched("Glyph", &dot);
    Widgets::Label(label, glyph, 84.0f, true, Palette::White);
}

}  // namespace

// The returned pointers own nothing and are good only while the root lives. Panel, Animator and
// Popup must share the root, because Popup looks up the other two on its own object.
PopupTemplates::Shell PopupTemplates::BuildShell(const char* name, engine::GameObject* parent, Vec2 windowSize) {
    auto& root = Widgets::Stretched(name, parent);
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<Panel>().SetVisibleAtStart(false);
    // The controller is set by Popup at creation, once the children its tracks address exist.
    root.AddComponent<engine::Animator>();
    auto& popup = root.AddComponent<Popup>();

    // The names of this child and of the window come from PopupAnimation because the controller's
    // tracks find them by name; another name would leave that part unanimated.
    auto& background = Widgets::Stretched(std::string(PopupAnimation::BackgroundChild), &root);
    // Backdrop and window have separate groups so that they can fade independently of the root's
    // group, which Panel sets to fully visible or hidden.
    background.AddComponent<engine::CanvasGroup>();
    // Also catches taps meant for what lies below.
    auto& dim = background.AddComponent<engine::Image>();
    dim.SetColor(Palette::Dim);
    dim.SetBackdropPoint(true);  // a still scene behind is kept as one picture
    // Popup::Show turns this backdrop off when the popup is opened from another one, so the scene
    // is not dimmed twice.
    popup.SetBackground(&background);

    auto& window = Widgets::Placed(std::string(PopupAnimation::WindowChild), &root, kCentre, {0.0f, 0.0f}, windowSize);
    window.AddComponent<engine::CanvasGroup>();
    auto& face = Widgets::Card(window);
    // The card hides the dim behind it: only the dim around it is blended.
    dim.SetCoveredBy(face.GetComponent<engine::Image>());
    return {&root, &window, &face, &popup};
}

engine::GameObject& PopupTemplates::BuildMessagePopup(engine::GameObject* parent) {
    const Shell shell = BuildShell("MessagePopup", parent, kWindow);
    Badge(shell.window, "!", Palette::Accent);
    TextAt(shell.face, "Title", {0.0f, 190.0f}, {760.0f, 90.0f}, T("popup.notice"), 64.0f, true, Palette::Ink);
    // Starts empty; the MessagePopup below receives it as its text container.
    auto& body = TextAt(shell.face, "Text", {0.0f, 20.0f}, {740.0f, 230.0f}, "", 46.0f, false, Palette::SoftInk);
    auto ok = Widgets::RoundButton("OkButton", shell.face, kCentre, {0.0f, -215.0f}, {480.0f, 140.0f}, T("common.ok"),
                                   Palette::Primary, Palette::PrimaryDark);
    ok.uiButton->SetDisableOnClick(true);  // one close per popup

    auto& message = shell.root->AddComponent<MessagePopup>();
    message.SetTextContainer(&body);
    message.SetPopup(shell.popup);
    engine::Ref<MessagePopup> ref(&message);
    ok.button->OnClick().Add([ref] {
        if (MessagePopup* m = ref.Get()) m->Close();
    });
    shell.root->AddComponent<BackAction>().SetButton(ok.button);  // Escape reads as OK
    return *shell.root;
}

engine::GameObject& PopupTemplates::BuildWaitingPopup(engine::GameObject* parent) {
    const Shell shell = BuildShell("WaitingPopup", parent, kWindow);
    // Waiting and result contents fill the same face, so only one group should be active at a
    // time.
    auto& waitingGroup = Widgets::Stretched("Waiting", shell.face);
    TextAt(&waitingGroup, "Title", {0.0f, 210.0f}, {760.0f, 90.0f}, T("popup.wait"), 64.0f, true, Palette::Ink);
    auto& spinner = Widgets::Placed("Indicator", &waitingGroup, kCentre, {0.0f, 55.0f}, {150.0f, 150.0f});
    auto& indicator = spinner.AddComponent<ActivityIndicator>();
    indicator.SetColor(Palette::Secondary);
    indicator.SetRaycastTarget(false);
    auto& waitingText =
        TextAt(&waitingGroup, "Text", {0.0f, -85.0f}, {740.0f, 110.0f}, "", 44.0f, false, Palette::SoftInk);
    auto cancel = Widgets::RoundButton("CloseButton", &waitingGroup, kCentre, {0.0f, -230.0f}, {400.0f, 120.0f},
                                       T("common.cancel"), Palette::Quiet, Palette::QuietDark, Palette::Ink);
    // Inert for one second after a click, then usable again, unlike the OK button below, which
    // stays inert until its UIButton is disabled.
    cancel.uiButton->SetDisableTempOnClick(true);

    auto& resultGroup = Widgets::Stretched("Result", shell.face);
    TextAt(&resultGroup, "Title", {0.0f, 190.0f}, {760.0f, 90.0f}, T("popup.notice"), 64.0f, true, Palette::Ink);
    auto& resultText =
        TextAt(&resultGroup, "Text", {0.0f, 20.0f}, {740.0f, 230.0f}, "", 46.0f, false, Palette::SoftInk);
    auto ok = Widgets::RoundButton("OkButton", &resultGroup, kCentre, {0.0f, -215.0f}, {480.0f, 140.0f}, T("common.ok"),
                                   Palette::Primary, Palette::PrimaryDark);
    ok.uiButton->SetDisableOnClick(true);
    // A new popup starts in its waiting form.
    resultGroup.SetActive(false);

    auto& waiting = shell.root->AddComponent<WaitingPopup>();
    // Parts is filled by position, so this order must match its declaration: swapping the two
    // groups or the two texts would still compile.
    waiting.SetParts({&waitingGroup, &resultGroup, &waitingText, &resultText, cancel.object, shell.popup});
    engine::Ref<WaitingPopup> ref(&waiting);
    cancel.button->OnClick().Add([ref] {
        if (WaitingPopup* w = ref.Get()) w->ForceClose();
    });
    ok.button->OnClick().Add([ref] {
        if (WaitingPopup* w = ref.Get()) w->Close();
    });
    // Escape cancels while a cancel is offered, closes the result; a wait without a cancel ignores it.
    auto& back = shell.root->AddComponent<BackAction>();
    back.SetButton(cancel.button);
    back.AddButton(ok.button);
    return *shell.root;
}

// Each call adds another BackAction to the root, so use it once per shell, and not on the message
// or waiting popup, which add their own.
void PopupTemplates::CloseWith(const Shell& shell, engine::Button& button) {
    engine::Ref<Popup> popup(shell.popup);
    button.OnClick().Add([popup] {
        if (Popup* p = popup.Get()) p->Hide();
    });
    shell.root->AddComponent<BackAction>().SetButton(&button);
}

void PopupTemplates::Register() {
    const std::string message(MessagePopupName);
    const std::string waiting(WaitingPopupName);
    // Checking first makes repeated calls harmless and lets a template registered earlier under
    // the same name stay in place.
    if (!engine::Templates::Has(message)) engine::Templates::Register(message, BuildMessagePopup);
    if (!engine::Templates::Has(waiting)) engine::Templates::Register(waiting, BuildWaitingPopup);
}

}  // namespace game
