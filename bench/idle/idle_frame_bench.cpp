// CPU time of one idle frame: the game's frame loop with no key pushed (clear,
// draw the board, read the keys, show the frame), on the real SDL window at 1,
// 2 and 3 times its size, beside a bare SDL2 window that shows a 16-bit canvas
// of the game's size unscaled. The 50 ms pause between frames is left out: it
// sleeps. Needs an X display (DISPLAY) that holds a 900x1350 window; runs the
// game in the source tree for its data/ and config/.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/dx/backend.hpp"
#include "app/dx/dx.hpp"
#include "game/tavrel.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace {

bool displayGiven(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') return true;
    state.SkipWithError("needs an X display (DISPLAY)");
    return false;
}

void IdleFrame(benchmark::State& state) {
    if (!displayGiven(state)) return;
    platform::SdlBackend backend({.scale = static_cast<int>(state.range(0))});
    platform::ScopedBackend installed(backend);
    dx_SetGraphMode(300, 450, 16, 60);
    dx_SetWindowText("tavrel");
    if (dx_DxLib_Init() == -1) {
        state.SkipWithError("the window did not open");
        return;
    }
    {
        KeyTable fillKeyNames;
        auto game = std::make_unique<Tavrel>();
        for (auto _ : state) {
            dx_ClearDrawScreen(nullptr);
            game->update();
            Keyobs::update();
            dx_ProcessMessage();
        }
    }
    dx_DxLib_End();
}
BENCHMARK(IdleFrame)->ArgName("scale")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

// The yardstick: what showing an unscaled 16-bit canvas costs SDL itself.
void UnscaledWindow(benchmark::State& state) {
    if (!displayGiven(state)) return;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("tavrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          300, 450, SDL_WINDOW_SHOWN);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 300, 450, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* target = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (canvas == nullptr || target == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        for (auto _ : state) {
            SDL_FillRect(canvas, nullptr, 0);
            SDL_BlitSurface(canvas, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_FreeSurface(canvas);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(UnscaledWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::current_path(TAVREL_SOURCE_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
