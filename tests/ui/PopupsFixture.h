#pragma once
// A 1080 x 1920 canvas world with the game's popup templates and a
// messages manager, and helpers to run animations to their end.
#include <functional>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupAnimation.h"
#include "game/ui/PopupTemplates.h"
#include "tests/engine_ui/UiFixture.h"

namespace popuptest {

// Runs a function from inside a frame, as game code runs.
class FrameCall : public engine::Component {
public:
    explicit FrameCall(std::function<void()> f) : call(std::move(f)) {}
    void Update() override {
        if (auto f = std::exchange(call, nullptr)) f();
    }

private:
    std::function<void()> call;
};

class PopupsTest : public uitest::UiTest {
protected:
    ~PopupsTest() override { engine::Templates::Clear(); }

    game::Popup& MakePopup(const char* name) {
        engine::World::ConstructionScope scope(world);
        return *game::PopupTemplates::BuildShell(name, canvasObject, {800.0f, 600.0f}).popup;
    }
    game::MessagesManager& MakeManager() {
        engine::World::ConstructionScope scope(world);
        return engine::GameObject::Create("Messages").AddComponent<game::MessagesManager>();
    }
    // Destroying an object with children outside a frame is not safe in the
    // engine yet (reported), so calls that destroy at once go through a frame.
    void InFrame(std::function<void()> f) {
        engine::GameObject::Create("FrameCall").AddComponent<FrameCall>(std::move(f));
        Step();
    }
    // Long enough for any popup animation to end.
    void Settle() { Step(30); }
    static std::string State(const game::Popup& p) { return p.GetAnimator()->CurrentStateName(); }
    static bool Minimised(const game::Popup& p) { return p.GetAnimator()->GetBool(std::string(game::PopupAnimation::Minimised)); }
    static bool PanelVisible(const game::Popup& p) { return p.GetPanel()->IsVisible(); }
    void Tap(engine::GameObject& target) {
        Step();  // laid out
        Click(target.GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }
};

}  // namespace popuptest
