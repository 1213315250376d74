// The yardstick for the kit's sprite runs: quads sent as a plain SDL program that batches would send them,
// each run of consecutive quads sharing texture, blend mode and scale mode in one SDL_RenderGeometry call,
// in order. Written in plain SDL2 beside the kit (bench/peers/ alone in bench/ sees SDL's headers).
#pragma once

#include <vector>

#include "kit/testing/direct_draw.h"

namespace peers {

class BatchedQuads {
 public:
  // Submits the quads to the renderer (an SDL_Renderer*); returns the SDL_RenderGeometry calls made.
  int Submit(void* renderer, const std::vector<kit::testing::PlainQuad>& quads);

 private:
  int Flush(void* renderer);

  std::vector<kit::testing::PlainVertex> vertices_;  // the run, kept between frames
  std::vector<int> indices_;                        // 0, 1, 2, 0, 2, 3 a quad, grown as needed
  void* texture_ = nullptr;
  int blend_ = 0;
  int scale_ = 0;
};

}  // namespace peers
