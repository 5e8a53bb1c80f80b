/*
 * Repaints a button's parts when its interactable flag changes. SetParts records the parts'
 * present colours as the enabled look, so it has to be called while they still wear them.
 * LateUpdate then compares the flag with the last painted state, and Apply sets either the
 * recorded colours or the greys.
 */
#include "game/ui/DisabledLook.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"

namespace game {

void DisabledLook::SetParts(Parts parts) {
    button = engine::Ref<engine::Button>(parts.button);
    face = engine::Ref<engine::Image>(parts.face);
    lip = engine::Ref<engine::Image>(parts.lip);
    label = engine::Ref<engine::Text>(parts.label);
    if (parts.face != nullptr) faceColor = parts.face->GetColor();
    if (parts.lip != nullptr) lipColor = parts.lip->GetColor();
    if (parts.label != nullptr) labelColor = parts.label->GetColor();
    if (parts.button != nullptr) {
        // The grey is ours; the engine's dimming tint would muddy it.
        engine::ColorBlock colors = parts.button->Colors();
        colors.disabled = engine::Color::Hex(0xFFFFFF);
        parts.button->SetColors(colors);
    }
    // -1 equals neither 0 nor 1, so with a button set the call below paints at once, even when the
    // new button's state matches the last one painted.
    shown = -1;
    LateUpdate();
}

void DisabledLook::LateUpdate() {
    const engine::Button* b = button.Get();
    if (b == nullptr) return;
    const bool enabled = b->Interactable();  // its own flag: no flash while a popup opens
    if (shown != static_cast<int>(enabled)) Apply(enabled);
}

void DisabledLook::Apply(bool enabled) {
    shown = static_cast<int>(enabled);
    if (engine::Image* f = face.Get()) f->SetColor(enabled ? faceColor : Palette::Quiet);
    if (engine::Image* l = lip.Get()) l->SetColor(enabled ? lipColor : Palette::QuietDark);
    if (engine::Text* t = label.Get()) t->SetColor(enabled ? labelColor : Palette::SoftInk);
}

}  // namespace game
