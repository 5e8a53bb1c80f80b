/*
 * Drives one version's row in the conflicts popup. A row starts on its corrupt group, and only
 * SetData turns it to the good one, so a version without readable data needs no call of its own.
 * SetInfo stores the index that Select later hands to the popup.
 */
#include "game/cloud/ConflictItem.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/cloud/ConflictsPopup.h"
#include "game/core/App.h"

namespace game {

void ConflictItem::SetParts(Parts p) {
    parts = p;
    if (parts.goodGroup != nullptr) parts.goodGroup->SetActive(false);
    if (parts.corruptGroup != nullptr) parts.corruptGroup->SetActive(true);
}

void ConflictItem::Awake() {
    // The same reset as in SetParts; SetData has to come after both, or the row falls back to the
    // corrupt group.
    if (parts.goodGroup != nullptr) parts.goodGroup->SetActive(false);
    if (parts.corruptGroup != nullptr) parts.corruptGroup->SetActive(true);
    conflictsPopup = gameObject().GetComponentInParent<ConflictsPopup>();
}

void ConflictItem::SetInfo(std::int32_t i, const std::optional<std::string>& info) {
    index = i;
    if (parts.dateText != nullptr) parts.dateText->SetText(info.value_or("N/A"));
}

void ConflictItem::SetData(std::int32_t coins, std::int32_t tracks, std::int32_t cars) {
    if (parts.coinsText != nullptr) parts.coinsText->SetText(App::GetLanguageCulture().FormatN0(coins));
    if (parts.tracksText != nullptr) parts.tracksText->SetText(std::to_string(tracks));
    if (parts.carsText != nullptr) parts.carsText->SetText(std::to_string(cars));
    if (parts.goodGroup != nullptr) parts.goodGroup->SetActive(true);
    if (parts.corruptGroup != nullptr) parts.corruptGroup->SetActive(false);
}

void ConflictItem::SetFavourites(const std::string& names) {
    if (parts.favouritesText == nullptr) return;
    const std::string none = engine::Localization::Text("conflicts.noFavourites");
    // An empty string means no favourites and gets its own text after the label.
    parts.favouritesText->SetText(engine::Localization::Text("conflicts.favourites") + " " + (names.empty() ? none : names));
}

void ConflictItem::Select() {
    // Looked up again in case Awake found no popup above the row.
    if (conflictsPopup.Get() == nullptr) conflictsPopup = gameObject().GetComponentInParent<ConflictsPopup>();
    if (ConflictsPopup* popup = conflictsPopup.Get()) popup->Select(index);
}

}  // namespace game
