/*
 * Runs queued work from the front until one piece gets done.
 */
#include "engine/render/IdleWork.h"

#include <utility>

namespace engine {

void IdleWork::Add(Piece work) {
    // Calling an empty std::function would throw in RunOne.
    if (work) work_.push_back(std::move(work));
}

bool IdleWork::RunOne() {
    while (!work_.empty()) {
        if (work_.front()()) return true;
        work_.erase(work_.begin());
    }
    return false;
}

}  // namespace engine
