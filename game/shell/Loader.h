#pragma once
// The loader scene's component: checks that the game data could be read
// (otherwise the data-error popup, and no further), gives a new installation
// its id, runs the first-run questions, then preloads the main menu while the
// services start, and activates it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class GameManager;
class Popup;

class Loader : public engine::Component {
public:
    static constexpr const char* NextScene = "MainMenu";
    static constexpr int InstallationIdLength = 10;

    // The first-run questions between the installation id and the main menu:
    // country rules, age gate, consent. The routine ends when they are answered;
    // the loader scene's builder sets it (the privacy floor cannot see the loader).
    // None: no questions.
    using FirstRunFlow = std::function<engine::Routine()>;
    void SetFirstRunFlow(FirstRunFlow flow) { firstRunFlow = std::move(flow); }
    // The game manager whose services start while the menu loads (the scene's builder sets it).
    void SetGameManager(GameManager* manager);

    void SetDataErrorPopup(Popup* popup);
    [[nodiscard]] Popup* DataErrorPopup() const { return dataErrorPopup.Get(); }
    [[nodiscard]] bool SceneReady() const { return sceneReady; }
    // The routine stopped at the data check.
    [[nodiscard]] bool StoppedOnDataError() const { return stoppedOnDataError; }

    void Start() override;

    // Links of the loader's screens.
    void NavigateToPrivacyPolicy();
    void NavigateToTerms();
    void NavigateToGameDataHelp();

private:
    engine::Routine Run();

    engine::Ref<Popup> dataErrorPopup;
    FirstRunFlow firstRunFlow;
    engine::Ref<GameManager> gameManager;
    bool sceneReady = false;
    bool stoppedOnDataError = false;
};

}  // namespace game
