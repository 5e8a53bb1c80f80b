#pragma once
// What both unlock popups show: the price, and either the "enough" group
// (with the pay button) or the "not enough" group, whose texts are filled
// from templates with "{coins}" and "{need}".
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct UnlockOffer {
    engine::Text* name = nullptr;  // what is on offer
    engine::Text* price = nullptr;
    engine::Text* enoughText = nullptr;
    engine::Text* notEnoughText = nullptr;
    engine::GameObject* enoughGroup = nullptr;
    engine::GameObject* notEnoughGroup = nullptr;
    std::string enoughTemplate;
    std::string notEnoughTemplate;
    bool templatesStored = false;

    // Once: both groups on, and their texts kept as the templates.
    void StoreTemplates();
    // Shows the offer of this item for this balance.
    void Update(std::int32_t coins, std::int32_t itemPrice, const std::string& itemName);
    [[nodiscard]] bool Enough() const;

    [[nodiscard]] static std::string Fill(const std::string& text, std::int32_t coins, std::int32_t need);
};

}  // namespace game
