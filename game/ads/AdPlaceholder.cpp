/*
 * Builds a panel with buttons that stands in for an ad and reports how it ended. A press removes
 * the panel and runs that button's action; if the panel is destroyed any other way, onRemoved runs
 * instead. PlaceholderPanel holds onRemoved and a press clears it, so one ending is reported, not
 * both.
 */
#include "game/ads/AdPlaceholder.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Dev.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

// Tells the unit its panel went away without a press, so its caller is released.
class PlaceholderPanel : public engine::Component {
public:
    explicit PlaceholderPanel(std::function<void()> onRemoved) : onRemoved_(std::move(onRemoved)) {}
    void Pressed() { onRemoved_ = nullptr; }
    void OnDestroy() override {
        // Emptied before the call, so it cannot run a second time if the callback leads back here.
        if (auto f = std::exchange(onRemoved_, nullptr)) f();
    }

private:
    std::function<void()> onRemoved_;
};

}  // namespace

engine::GameObject* AdPlaceholder::Build(std::vector<ButtonSpec> buttons, std::function<void()> onRemoved) {
    engine::GameObject* canvas = MessagesManager::FirstCanvas();
    if (canvas == nullptr) {
        // An ad nobody could close would hold the caller forever: give it a canvas of its own.
        Dev::LogWarning("Ads: no canvas in the scene, making one");
        auto& go = engine::GameObject::Create("Ads canvas");
        go.AddComponent<engine::Canvas>();
        canvas = &go;
    }
    const engine::Vec2 centre{0.5f, 0.5f};
    auto& panel = Widgets::Placed(Name, canvas, centre, {0.0f, 0.0f}, {900.0f, 1800.0f});
    Widgets::RoundedImage(panel, engine::Color{192, 213, 226, 255}, 40.0f);
    // The click handlers hold references and check them, since the panel may be gone by the time
    // one runs.
    engine::Ref<PlaceholderPanel> watch(&panel.AddComponent<PlaceholderPanel>(std::move(onRemoved)));
    engine::Ref<engine::GameObject> panelRef(&panel);
    for (auto& spec : buttons) {
        auto& button = Widgets::Placed("Button", &panel, centre, spec.position, {300.0f, 100.0f});
        auto& face = Widgets::RoundedImage(button, Palette::QuietDark, 50.0f);
        auto& text = Widgets::Stretched("ButtonText", &button);
        Widgets::Label(text, spec.text, 50.0f, false, Palette::Ink).SetRaycastTarget(false);
        auto& click = button.AddComponent<engine::Button>();
        click.SetTargetGraphic(&face);
        button.AddComponent<UIButton>().SetDisableOnClick(true);
        // buttons was taken by value, so each action can be moved into its handler.
        click.OnClick().Add([panelRef, watch, action = std::move(spec.action)] {
            engine::GameObject* p = panelRef.Get();
            // One press per panel: the first one removes it.
            if (p == nullptr || p->IsDestroyed()) return;
            // Has to come before Destroy, or OnDestroy would find onRemoved still set and report a
            // removal as well as the press.
            if (PlaceholderPanel* w = watch.Get()) w->Pressed();
            engine::GameObject::Destroy(*p);
            if (action) action();
        });
    }
    return &panel;
}

}  // namespace game
