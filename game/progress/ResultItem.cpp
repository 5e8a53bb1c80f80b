/*
 * Fills a tile from a track's result. SetParts comes first, while the stars still have their built
 * colour, because Awake takes the first star's colour as the unearned one; SetData can then run
 * repeatedly. Parts that are null are skipped.
 */
#include "game/progress/ResultItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/progress/PictureImage.h"

namespace game {

void ResultItem::SetParts(Parts p) {
    parts = std::move(p);
    Awake();
}

void ResultItem::Awake() {
    if (!parts.starsImages.empty() && parts.starsImages.front() != nullptr) starInactiveColor = parts.starsImages.front()->GetColor();
}

void ResultItem::SetData(PicturePtr image, std::int32_t score, int stars, bool unlocked) {
    if (parts.trackImage != nullptr) parts.trackImage->SetPicture(std::move(image));
    if (parts.lockImage != nullptr) parts.lockImage->SetActive(!unlocked);
    if (parts.starsContainer != nullptr) parts.starsContainer->SetActive(unlocked);
    if (parts.scoreText != nullptr) parts.scoreText->gameObject().SetActive(unlocked);
    // A locked tile keeps its old score and star colours, which are hidden with their objects.
    if (!unlocked) return;
    if (parts.scoreText != nullptr) parts.scoreText->SetText(std::to_string(score));
    for (std::size_t i = 0; i < parts.starsImages.size(); ++i) {
        if (parts.starsImages[i] != nullptr) {
            // With 2 stars, indexes 0 and 1 light up and index 2 goes back to unearned.
            parts.starsImages[i]->SetColor(static_cast<int>(i) < stars ? parts.starActiveColor : starInactiveColor);
        }
    }
}

}  // namespace game
