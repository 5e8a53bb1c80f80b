// The bare start the game's start-up is held against: SDL and SDL_ttf
// started, the game's font opened, one 1080 x 1920 software frame with a
// text drawn, and out. scripts/bench-start times it beside the game.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string font = argc > 1 ? argv[1] : std::string(LANELOOP_BENCH_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf";
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    TTF_Font* f = TTF_OpenFont(font.c_str(), 96);
    if (screen == nullptr || r == nullptr || f == nullptr) {
        std::fprintf(stderr, "bare start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(r, 27, 31, 42, 255);
    SDL_RenderClear(r);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, "LANELOOP", {255, 255, 255, 255});
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    const SDL_Rect dst{540 - s->w / 2, 960 - s->h / 2, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
    TTF_CloseFont(f);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
