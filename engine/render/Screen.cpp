/*
 * Holds the drawing size and its optional overrides in state shared by all callers. Size prefers
 * the override to the stored size, and Width, Height and, without an override of its own, SafeArea
 * follow from it. The stored size sits in atomics, the overrides behind a mutex.
 */
#include "engine/render/Screen.h"

#include <atomic>
#include <mutex>

namespace engine {
namespace {

std::atomic<int> width{1080};
std::atomic<int> height{1920};
std::mutex overrideMutex;
std::optional<Vec2> sizeOverride;
std::optional<Rect> safeAreaOverride;

Vec2 Size() {
    {
        std::lock_guard lock(overrideMutex);
        if (sizeOverride) return *sizeOverride;
    }
    return {static_cast<float>(width.load(std::memory_order_relaxed)),
            static_cast<float>(height.load(std::memory_order_relaxed))};
}

}  // namespace

int Screen::Width() { return static_cast<int>(Size().x); }
int Screen::Height() { return static_cast<int>(Size().y); }

void Screen::SetSize(int w, int h) {
    // A size that is not positive is ignored and the last one stays.
    if (w <= 0 || h <= 0) return;
    width.store(w, std::memory_order_relaxed);
    height.store(h, std::memory_order_relaxed);
}

Rect Screen::SafeArea() {
    {
        std::lock_guard lock(overrideMutex);
        if (safeAreaOverride) return *safeAreaOverride;
    }
    // The lock above must be released by now: Size takes the same non-recursive mutex.
    const Vec2 size = Size();
    return {0.0f, 0.0f, size.x, size.y};
}

void Screen::SetSizeOverride(std::optional<Vec2> size) {
    std::lock_guard lock(overrideMutex);
    sizeOverride = size;
}

void Screen::SetSafeAreaOverride(std::optional<Rect> area) {
    std::lock_guard lock(overrideMutex);
    safeAreaOverride = area;
}

void Screen::Reset() {
    std::lock_guard lock(overrideMutex);
    sizeOverride.reset();
    safeAreaOverride.reset();
}

}  // namespace engine
