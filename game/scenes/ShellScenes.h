#pragma once
// The scenes around the race, assembled in code: the splash (the first
// scene), "Loader" and "MainMenu".
namespace game {

class SplashScene {
public:
    static constexpr const char* Name = "Splash";
    static void Build();
};

class LoaderScene {
public:
    static constexpr const char* Name = "Loader";
    static void Build();
};

class MainMenuScene {
public:
    static constexpr const char* Name = "MainMenu";
    static void Build();
};

}  // namespace game
