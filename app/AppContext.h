#pragma once
// What the executable itself provides to the floors below: the objects that
// fill their slots (the privacy answers read from the privacy manager, the
// desktop review dialog as the review client). Built once at start-up,
// before the world, and living until the run ends; the slots are emptied
// when it goes.
#include <memory>

namespace app {

class AppContext {
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace app
