#include "game/ui/Icons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/Widgets.h"

namespace game {

using namespace menu_layout;

GameObject& Icons::CoinIcon(GameObject* parent, Vec2 anchor, Vec2 position, float size) {
    auto& coin = Widgets::Placed("Coin", parent, anchor, position, {size, size});
    Widgets::RoundedImage(coin, Color::Hex(0xD98E04), size * 0.5f).SetRaycastTarget(false);
    auto& face = Widgets::Placed("Face", &coin, kCentre, {0.0f, size * 0.04f}, {size * 0.9f, size * 0.9f});
    Widgets::RoundedImage(face, Palette::Accent, size * 0.45f).SetRaycastTarget(false);
    auto& inner = Widgets::Placed("Inner", &face, kCentre, {0.0f, 0.0f}, {size * 0.56f, size * 0.56f});
    Widgets::RoundedImage(inner, Color::Hex(0xFFCB55), size * 0.28f).SetRaycastTarget(false);
    return coin;
}

GameObject& Icons::LockIcon(GameObject* parent, Vec2 anchor, Vec2 position, float size, Color color) {
    auto& lock = Widgets::Placed("Lock", parent, anchor, position, {size, size});
    // Shackle: a ring made of a rounded outline over the body's top.
    auto& shackle = Widgets::Placed("Shackle", &lock, kCentre, {0.0f, size * 0.2f}, {size * 0.58f, size * 0.62f});
    Widgets::RoundedImage(shackle, color, size * 0.29f).SetRaycastTarget(false);
    auto& hole = Widgets::Placed("Hole", &shackle, kCentre, {0.0f, -size * 0.02f}, {size * 0.34f, size * 0.44f});
    Widgets::RoundedImage(hole, Color::Hex(0x000000, 0), size * 0.17f).SetRaycastTarget(false);
    auto& body = Widgets::Placed("Body", &lock, kCentre, {0.0f, -size * 0.17f}, {size * 0.8f, size * 0.56f});
    Widgets::RoundedImage(body, color, size * 0.12f).SetRaycastTarget(false);
    auto& keyhole = Widgets::Placed("Keyhole", &body, kCentre, {0.0f, 0.0f}, {size * 0.12f, size * 0.24f});
    Widgets::RoundedImage(keyhole, Color::Hex(0x0B1020, 120), size * 0.06f).SetRaycastTarget(false);
    return lock;
}

engine::Button& Icons::IconButton(GameObject* row, const char* name, const std::string& glyph) {
    auto parts = Widgets::RoundButton(name, row, kCentre, {0.0f, 0.0f}, {110.0f, 110.0f}, glyph, Color::Hex(0xFFFFFF, 235),
                                      Color::Hex(0xB5BFD1), Palette::Ink);
    return *parts.button;
}

}  // namespace game
