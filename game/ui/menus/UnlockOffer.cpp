/*
 * Fills an unlock popup's widgets for one item and one balance, passing over widgets that are
 * null. StoreTemplates has to run before the first Update, because Update builds its texts from
 * the stored templates and would otherwise write empty ones.
 */
#include "game/ui/menus/UnlockOffer.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"

namespace game {
std::string UnlockOffer::Fill(const std::string& text, std::int32_t coins, std::int32_t need) {
    using engine::Localization;
    return Localization::Fill(Localization::Fill(text, "{coins}", Localization::FormatN0(coins)), "{need}",
                              Localization::FormatN0(need));
}

void UnlockOffer::StoreTemplates() {
    // Runs once: after an Update the texts hold filled-in numbers, no longer the placeholders.
    if (templatesStored) return;
    templatesStored = true;
    if (enoughGroup != nullptr) enoughGroup->SetActive(true);
    if (notEnoughGroup != nullptr) notEnoughGroup->SetActive(true);
    if (enoughText != nullptr) enoughTemplate = enoughText->GetText();
    if (notEnoughText != nullptr) notEnoughTemplate = notEnoughText->GetText();
}

void UnlockOffer::Update(std::int32_t coins, std::int32_t itemPrice, const std::string& itemName) {
    if (name != nullptr) name->SetText(itemName);
    if (price != nullptr) price->SetText(engine::Localization::FormatN0(itemPrice));
    // A balance equal to the price is enough. With 120 coins and a price of 500 the other group
    // shows, with 380 in place of "{need}".
    const bool enough = coins >= itemPrice;
    if (enoughGroup != nullptr) enoughGroup->SetActive(enough);
    if (notEnoughGroup != nullptr) notEnoughGroup->SetActive(!enough);
    if (enough) {
        if (enoughText != nullptr) enoughText->SetText(Fill(enoughTemplate, coins, 0));
    } else if (notEnoughText != nullptr) {
        notEnoughText->SetText(Fill(notEnoughTemplate, coins, itemPrice - coins));
    }
}

bool UnlockOffer::Enough() const { return enoughGroup != nullptr && enoughGroup->ActiveSelf(); }

}  // namespace game
