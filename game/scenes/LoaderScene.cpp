/*
 * Builds the loading screen and wires the loader that runs behind it. The loader gets the game
 * manager, a popup for unreadable game data and a function that starts the privacy questions. The
 * privacy component sits on the loader's own object, while its popups hang on the canvas.
 * Callbacks hold references that are checked at each call, so a press or a step that comes after
 * the scene has gone does nothing.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Translate.h"
#include "game/privacy/PrivacyFlow.h"
#include "game/privacy/PrivacyScreens.h"
#include "game/scenes/Managers.h"
#include "game/scenes/ShellScenes.h"
#include "game/shell/Loader.h"
#include "game/ui/ActivityIndicator.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/MenuWidgets.h"

namespace game {
namespace {

// The game data could not be read: the player learns why and where to get help. No way out.
Popup& BuildDataErrorPopup(engine::GameObject& canvas, Loader& loader) {
    // The popup hangs on the canvas but is returned to the caller, which hands it to the loader;
    // nothing here shows it.
    const auto shell = PopupTemplates::BuildShell("DataErrorPopup", &canvas, {880.0f, 760.0f});
    // The title and the text are anchored to the top edge of the face, so their negative offsets
    // count downwards. The button is anchored to the bottom edge and counts upwards.
    const engine::Vec2 top{0.5f, 1.0f};
    auto& title = Widgets::Placed("Title", shell.face, top, {0.0f, -110.0f}, {780.0f, 100.0f});
    Widgets::Label(title, T("loader.dataErrorTitle"), 64.0f, true, Palette::Ink).SetShrinkToFit(true);
    auto& body = Widgets::Placed("Text", shell.face, top, {0.0f, -330.0f}, {760.0f, 300.0f});
    Widgets::Label(body, T("loader.dataErrorText"), 44.0f, false, Palette::SoftInk).SetWrap(true);
    auto help = Widgets::RoundButton("helpButton", shell.face, {0.5f, 0.0f}, {0.0f, 120.0f}, {480.0f, 140.0f},
                                     T("loader.dataErrorHelp"), Palette::Secondary, Palette::SecondaryDark);
    // The handler keeps a checked reference instead of the plain one, because the button could
    // outlive the loader.
    engine::Ref<Loader> ref(&loader);
    help.button->OnClick().Add([ref] {
        if (Loader* l = ref.Get()) l->NavigateToGameDataHelp();
    });
    return *shell.popup;
}

}  // namespace

void LoaderScene::Build() {
    const ManagerSet managers = Managers::Ensure();
    auto& canvas = MenuWidgets::ShellCanvas("Backdrop");
    const engine::Vec2 centre{0.5f, 0.5f};
    // The splash's mark stays where it was, so the change of scene does not show.
    MenuWidgets::MarkImage(&canvas, centre, {0.0f, 200.0f}, 460.0f);
    auto& spinner = Widgets::Placed("Spinner", &canvas, centre, {0.0f, -300.0f}, {110.0f, 110.0f});
    spinner.AddComponent<ActivityIndicator>().SetColor(Palette::White);
    auto& label = Widgets::Placed("Loading", &canvas, centre, {0.0f, -420.0f}, {700.0f, 70.0f});
    Widgets::Label(label, T("loader.loading"), 44.0f, false, engine::Color::Hex(0xB8C7EA));

    auto& loaderObject = engine::GameObject::Create("Loader");
    auto& loader = loaderObject.AddComponent<Loader>();
    // This is null when the managers were made elsewhere, since Ensure then returns a set without
    // a game manager.
    loader.SetGameManager(managers.game.Get());
    loader.SetDataErrorPopup(&BuildDataErrorPopup(canvas, loader));
    // Steps 5-8: country rules, age gate and consent.
    auto& privacy = loaderObject.AddComponent<PrivacyFlow>();
    // The flow component must exist first, as the popups are built around it.
    PrivacyScreens::BuildLoaderPopups(&canvas, privacy);
    engine::Ref<PrivacyFlow> privacyRef(&privacy);
    // The loader expects a routine in every case, so an empty one is returned when the flow has
    // gone.
    loader.SetFirstRunFlow([privacyRef] {
        if (PrivacyFlow* flow = privacyRef.Get()) return flow->AskPrivacy();
        return engine::Routine();
    });
}

}  // namespace game
