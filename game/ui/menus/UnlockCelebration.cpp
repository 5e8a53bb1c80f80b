/*
 * Creates and animates the confetti and banner shown after an unlock. Over finds the object that
 * holds the popup and calls Play, which builds everything at once and gives each piece a random
 * velocity and spin. From then on Update alone moves the pieces, scales the banner and fades the
 * group, until the elapsed time reaches Duration and the whole object is destroyed.
 */
#include "game/ui/menus/UnlockCelebration.h"

#include <array>
#include <cmath>
#include <random>

#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr float kGravity = -2600.0f;  // reference units per second squared
// Must stay below Duration, because the fade divides by the difference between the two.
constexpr float kFadeFrom = 1.3f;     // seconds: the last half second fades out

}  // namespace

UnlockCelebration& UnlockCelebration::Play(engine::GameObject& canvas, const std::string& headline, const std::string& name) {
    auto& root = Widgets::Stretched("UnlockCelebration", &canvas);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);  // the menu stays usable under it
    auto& celebration = root.AddComponent<UnlockCelebration>();
    celebration.group = &group;

    static constexpr std::array<engine::Color, 5> colours{Palette::Primary, Palette::Secondary, Palette::Accent,
                                                         engine::Color::Hex(0xE5484D), Palette::White};
    // Its own generator: the look must not move the race's seeded random numbers.
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(name)));
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * engine::Pi);
    std::uniform_real_distribution<float> speed(700.0f, 1500.0f);
    std::uniform_real_distribution<float> spin(-540.0f, 540.0f);
    for (int i = 0; i < Pieces; ++i) {
        // Pieces 0, 3, 6 and so on are narrow strips, 14 of the 40; the rest are squares. Colours
        // repeat every five pieces, so both shapes get all of them.
        const bool strip = i % 3 == 0;
        auto& piece = Widgets::Placed("Confetti", &root, kCentre, {0.0f, 120.0f}, strip ? engine::Vec2{14.0f, 40.0f}
                                                                                        : engine::Vec2{26.0f, 26.0f});
        Widgets::RoundedImage(piece, colours[static_cast<std::size_t>(i) % colours.size()], strip ? 7.0f : 6.0f)
            .SetRaycastTarget(false);
        const float a = angle(random);
        // Mostly upwards, so the pieces rise before they fall.
        const engine::Vec2 v{std::cos(a) * speed(random), std::fabs(std::sin(a)) * speed(random) + 500.0f};
        celebration.pieces.push_back({piece.GetComponent<engine::RectTransform>(), v, spin(random)});
    }

    // The banner pops in as one: its shadow and face under one holder.
    auto& banner = Widgets::Placed("Banner", &root, kCentre, {0.0f, 120.0f}, {760.0f, 230.0f});
    auto& shadow = Widgets::Placed("Shadow", &banner, kCentre, {0.0f, -12.0f}, {760.0f, 230.0f});
    Widgets::RoundedImage(shadow, Palette::Shadow, 60.0f).SetRaycastTarget(false);
    auto& face = Widgets::Stretched("Face", &banner);
    Widgets::RoundedImage(face, Palette::Primary, 60.0f).SetRaycastTarget(false);
    auto& head = Widgets::Placed("Headline", &face, kCentre, {0.0f, 50.0f}, {700.0f, 60.0f});
    Widgets::Label(head, headline, 44.0f, true, Palette::White).SetShrinkToFit(true);
    auto& title = Widgets::Placed("Name", &face, kCentre, {0.0f, -30.0f}, {700.0f, 100.0f});
    Widgets::Label(title, name, 84.0f, true, Palette::White).SetShrinkToFit(true);
    celebration.banner = &banner.transform();
    // Starts at zero size so the banner can't flash at full size before the first Update.
    banner.transform().SetLocalScale(0.0f);
    return celebration;
}

// The celebration becomes a sibling of the popup, not its child, so it stays visible while the
// popup closes. A popup without a parent gets none, and the result is null.
UnlockCelebration* UnlockCelebration::Over(engine::GameObject& popup, const std::string& name) {
    engine::Transform* parent = popup.transform().Parent();
    if (parent == nullptr) return nullptr;
    return &Play(parent->gameObject(), engine::Localization::Text("menu.unlocked"), name);
}

// Real time: it runs its course whatever the time scale.
void UnlockCelebration::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    elapsed += dt;
    if (elapsed >= Duration) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    for (Piece& p : pieces) {
        // Velocity changes before position, so each step already moves with the new speed.
        p.velocity.y += kGravity * dt;
        if (p.rect == nullptr) continue;
        p.rect->SetAnchoredPosition(p.rect->AnchoredPosition() + p.velocity * dt);
        p.rect->gameObject().transform().SetLocalRotation(p.rect->gameObject().transform().LocalRotation() + p.spin * dt);
    }
    static const engine::Curve pop = engine::Curve::BackOut();
    // The pop takes 0.35 seconds and overshoots full size slightly before settling; clamping holds
    // the final scale afterwards.
    if (banner != nullptr) banner->SetLocalScale(pop.Evaluate(engine::Clamp01(elapsed / 0.35f)));
    // At 1.55 seconds, for example, alpha is 1 - 0.25 / 0.5 = 0.5.
    if (group != nullptr) group->SetAlpha(elapsed < kFadeFrom ? 1.0f : 1.0f - (elapsed - kFadeFrom) / (Duration - kFadeFrom));
}

}  // namespace game
