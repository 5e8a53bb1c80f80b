/*
 * Keeps at most one save-failure strip, built on first need and afterwards only activated or
 * deactivated. The file-level pointer links the static calls to that object: Make sets it and
 * OnDestroy clears it, so a later show can build a new one.
 */
#include "game/ui/SaveProblemNotice.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

// Above the screens and their popups, below an ad that covers everything.
constexpr int SortingOrder = 400;

SaveProblemNotice* current = nullptr;

}  // namespace

SaveProblemNotice* SaveProblemNotice::Make() {
    auto& root = engine::GameObject::Create(ObjectName);
    root.AddComponent<engine::Canvas>().SetSortingOrder(SortingOrder);
    // Along the bottom edge, below the menus' big buttons.
    auto& strip = Widgets::Placed("Strip", &root, {0.5f, 0.0f}, {0.0f, 72.0f}, {1000.0f, 112.0f});
    Widgets::RoundedImage(strip, engine::Color::Hex(0x8A1C1C, 235), 36.0f).SetRaycastTarget(false);
    auto& label = Widgets::Stretched("Text", &strip);
    // Insets the text by 36 at the sides and 8 above and below, leaving 928 by 96 of the 1000 by
    // 112 strip.
    label.GetComponent<engine::RectTransform>()->SetOffsets({36.0f, 8.0f}, {-36.0f, -8.0f});
    auto& text = Widgets::Label(label, Message(TextKey).LocalizedText(), 36.0f, true, Palette::White);
    text.SetWrap(true);
    text.SetShrinkToFit(true);
    text.SetRaycastTarget(false);
    engine::GameObject::DontDestroyOnLoad(root);
    current = &root.AddComponent<SaveProblemNotice>();
    return current;
}

void SaveProblemNotice::SetShown(bool shown) {
    if (current == nullptr) {
        // Hiding a notice that was never made builds nothing.
        if (!shown) return;
        Make();
    }
    current->gameObject().SetActive(shown);
}

bool SaveProblemNotice::Shown() { return current != nullptr && current->gameObject().ActiveSelf(); }

void SaveProblemNotice::OnDestroy() {
    // The check keeps a notice that is no longer current from clearing the pointer to its
    // successor.
    if (current == this) current = nullptr;
}

}  // namespace game
