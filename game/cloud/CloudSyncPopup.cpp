/*
 * Shows whether cloud save is on and lets the player switch it. OnShow fills the platform texts,
 * subscribes to status changes and calls Refresh, which picks the switched-on or switched-off
 * group from the manager's state. EnableSync and DisableSync start an operation whose callback
 * goes through OnAnswer, where a failure is told to the player and the refresh is handed over with
 * the message. Between those events Update watches the sync time, and shownSync keeps it from
 * refreshing on every frame.
 */
#include "game/cloud/CloudSyncPopup.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/cloud/CloudFailureMessage.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/core/App.h"
#include "game/core/Tools.h"
#include "game/ui/MessagesManager.h"

namespace game {
namespace {

std::chrono::system_clock::time_point ToSystem(const DateTime& t) {
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(t.Instant);
}

// "WebDAV" is a name in every language; the folder service is described, so it is translated.
std::string ShownPlatform(const std::string& name) {
    // Compared by the exact name: any other platform is shown as the manager gives it.
    return name == "Cloud folder" ? engine::Localization::Text("cloudSync.platformFolder") : name;
}

}  // namespace

// The English form ignores the culture. Otherwise the choice goes by local calendar day, not by
// hours passed: a sync at 23:50 looked at from 00:10 already gets the date form, though it is only
// 20 minutes old.
std::string CloudSyncPopup::LastSyncedText(const DateTime& lastSync, const DateTime& now, bool english,
                                           const engine::Culture& culture) {
    std::string text;
    if (english) {
        text = Tools::TimeAgo(ToSystem(lastSync), ToSystem(now));
    } else {
        const bool today = DateTime::FromSystem(ToSystem(lastSync)).LocalDate() == DateTime::FromSystem(ToSystem(now)).LocalDate();
        text = culture.FormatDate(ToSystem(lastSync), today ? "HH:mm" : "dd MMM HH:mm");
    }
    return engine::Culture::ToUpper(text);
}

void CloudSyncPopup::OnShow() {
    const CloudSaveManager* cloud = managers.cloud.Get();
    const std::string platform = engine::Culture::ToUpper(cloud != nullptr ? ShownPlatform(cloud->PlatformName()) : "");
    if (parts.introText != nullptr) {
        std::string intro = parts.introTemplate;
        // Only the first placeholder is replaced, and 10 is the length of "{platform}", braces
        // included; a template without it is shown unchanged.
        if (const auto at = intro.find("{platform}"); at != std::string::npos) intro.replace(at, 10, platform);
        parts.introText->SetText(intro);
    }
    if (parts.platformText != nullptr) parts.platformText->SetText(platform);
    // The sign-in's own sync ends later: the popup follows it while open.
    statusChanged = CloudSaveManager::OnStatusChanged().Subscribe([this] { Refresh(); });
    shown = true;
    Refresh();
}

void CloudSyncPopup::OnHide() {
    shown = false;
    statusChanged.Reset();
}

void CloudSyncPopup::Update() {
    if (!shown) return;
    const CloudSaveManager* cloud = managers.cloud.Get();
    if (cloud != nullptr && cloud->IsActive() && cloud->LastDataSync() != shownSync) Refresh();
}

void CloudSyncPopup::OnDestroy() { statusChanged.Reset(); }

void CloudSyncPopup::Refresh() {
    const CloudSaveManager* cloud = managers.cloud.Get();
    const bool active = cloud != nullptr && cloud->IsActive();
    if (parts.disabledGroup != nullptr) parts.disabledGroup->SetActive(!active);
    if (parts.enabledGroup != nullptr) parts.enabledGroup->SetActive(active);
    if (!active) return;
    if (parts.usernameText != nullptr) parts.usernameText->SetText(engine::Culture::ToUpper(cloud->PlayerName().value_or("")));
    const std::optional<DateTime> last = cloud->LastDataSync();
    // Stored before the early return, so that "no sync yet" counts as shown too; otherwise Update
    // would find a difference on every frame once a shown sync time had gone.
    shownSync = last;
    if (!last) {
        if (parts.lastSyncedGroup != nullptr) parts.lastSyncedGroup->SetActive(false);
        return;
    }
    // The game's language, which --lang may set apart from the system's: one language on the screen.
    const bool english = engine::Localization::Language().starts_with("en");
    if (parts.lastSyncedText != nullptr) {
        parts.lastSyncedText->SetText(LastSyncedText(*last, DateTime::Now(), english, App::GetLanguageCulture()));
    }
    if (parts.lastSyncedGroup != nullptr) parts.lastSyncedGroup->SetActive(true);
}

void CloudSyncPopup::OnAnswer(bool failed, const Message& failure) {
    if (!failed) {
        Refresh();
        return;
    }
    // The message may outlast the popup, so the callback holds a Ref and does nothing once the
    // popup is gone. With no messages manager the refresh runs at once.
    engine::Ref<CloudSyncPopup> self(this);
    const auto refresh = [self] {
        if (CloudSyncPopup* p = self.Get()) p->Refresh();
    };
    if (MessagesManager* messages = managers.messages.Get()) {
        messages->ShowMessage(failure, refresh);
    } else {
        refresh();
    }
}

void CloudSyncPopup::EnableSync() {
    CloudSaveManager* cloud = managers.cloud.Get();
    if (cloud == nullptr) return;
    engine::Ref<CloudSyncPopup> self(this);
    cloud->SignIn(false, [self](CloudSaveManager::OperationResult result) {
        CloudSyncPopup* p = self.Get();
        if (p == nullptr) return;
        // Say why: a refused password and an unreachable server want different things of the player.
        const CloudSaveManager* manager = CloudSaveManager::Instance();
        const CloudFailure cause = manager != nullptr ? manager->LastFailure() : CloudFailure::None;
        // Signed in to a read-only share: on, but nothing will be saved there.
        const bool readOnly = cause == CloudFailure::ReadOnly;
        p->OnAnswer(result == CloudSaveManager::OperationResult::Error || readOnly,
                    CloudFailureMessage(cause, p->parts.signInFailedMessage));
    });
}

void CloudSyncPopup::DisableSync() {
    CloudSaveManager* cloud = managers.cloud.Get();
    if (cloud == nullptr) return;
    engine::Ref<CloudSyncPopup> self(this);
    cloud->SignOut([self](CloudSaveManager::OperationResult result) {
        if (CloudSyncPopup* p = self.Get()) p->OnAnswer(result == CloudSaveManager::OperationResult::Error, p->parts.signOutFailedMessage);
    });
}

}  // namespace game
