#include "engine/render/Screen.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> width{1080};
std::atomic<int> height{1920};
}  // namespace

int Screen::Width() { return width.load(std::memory_order_relaxed); }
int Screen::Height() { return height.load(std::memory_order_relaxed); }

void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    width.store(w, std::memory_order_relaxed);
    height.store(h, std::memory_order_relaxed);
}

}  // namespace engine
