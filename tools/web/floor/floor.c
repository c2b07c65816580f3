/* The floor the browser build's start is measured against: the least an
   SDL2 program built with the same toolchain and libraries does before its
   first frame (a window, a renderer, one cleared frame a display refresh).
   Built and served by tools/web/bench-load.mjs. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

static void frame(void) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 0x1a, 0x1a, 0x1f, 0xff);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM({ if (!window.floorFrameMs) window.floorFrameMs = performance.now(); });
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1280, 720, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!renderer) return 1;
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
