/*
 * Assembles the splash scene in code: a backdrop canvas that carries the splash logic, and under
 * it a logo object holding the mark, title and tagline. The logo's animation ends by handing over
 * to the splash, so the builder links the two.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/locale/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/progress/PictureImage.h"
#include "game/scenes/ContentAhead.h"
#include "game/scenes/Managers.h"
#include "game/scenes/ShellScenes.h"
#include "game/shell/CompanyLogo.h"
#include "game/shell/Splash.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/MenuWidgets.h"

namespace game {

void SplashScene::Build() {
    Managers::Ensure();
    ContentAhead::Start();
    auto& canvas = MenuWidgets::ShellCanvas("Backdrop");
    auto& splash = canvas.AddComponent<Splash>();
    canvas.AddComponent<ContentAheadReader>();

    const engine::Vec2 centre{0.5f, 0.5f};
    auto& logo = Widgets::Placed("CompanyLogo", &canvas, centre, {0.0f, 80.0f}, {900.0f, 900.0f});
    // CompanyLogo::Awake looks this group up on the same object and keeps the pointer, so it has
    // to be there before that component is. Without it the logo would still grow, but not fade.
    logo.AddComponent<engine::CanvasGroup>();
    const auto& mark = MenuWidgets::MarkImage(&logo, centre, {0.0f, 120.0f}, 460.0f);
    auto& title = Widgets::Placed("Title", &logo, centre, {0.0f, -220.0f}, {860.0f, 150.0f});
    const auto& titleText = Widgets::Label(title, "Laneloop", 130.0f, true, Palette::White);
    auto& tagline = Widgets::Placed("Tagline", &logo, centre, {0.0f, -330.0f}, {860.0f, 70.0f});
    const auto& taglineText = Widgets::Label(tagline, engine::Localization::Text("splash.tagline"), 46.0f, false, engine::Color::Hex(0xB8C7EA));
    logo.AddComponent<CompanyLogo>().SetSplash(&splash);

    // The program's first frame would open the fonts, rasterize these glyphs
    // and read the mark's kept pixels: done here, before the window shows, so
    // that frame only draws them.
    const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    // The scale follows from the current screen size, so the glyphs are warmed at the size they
    // will be drawn.
    const float scale = canvas.GetComponent<engine::Canvas>()->ScaleFor(screen);
    titleText.WarmGlyphs(scale);
    taglineText.WarmGlyphs(scale);
    // Called for its effect alone; the result is not used.
    mark.GetComponent<PictureImage>()->GetPicture()->Surface();
}

}  // namespace game
