#pragma once
// The interface's kinds of component, as Component::KindBits: the canvas's
// layout pass sorts an element's components by these instead of casting.
#include <cstdint>

namespace engine::UiKinds {

inline constexpr std::uint32_t RectTransform = 1u << 0;
inline constexpr std::uint32_t Graphic = 1u << 1;
inline constexpr std::uint32_t LayoutGroup = 1u << 2;
inline constexpr std::uint32_t CanvasGroup = 1u << 3;
inline constexpr std::uint32_t Selectable = 1u << 4;
inline constexpr std::uint32_t RectMask = 1u << 5;
inline constexpr std::uint32_t Canvas = 1u << 6;

}  // namespace engine::UiKinds
