#pragma once
// Work that waits for frames in which nothing on the screen changed (such a
// frame costs next to nothing): one piece is done after each, so the work
// never adds to a frame that draws. Pictures are painted ahead this way,
// before the screen that shows them opens.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

class IdleWork {
public:
    // Does one piece; false when nothing was left to do (the work is then dropped).
    using Piece = std::function<bool()>;

    void Add(Piece work);
    // One piece of the oldest work; false when there was none.
    bool RunOne();
    [[nodiscard]] std::size_t Pending() const { return work_.size(); }
    void Clear() { work_.clear(); }

private:
    std::vector<Piece> work_;
};

}  // namespace engine
