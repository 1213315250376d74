// The minimal headless SDL loop; see bench/peers/minimal_sdl_loop.h.
#include "bench/peers/minimal_sdl_loop.h"

#include <SDL.h>

namespace peers {

// The renderer is destroyed before the window it was made on. Video is quit here only when a
// window is held, because Start quits it itself when window creation fails.
MinimalSdlLoop::~MinimalSdlLoop() {
  if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool MinimalSdlLoop::Start(bool headless) {
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920, 1080,
                                        headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  window_ = window;
  const Uint32 flags = headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_TARGETTEXTURE);
  // When the accelerated renderer cannot be made, a shown window falls back to the software
  // renderer, without the target-texture flag.
  if (!renderer && !headless) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  renderer_ = renderer;
  // On failure window_ stays set, so the destructor still destroys the window and quits video.
  return renderer_ != nullptr;
}

void MinimalSdlLoop::Frame() {
  auto* renderer = static_cast<SDL_Renderer*>(renderer_);
  SDL_Event event;
  // Pending events are drained and discarded.
  while (SDL_PollEvent(&event)) {
  }
  // A colour that changes, so nothing along the way can skip a clear it has seen.
  ++frame_;
  // The red channel wraps every 256 frames because frame_ is truncated to a byte.
  SDL_SetRenderDrawColor(renderer, Uint8(frame_), 32, 64, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

}  // namespace peers
