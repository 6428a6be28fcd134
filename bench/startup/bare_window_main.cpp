// tavrel-bare-window PICTURE FONT: the yardstick for the game's start-up. A
// bare SDL2 program that opens the game's window the same software way, draws
// one picture and one line of text on a 16-bit surface, shows it and ends;
// on stdout, the steady-clock time (ns) at which that frame reached the screen.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavrel-bare-window PICTURE FONT\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("tavrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          300, 450, SDL_WINDOW_SHOWN);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(argv[2], 14);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 300, 450, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (window == nullptr || font == nullptr || canvas == nullptr || picture == nullptr) return 1;

    SDL_FillRect(canvas, nullptr, 0);
    SDL_Rect at{5, 40, 0, 0};
    SDL_BlitSurface(picture, nullptr, canvas, &at);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Score:0", SDL_Color{255, 255, 255, 255});
    SDL_Rect textAt{80, 430, 0, 0};
    SDL_BlitSurface(text, nullptr, canvas, &textAt);
    SDL_BlitSurface(canvas, nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);
    const auto shown = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));

    SDL_FreeSurface(text);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(canvas);
    TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
