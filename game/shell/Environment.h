#pragma once
// What the build knows about the platform it runs on, fixed at compile time.
namespace game {

class Environment {
public:
#if defined(__ANDROID__)
    static constexpr bool IsAndroid = true;
#else
    static constexpr bool IsAndroid = false;
#endif
};

}  // namespace game
