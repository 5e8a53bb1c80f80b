/*
 * Passes a race's save request on and turns its result into a prompt, asking the test access, if
 * set, before the cloud manager.
 */
#include "game/race/scene/RaceCloudSave.h"

#include <utility>

namespace game {
namespace {

std::optional<RaceCloudSave::Access>& TestAccess() {
    static std::optional<RaceCloudSave::Access> access;
    return access;
}

}  // namespace

void RaceCloudSave::SetForTests(std::optional<Access> access) { TestAccess() = std::move(access); }

void RaceCloudSave::Save(CloudSaveManager::Callback callback) {
    // An access without a save function falls through to the manager; with no manager either, the
    // callback is not called.
    if (const auto& access = TestAccess(); access && access->save) {
        access->save(std::move(callback));
        return;
    }
    if (CloudSaveManager* cloud = CloudSaveManager::Instance()) cloud->Save(std::move(callback));
}

RaceCloudSave::Prompt RaceCloudSave::PromptFor(Result result) {
    if (result != Result::Error) return Prompt::None;
    // Once an access is set the manager is not asked: absent functions mean no conflicts and no
    // errors.
    if (const auto& access = TestAccess(); access) {
        return PromptFor(result, access->hasConflicts && access->hasConflicts(),
                         access->unexpectedSavingErrors ? access->unexpectedSavingErrors() : 0);
    }
    const CloudSaveManager* cloud = CloudSaveManager::Instance();
    if (cloud == nullptr) return Prompt::None;
    return PromptFor(result, cloud->HasConflicts(), cloud->UnexpectedSavingErrors());
}

// Conflicts win over failed saves, and failures prompt only from the threshold on.
RaceCloudSave::Prompt RaceCloudSave::PromptFor(Result result, bool hasConflicts, std::int32_t unexpectedSavingErrors) {
    if (result != Result::Error) return Prompt::None;
    if (hasConflicts) return Prompt::Conflicts;
    if (unexpectedSavingErrors >= CloudSaveManager::SaveFailingThreshold) return Prompt::SaveError;
    return Prompt::None;
}

}  // namespace game
