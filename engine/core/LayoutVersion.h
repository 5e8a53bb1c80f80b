#pragma once
// A count of the changes an interface layout depends on: objects made,
// destroyed, moved in the tree or switched on and off, and the values of
// elements that were laid out. A canvas lays its tree out again only when the
// count moved since its last layout. Main thread only, like the tree itself.
#include <cstdint>

namespace engine {

class LayoutVersion {
public:
    static void Bump() { ++value_; }
    [[nodiscard]] static std::uint64_t Now() { return value_; }
    // Assigns a value the layout reads; counts a change only when it differs.
    template <class T>
    static void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Bump();
    }

private:
    static inline std::uint64_t value_ = 1;
};

}  // namespace engine
