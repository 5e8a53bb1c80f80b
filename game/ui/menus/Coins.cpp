/*
 * Keeps a text label equal to the stored coin balance: it is written once at Start and again on
 * each coins event, whose amount is ignored because the balance is reread from DataManager.
 */
#include "game/ui/menus/Coins.h"

#include "engine/core/Object.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"

namespace game {

void Coins::Awake() {
    engine::Ref<Coins> self(this);
    coinsUpdated = GameManager::OnCoinsUpdated().Subscribe([self](std::optional<std::int32_t>) {
        if (Coins* c = self.Get()) c->UpdateCoins();
    });
}

void Coins::Start() { UpdateCoins(); }

void Coins::OnDestroy() { coinsUpdated.Reset(); }

void Coins::UpdateCoins() {
    if (coinsText != nullptr) coinsText->SetText(engine::Localization::FormatN0(DataManager::Coins()));
}

}  // namespace game
