/*
 * Fills the conflicts popup with a row for each version that CloudSaveManager::GetConflicts
 * returns, and carries the player's choice back to that manager. OnShow turns sync on resume off
 * and calls Refresh; OnHide turns it on again. Select passes the row's index to Resolve, whose
 * answer reaches OnResolved: this takes down the waiting message, then closes the popup or, on an
 * error, leaves it open. choicePending is true between those two calls and makes Select ignore
 * further taps.
 */
#include "game/cloud/ConflictsPopup.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Culture.h"
#include "engine/ui/RectTransform.h"
#include "game/cloud/CloudFailureMessage.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/cloud/ConflictItem.h"
#include "game/core/App.h"
#include "game/progress/Catalogue.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/Popup.h"

namespace game {

std::string ConflictsPopup::VersionDate(const DateTime& savedAt, const engine::Culture& culture) {
    const auto moment = std::chrono::time_point_cast<std::chrono::system_clock::duration>(savedAt.Instant);
    // Upper-casing comes after formatting, because case has meaning inside the pattern: MMM is the
    // month, mm the minutes.
    return engine::Culture::ToUpper(culture.FormatDate(moment, "dd MMM yyyy H:mm"));
}

std::string ConflictsPopup::FavouriteNames(const CloudSaveData& data, const Catalogue& catalogue) {
    std::string names;
    if (!data.Cars) return names;
    for (const CloudSaveData::Car& car : *data.Cars) {
        // A car without an id is passed over, as there is nothing to look up or to show in its
        // place.
        if (!car.Favourite || !car.Id) continue;
        std::string name = *car.Id;
        for (const Car& known : catalogue.cars) {
            // The id stays as the name unless a catalogue entry has a name for it: favourites a
            // (named Comet) and b (not in the catalogue) give "Comet, b".
            if (known.id == *car.Id && !known.name.empty()) name = known.name;
        }
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

void ConflictsPopup::SetParts(Parts p) {
    parts = std::move(p);
    // Must run while the box still has its laid-out height, since Refresh returns to this value
    // for short lists.
    if (parts.conflictsBox != nullptr) boxOriginalHeight = parts.conflictsBox->SizeDelta().y;
}

void ConflictsPopup::Awake() { popup = gameObject().GetComponent<Popup>(); }

void ConflictsPopup::OnShow() {
    if (CloudSaveManager* cloud = managers.cloud.Get()) cloud->SetSyncOnResume(false);
    Refresh();
}

void ConflictsPopup::OnHide() {
    if (CloudSaveManager* cloud = managers.cloud.Get()) cloud->SetSyncOnResume(true);
}

void ConflictsPopup::Refresh() {
    if (parts.conflictsGroup != nullptr) {
        // Rows of an earlier Refresh go first, or each showing would add another set below them.
        for (engine::Transform* child : parts.conflictsGroup->transform().Children()) {
            engine::GameObject::Destroy(child->gameObject());
        }
    }
    const CloudSaveManager* cloud = managers.cloud.Get();
    const auto versions = cloud != nullptr ? cloud->GetConflicts() : std::nullopt;
    if (versions && parts.conflictsGroup != nullptr && parts.conflictItemPrefab) {
        for (std::size_t i = 0; i < versions->size(); ++i) {
            const CloudSaveManager::Version& version = (*versions)[i];
            ConflictItem& item = parts.conflictItemPrefab(*parts.conflictsGroup);
            // Row 0, this device's version, gets no SetInfo: it has no cloud date to show, and a
            // ConflictItem's index starts at 0, which is already its position.
            if (i >= 1) {
                std::optional<std::string> date;
                if (version.SavedLocallyAt) date = VersionDate(*version.SavedLocallyAt, App::GetLanguageCulture());
                item.SetInfo(static_cast<std::int32_t>(i), date);
            }
            if (version.Data) {
                const auto count = [](const auto& list) { return static_cast<std::int32_t>(list ? list->size() : 0); };
                item.SetData(version.Data->Coins, count(version.Data->Tracks), count(version.Data->Cars));
                item.SetFavourites(FavouriteNames(*version.Data, Catalogue::Current()));
            }
        }
    }
    if (parts.conflictsBox != nullptr) {
        // Two versions keep the original height and three or more take the longer one. The height
        // is set on both paths, so the box also shrinks back when a later list is shorter.
        const bool longer = versions && versions->size() >= 3;
        const engine::Vec2 size = parts.conflictsBox->SizeDelta();
        parts.conflictsBox->SetSizeDelta({size.x, longer ? parts.boxLongerHeight : boxOriginalHeight});
    }
}

void ConflictsPopup::Select(std::int32_t index) {
    if (choicePending) return;  // one choice at a time
    CloudSaveManager* cloud = managers.cloud.Get();
    if (cloud == nullptr) return;
    // Set before Resolve: if the answer came inside that call, setting it afterwards would undo
    // the reset in OnResolved and block every later tap.
    choicePending = true;
    if (MessagesManager* messages = managers.messages.Get()) messages->ShowWaiting(parts.workingMessage);
    // The callback holds a Ref, not this, so an answer that arrives after the popup is destroyed
    // is dropped.
    engine::Ref<ConflictsPopup> self(this);
    cloud->Resolve(index, [self](CloudSaveManager::OperationResult result) {
        if (ConflictsPopup* p = self.Get()) p->OnResolved(static_cast<int>(result));
    });
}

void ConflictsPopup::OnResolved(int code) {
    // Reset whatever the result, so that after an error the player can tap a row again.
    choicePending = false;
    const auto result = static_cast<CloudSaveManager::OperationResult>(code);
    MessagesManager* messages = managers.messages.Get();
    if (messages != nullptr) messages->StopWaiting();
    engine::Ref<Popup> shell = popup;
    const auto close = [shell] {
        if (Popup* p = shell.Get()) p->Hide();
    };
    switch (result) {
        case CloudSaveManager::OperationResult::Success:
            if (CloudSaveManager* cloud = managers.cloud.Get()) cloud->Sync(nullptr);
            close();
            break;
        case CloudSaveManager::OperationResult::Nothing:
        case CloudSaveManager::OperationResult::Warning:
            if (messages != nullptr) {
                messages->ShowMessage(parts.resolvingWarningMessage, close);
            } else {
                // With no messages manager nothing would run close later, so it runs here.
                close();
            }
            break;
        case CloudSaveManager::OperationResult::Error: {
            const CloudSaveManager* cloud = CloudSaveManager::Instance();
            const CloudFailure cause = cloud != nullptr ? cloud->LastFailure() : CloudFailure::None;
            // No close is passed on, so the popup stays open behind the error with its rows still
            // there to choose from.
            if (messages != nullptr) messages->ShowMessage(CloudFailureMessage(cause, parts.resolvingErrorMessage));
            break;
        }
    }
}

}  // namespace game
