#pragma once
// The one quiet word to the player while their progress is not on disk: a
// strip at the bottom of every screen that takes no touches and blocks
// nothing, shown while saves fail and gone once one succeeds.
#include "engine/core/Component.h"
#include "game/ui/Message.h"

namespace game {

class SaveProblemNotice : public engine::Component {
public:
    static constexpr const char* ObjectName = "SaveProblemNotice";
    static constexpr const char* TextKey = "save.failed";

    // Shows or hides the notice of the running world, making it on first show.
    static void SetShown(bool shown);
    [[nodiscard]] static bool Shown();

    void OnDestroy() override;

private:
    static SaveProblemNotice* Make();
};

}  // namespace game
