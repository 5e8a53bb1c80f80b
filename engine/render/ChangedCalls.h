#pragma once
// Where two frames' screen calls differ: the calls that changed, moved,
// appeared or vanished, marked at both their old and their new places.
// Everywhere else both frames make the same calls in the same order.
#include <span>

#include "engine/render/DrawCalls.h"

namespace engine {

class TileGrid;

void MarkChangedCalls(std::span<const CallPrint> before, std::span<const CallPrint> now, TileGrid& grid);

}  // namespace engine
