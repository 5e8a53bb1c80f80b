#include "engine/render/ChangedCalls.h"

#include <algorithm>

#include "engine/render/TileGrid.h"

namespace engine {
namespace {

bool Same(const CallPrint& a, const CallPrint& b) { return a.hash == b.hash && SDL_RectEquals(&a.bounds, &b.bounds) == SDL_TRUE; }

}  // namespace

void MarkChangedCalls(std::span<const CallPrint> before, std::span<const CallPrint> now, TileGrid& grid) {
    if (before.size() == now.size()) {
        // The usual frame: the same calls, some of them moved or changed.
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (Same(before[i], now[i])) continue;
            grid.Mark(before[i].bounds);
            grid.Mark(now[i].bounds);
        }
        return;
    }
    // Calls came or went: what lies between the common start and end changed.
    std::size_t head = 0;
    const std::size_t shorter = std::min(before.size(), now.size());
    while (head < shorter && Same(before[head], now[head])) ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && Same(before[before.size() - 1 - tail], now[now.size() - 1 - tail])) ++tail;
    for (std::size_t i = head; i < before.size() - tail; ++i) grid.Mark(before[i].bounds);
    for (std::size_t i = head; i < now.size() - tail; ++i) grid.Mark(now[i].bounds);
}

}  // namespace engine
