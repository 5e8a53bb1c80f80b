/*
 * Builds the age gate, the consent screen, the settings and the page popup in code, piece by piece
 * from shared widgets. Each builder makes a shell, places its controls on the shell's face, then
 * adds the popup's component to the root and hands it pointers to those controls. The small
 * helpers at the top keep titles, links, tick rows and continue buttons alike across the screens.
 * BuildLoaderPopups ties the loader's three popups to the PrivacyFlow; the settings popup stands
 * apart from it.
 */
#include "game/core/Translate.h"
#include "game/privacy/PrivacyScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/privacy/AgeGatePopup.h"
#include "game/privacy/ConsentPopup.h"
#include "game/privacy/PagePopup.h"
#include "game/privacy/PrivacyFlow.h"
#include "game/privacy/SettingsPopup.h"
#include "game/ui/BackAction.h"
#include "game/ui/DisabledLook.h"
#include "game/ui/MusicSwitch.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/SoundsSwitch.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// Anchors as fractions of the parent, with y pointing up: positions under kTop are negative to go
// down, those above kBottom positive.
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kRowWidth = 800.0f;
constexpr float kRowHeight = 130.0f;


// Wraps by default; callers that need a single line switch it off on the returned text.
engine::Text& TextAt(GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& text, float fontSize, bool bold, engine::Color color) {
    auto& go = Widgets::Placed(name, parent, anchor, position, size);
    auto& t = Widgets::Label(go, text, fontSize, bold, color);
    t.SetWrap(true);
    return t;
}

engine::Text& Title(GameObject* face, const std::string& text) {
    auto& t = TextAt(face, "Title", kTop, {0.0f, -125.0f}, {800.0f, 110.0f}, text, 76.0f, true, Palette::Ink);
    // One line that shrinks, so a long translation stays inside the 800 units instead of running
    // into what lies below.
    t.SetWrap(false);
    t.SetShrinkToFit(true);
    return t;
}

// A text that opens a page: bold, in the link colour, pressed darker.
engine::Button& Link(GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& text) {
    auto& go = Widgets::Placed(name, parent, anchor, position, size);
    auto& label = Widgets::Label(go, text, 40.0f, true, Palette::Secondary);
    label.SetShrinkToFit(true);
    // The label is the link's only graphic, so it has to take the taps itself.
    label.SetRaycastTarget(true);
    auto& button = go.AddComponent<engine::Button>();
    // The button colours its target graphic, which here is the text.
    button.SetTargetGraphic(&label);
    go.AddComponent<UIButton>();
    return button;
}

// A tick box with its label on a soft chip; the whole chip takes the tap.
engine::Toggle& CheckRow(GameObject* parent, const char* name, Vec2 position, const std::string& label,
                         float labelWidth, bool bold = false) {
    auto& row = Widgets::Placed(name, parent, kTop, position, {kRowWidth, kRowHeight});
    auto& chip = Widgets::RoundedImage(row, Palette::CardShade, 34.0f);
    // Placed by its centre: 34 units of margin plus half of the 76 wide box.
    auto& box = Widgets::Placed("Box", &row, {0.0f, 0.5f}, {34.0f + 38.0f, 0.0f}, {76.0f, 76.0f});
    // The parts on the chip let taps through, so that the chip beneath, the toggle's target,
    // receives them.
    Widgets::RoundedImage(box, Palette::QuietDark, 20.0f).SetRaycastTarget(false);
    // 60 inside 76 leaves a border of 8 units all round, which is what shows of the darker box.
    auto& inner = Widgets::Placed("Inside", &box, kCentre, {0.0f, 0.0f}, {60.0f, 60.0f});
    Widgets::RoundedImage(inner, Palette::White, 14.0f).SetRaycastTarget(false);
    // As large as the whole box, so a tick covers the border too.
    auto& check = Widgets::Placed("Checkmark", &box, kCentre, {0.0f, 0.0f}, {76.0f, 76.0f});
    Widgets::RoundedImage(check, Palette::Primary, 20.0f).SetRaycastTarget(false);
    auto& glyph = Widgets::Stretched("Glyph", &check);
    Widgets::Label(glyph, "\u2713", 56.0f, true, Palette::White);
    // Starts 140 units from the left whatever its width: the centre is 140 plus half the width, so
    // 470 wide ends at 610 and 620 wide at 760 of the row's 800.
    auto& text = Widgets::Placed("Label", &row, {0.0f, 0.5f}, {140.0f + labelWidth * 0.5f, 0.0f}, {labelWidth, 110.0f});
    auto& t = Widgets::Label(text, label, 40.0f, bold, Palette::Ink);
    t.SetAlignment(engine::Text::HAlign::Left);
    t.SetWrap(true);
    t.SetShrinkToFit(true);
    auto& toggle = row.AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&chip);
    // The tick and the glyph inside it form the graphic that stands for the toggle's state.
    toggle.SetGraphic(&check);
    return toggle;
}

// The continue button of a screen that waits for an answer: grey until it may be pressed.
Widgets::ButtonParts ContinueButton(GameObject* face) {
    auto parts = Widgets::RoundButton("continueButton", face, kBottom, {0.0f, 125.0f}, {580.0f, 150.0f},
                                      T("common.continue"), Palette::Primary, Palette::PrimaryDark);
    parts.uiButton->SetDisableTempOnClick(true);
    // The target graphic is held as a general type; the cast gives null if it is not an Image.
    auto* faceImage = dynamic_cast<engine::Image*>(parts.button->TargetGraphic());
    // DisabledLook gets both images of the button, the face and the one on its own object, along
    // with the label, so the whole button can turn grey.
    parts.object->AddComponent<DisabledLook>().SetParts(
        {parts.button, faceImage, parts.object->GetComponent<engine::Image>(), parts.label});
    return parts;
}

}  // namespace

void PrivacyScreens::BuildLoaderPopups(GameObject* canvas, PrivacyFlow& flow) {
    Popup& ageGate = BuildAgeGatePopup(canvas, flow);
    Popup& consent = BuildConsentPopup(canvas, flow);
    // The flow must know its popups before AskPrivacy runs, or it logs them as absent and skips
    // the questions.
    flow.SetPopups(&ageGate, &consent);
    // Built last: the pages open on top of the consent screen.
    flow.SetPagePopup(&BuildPagePopup(canvas));
}

PagePopup& PrivacyScreens::BuildPagePopup(GameObject* canvas) {
    constexpr Vec2 window{960.0f, 1560.0f};
    // Kept free for the title, whose box ends 180 units below the top edge (125 + 55).
    constexpr float top = 215.0f;
    // Kept free for the close button, whose upper edge lies 195 units above the bottom (125 + 70).
    constexpr float bottom = 250.0f;
    constexpr float width = 880.0f;
    const auto shell = PopupTemplates::BuildShell("PagePopup", canvas, window);
    GameObject* face = shell.face;
    // Blank for now; PagePopup sets the title when it fills a page.
    auto& title = Title(face, "");

    // 1560 - 215 - 250 = 1095, which puts the viewport's centre at -215 - 547.5 = -762.5.
    const float height = window.y - top - bottom;
    auto& viewport = Widgets::Placed("page", face, kTop, {0.0f, -top - height * 0.5f}, {width, height});
    Widgets::RoundedImage(viewport, Palette::CardShade, 28.0f);  // takes the drags and the wheel
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    auto& content = GameObject::Create("Content", &viewport);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    // A starting height, as tall as the viewport; PagePopup's layout replaces it with the height
    // of the blocks and keeps the x.
    contentRect.SetSizeDelta({0.0f, height});
    scroll.SetContent(&contentRect);

    auto close = Widgets::RoundButton("closeButton", face, kBottom, {0.0f, 125.0f}, {520.0f, 140.0f},
                                      T("common.close"), Palette::Primary, Palette::PrimaryDark);
    PopupTemplates::CloseWith(shell, *close.button);

    auto& page = shell.root->AddComponent<PagePopup>();
    // The order follows PagePopup::Parts. The width is passed as a number because the content's
    // own size delta is 0 across.
    page.SetParts({&title, &scroll, &contentRect, width, shell.popup});
    return page;
}

Popup& PrivacyScreens::BuildAgeGatePopup(GameObject* canvas, PrivacyFlow& flow) {
    const auto shell = PopupTemplates::BuildShell("AgeGatePopup", canvas, {900.0f, 1120.0f});
    GameObject* face = shell.face;
    Title(face, T("privacy.ageTitle"));
    TextAt(face, "Text", kTop, {0.0f, -265.0f}, {780.0f, 130.0f}, T("privacy.ageText"), 44.0f, false,
           Palette::SoftInk);

    // The bubble holds the large number and the word below it, both placed from its centre, so
    // they move with it.
    auto& bubble = Widgets::Placed("AgeBubble", face, kTop, {0.0f, -490.0f}, {330.0f, 250.0f});
    Widgets::RoundedImage(bubble, Palette::CardShade, 60.0f).SetRaycastTarget(false);
    auto& ageText = TextAt(&bubble, "ageText", kCentre, {0.0f, 22.0f}, {300.0f, 170.0f}, "0", 150.0f, true,
                           Palette::Primary);
    // TextAt turned wrapping on; the age has to stay on one line.
    ageText.SetWrap(false);
    TextAt(&bubble, "Years", kCentre, {0.0f, -88.0f}, {300.0f, 56.0f}, T("privacy.years"), 36.0f, false,
           Palette::SoftInk);

    auto& sliderObject = Widgets::Placed("ageSlider", face, kTop, {0.0f, -730.0f}, {740.0f, 120.0f});
    // Alpha 0 makes it invisible, yet it gives the slider a 740 by 120 area to touch, far taller
    // than the 28 unit track.
    sliderObject.AddComponent<engine::Image>().SetColor(engine::Color::Hex(0xFFFFFF, 0));  // takes the touches
    auto& track = Widgets::Stretched("Track", &sliderObject);
    // Anchored to both ends at mid-height, so a size delta of 0 means the full width of the
    // slider.
    track.GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    track.GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, 28.0f});
    Widgets::RoundedImage(track, Palette::Quiet, 14.0f).SetRaycastTarget(false);
    auto& fill = Widgets::Stretched("Fill", &sliderObject);
    // Anchored at the left end with no width: the slider, given this rect below, sets how far it
    // reaches.
    fill.GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    fill.GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, 28.0f});
    Widgets::RoundedImage(fill, Palette::Primary, 14.0f).SetRaycastTarget(false);
    // An empty holder for shadow and knob, so that moving this one rect moves both.
    auto& handle = Widgets::Placed("Handle", &sliderObject, {0.0f, 0.5f}, {0.0f, 0.0f}, {104.0f, 104.0f});
    // Made before the knob, so it lies beneath; being 8 units wider and 6 lower, it shows as a
    // rim.
    auto& handleShadow = Widgets::Placed("Shadow", &handle, kCentre, {0.0f, -6.0f}, {104.0f, 104.0f});
    Widgets::RoundedImage(handleShadow, Palette::Shadow, 52.0f).SetRaycastTarget(false);
    auto& knob = Widgets::Placed("Knob", &handle, kCentre, {0.0f, 0.0f}, {96.0f, 96.0f});
    Widgets::RoundedImage(knob, Palette::White, 48.0f).SetRaycastTarget(false);
    auto& dot = Widgets::Placed("Dot", &knob, kCentre, {0.0f, 0.0f}, {40.0f, 40.0f});
    Widgets::RoundedImage(dot, Palette::Primary, 20.0f).SetRaycastTarget(false);
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    // The knob takes the button colours, not the invisible image on the slider's own object.
    slider.SetTargetGraphic(knob.GetComponent<engine::Image>());
    slider.SetRange(0.0f, static_cast<float>(MaxAge));
    // Ages are whole years, so the slider must not stop between two of them.
    slider.SetWholeNumbers(true);
    slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
    slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
    // The slider is 740 wide, so its ends lie at -370 and 370; both end labels are centred 20
    // units inside.
    TextAt(face, "Min", kTop, {-370.0f + 20.0f, -820.0f}, {80.0f, 50.0f}, "0", 34.0f, false, Palette::SoftInk);
    TextAt(face, "Max", kTop, {370.0f - 20.0f, -820.0f}, {80.0f, 50.0f}, engine::Localization::FormatN0(MaxAge), 34.0f,
           false, Palette::SoftInk);

    auto next = ContinueButton(face);

    auto& gate = shell.root->AddComponent<AgeGatePopup>();
    // Gives the gate the slider it reads, the button it guards and the text it keeps up to date.
    gate.SetParts({&slider, next.button, &ageText});
    // The gate needs the flow, since its continue button ends in PrivacyFlow::AgeSelected.
    gate.SetLoader(&flow);
    return *shell.popup;
}

Popup& PrivacyScreens::BuildConsentPopup(GameObject* canvas, PrivacyFlow& flow) {
    constexpr float simpleHeight = 970.0f;
    constexpr float complexHeight = 1270.0f;
    // Built at the taller of the two heights; both numbers go to ConsentPopup along with the
    // window's rect.
    const auto shell = PopupTemplates::BuildShell("ConsentPopup", canvas, {940.0f, complexHeight});
    GameObject* face = shell.face;
    Title(face, T("privacy.consentTitle"));
    TextAt(face, "Text", kTop, {0.0f, -275.0f}, {820.0f, 160.0f}, T("privacy.consentIntro"), 42.0f, false,
           Palette::SoftInk);

    // The links keep a Ref rather than the reference, because a click can come after the flow was
    // destroyed.
    engine::Ref<PrivacyFlow> ref(&flow);
    // One handler serves the terms link of both blocks, and the next one the privacy links.
    const auto terms = [ref] {
        if (PrivacyFlow* f = ref.Get()) f->NavigateToTerms();
    };
    const auto policy = [ref] {
        if (PrivacyFlow* f = ref.Get()) f->NavigateToPrivacyPolicy();
    };

    // This block and the complex one fill the same face and overlap, so they are meant to be seen
    // one at a time. The simple one has links but no tick boxes.
    auto& simple = Widgets::Stretched("simpleContinueBlock", face);
    TextAt(&simple, "Text", kTop, {0.0f, -475.0f}, {820.0f, 170.0f}, T("privacy.consentSimple"), 44.0f, false,
           Palette::Ink);
    Link(&simple, "termsLink", kTop, {-205.0f, -630.0f}, {380.0f, 90.0f}, T("privacy.terms")).OnClick().Add(terms);
    Link(&simple, "privacyLink", kTop, {205.0f, -630.0f}, {380.0f, 90.0f}, T("privacy.privacyPolicy"))
        .OnClick()
        .Add(policy);

    auto& complex = Widgets::Stretched("complexContinueBlock", face);
    constexpr float firstRow = -450.0f;
    // Rows are 130 high, so a step of 150 leaves 20 units between them.
    constexpr float step = 150.0f;
    // The label ends at 610 and the 170 wide link, centred at 700, begins at 615; a wider label
    // would run under the link.
    constexpr float withLink = 470.0f;
    constexpr float withoutLink = 620.0f;
    auto& termsToggle = CheckRow(&complex, "termsToggle", {0.0f, firstRow}, T("privacy.acceptTerms"), withLink);
    // A child of the row with its own button, so a page can be read without ticking the box.
    Link(&termsToggle.gameObject(), "termsLink", {1.0f, 0.5f}, {-100.0f, 0.0f}, {170.0f, 90.0f}, T("privacy.read"))
        .OnClick()
        .Add(terms);
    auto& privacyToggle =
        CheckRow(&complex, "privacyToggle", {0.0f, firstRow - step}, T("privacy.acceptPrivacy"), withLink);
    Link(&privacyToggle.gameObject(), "privacyLink", {1.0f, 0.5f}, {-100.0f, 0.0f}, {170.0f, 90.0f},
         T("privacy.read"))
        .OnClick()
        .Add(policy);
    // No page belongs to this choice, so the label takes the room a link would need.
    auto& adsToggle =
        CheckRow(&complex, "adsToggle", {0.0f, firstRow - 2.0f * step}, T("privacy.personalisedAds"), withoutLink);
    // The divider sits halfway in the gap: the ads row ends at -750 - 65 = -815, the last row
    // begins at -916 + 65 = -851, and the line lies at -833.
    auto& rule = Widgets::Placed("Divider", &complex, kTop, {0.0f, firstRow - 2.5f * step - 8.0f}, {kRowWidth, 4.0f});
    Widgets::RoundedImage(rule, Palette::Quiet, 2.0f).SetRaycastTarget(false);
    // Bold and set apart by the extra 16 units, as it stands for the rows above and is not one
    // more choice.
    auto& allToggle = CheckRow(&complex, "agreeToAllToggle", {0.0f, firstRow - 3.0f * step - 16.0f},
                               T("privacy.agreeAll"), withoutLink, true);

    auto next = ContinueButton(face);

    auto& consent = shell.root->AddComponent<ConsentPopup>();
    // Filled by name, since four toggles of the same type could be swapped unnoticed in a plain
    // list.
    ConsentPopup::Parts parts;
    parts.simpleContinueBlock = &simple;
    parts.complexContinueBlock = &complex;
    parts.termsToggle = &termsToggle;
    parts.adsToggle = &adsToggle;
    parts.privacyToggle = &privacyToggle;
    parts.agreeToAllToggle = &allToggle;
    parts.continueButton = next.button;
    parts.window = shell.window->GetComponent<engine::RectTransform>();
    parts.simpleHeight = simpleHeight;
    parts.complexHeight = complexHeight;
    consent.SetParts(parts);
    // The flow receives the press of the continue button in TermsAgreed.
    consent.SetLoader(&flow);
    // Consent is shown, and wired to its panel, only from here on.
    shell.root->SetActive(false);
    // Returned switched off: whoever shows it has to activate its object first, as
    // PrivacyFlow::AskPrivacy does.
    return *shell.popup;
}

// Builds the settings window, where the advertising choice has a container of its own so that it
// can be treated as one piece. The buttons below it are handed over separately in `below`.
Popup& PrivacyScreens::BuildSettingsPopup(GameObject* canvas) {
    constexpr float containerHeight = 170.0f;
    const auto shell = PopupTemplates::BuildShell("SettingsPopup", canvas, {900.0f, 1020.0f});
    GameObject* face = shell.face;
    Title(face, T("settings.title"));
    // The two chips stand 205 units either side of the middle, and their switch components are
    // added to the chips themselves.
    Widgets::SwitchChip(*face, "Music", kTop, {-205.0f, -290.0f}, T("settings.music")).AddComponent<MusicSwitch>();
    Widgets::SwitchChip(*face, "Sounds", kTop, {205.0f, -290.0f}, T("settings.sounds")).AddComponent<SoundsSwitch>();

    auto& container = Widgets::Placed("personalisedAdsContainer", face, kTop, {0.0f, -470.0f}, {kRowWidth, kRowHeight});
    container.GetComponent<engine::RectTransform>()->SetAnchor({0.5f, 1.0f});
    // The row hangs from the container's top edge, so half its height down makes it fill the
    // container exactly.
    auto& checkbox = CheckRow(&container, "personalisedAdsCheckbox", {0.0f, -kRowHeight * 0.5f},
                              T("settings.personalisedAds"), 620.0f);

    auto clear = Widgets::RoundButton("clearDataButton", face, kTop, {0.0f, -660.0f}, {720.0f, 130.0f},
                                      T("settings.clearData"), Palette::Quiet, Palette::QuietDark, Palette::Ink);
    clear.uiButton->SetDisableTempOnClick(true);
    auto close = Widgets::RoundButton("closeButton", face, kTop, {0.0f, -850.0f}, {580.0f, 150.0f},
                                      T("common.close"), Palette::Primary, Palette::PrimaryDark);
    PopupTemplates::CloseWith(shell, *close.button);

    auto& settings = shell.root->AddComponent<SettingsPopup>();
    SettingsPopup::Parts parts;
    parts.personalisedAdsContainer = &container;
    parts.personalisedAdsCheckbox = &checkbox;
    parts.clearDataButton = clear.button;
    parts.analyticsClearedMessage = Message("settings.dataCleared");
    parts.window = shell.window->GetComponent<engine::RectTransform>();
    // These two lie under the advertising row and would have to move if its space were closed.
    parts.below = {clear.object->GetComponent<engine::RectTransform>(),
                   close.object->GetComponent<engine::RectTransform>()};
    // 170 + 20 = 190 is the distance between neighbours here: the container is at -470, the clear
    // button at -660 and the close button at -850. Moving a row means changing this sum as well.
    parts.containerHeight = containerHeight + 20.0f;
    // `parts` is given away here and must not be read afterwards.
    settings.SetParts(std::move(parts));
    return *shell.popup;
}

}  // namespace game
