#pragma once
// A long page inside a popup (the terms, the privacy policy): a title and
// the page's blocks in a scroll view that drags, takes the mouse wheel and,
// while the popup is shown, the arrow, page and Home/End keys. Each show
// starts at the top of the page, in the game's language.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/privacy/LegalPage.h"
#include "game/ui/IDisplayable.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollView;
class Text;
}  // namespace engine

namespace game {

class Popup;

class PagePopup : public engine::Component, public IDisplayable {
public:
    struct Parts {
        engine::Text* title = nullptr;
        engine::ScrollView* scroll = nullptr;
        engine::RectTransform* content = nullptr;
        float width = 0.0f;  // of the content, in units
        Popup* popup = nullptr;
    };
    void SetParts(const Parts& p) { parts = p; }

    // Fills the page and shows the popup (on top of `from`, when given).
    void ShowPage(LegalPage::Kind kind, Popup* from = nullptr);
    [[nodiscard]] engine::ScrollView* Scroll() const { return parts.scroll; }

    void OnShow() override;
    void OnHide() override;
    // Blocks drawn at another size than measured are laid out again.
    void LateUpdate() override;

private:
    void Fill(const LegalPage::Page& page);
    void Layout();

    Parts parts;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<float> heights;
    std::vector<LegalPage::Block::Style> styles;
};

}  // namespace game
