#pragma once
// The gallery's popup: a dimmed backdrop and a window that pops open and
// fades away under an animator with the boolean "Visible". Leaving the
// opening state reports it open; leaving the closing state hides it for
// good (transparent and inert), as the game's popups will do.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
}

namespace app::gallery {

class GalleryPopup : public engine::Component {
public:
    void Show();
    void Hide();
    [[nodiscard]] bool IsOpen() const { return open_; }

    // Called by the state behaviours.
    void Opened() { open_ = true; }
    void Closed();

    void Awake() override;

    static std::shared_ptr<const engine::AnimatorController> Controller();

private:
    void SetInput(bool on);
    bool open_ = false;
};

}  // namespace app::gallery
