// Quads merged into runs in plain SDL2; see bench/peers/batched_quads.h.
#include "bench/peers/batched_quads.h"

#include <SDL.h>

namespace peers {

// Sends the pending run as one SDL_RenderGeometry call and returns 1, or 0 when the run is empty,
// so Submit can add the result straight to its call count.
int BatchedQuads::Flush(void* renderer) {
  if (vertices_.empty()) return 0;
  auto* texture = static_cast<SDL_Texture*>(texture_);
  SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blend_));
  SDL_ScaleMode scale;
  // The scale mode is set only when reading it fails or it differs from the run's.
  if (SDL_GetTextureScaleMode(texture, &scale) != 0 || scale != scale_)
    SDL_SetTextureScaleMode(texture, static_cast<SDL_ScaleMode>(scale_));
  const int count = static_cast<int>(vertices_.size());
  // Indices grow only as far as the largest run so far and are reused by later flushes. For
  // example, 8 vertices make 2 quads, so 12 indices: 0,1,2,0,2,3,4,5,6,4,6,7.
  while (indices_.size() < size_t(count / 4 * 6)) {
    const int q = static_cast<int>(indices_.size() / 6) * 4;
    indices_.insert(indices_.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
  }
  SDL_RenderGeometry(static_cast<SDL_Renderer*>(renderer), texture,
                     reinterpret_cast<const SDL_Vertex*>(vertices_.data()), count, indices_.data(), count / 4 * 6);
  vertices_.clear();
  return 1;
}

int BatchedQuads::Submit(void* renderer, const std::vector<kit::testing::PlainQuad>& quads) {
  if (!renderer) return 0;
  int calls = 0;
  for (const kit::testing::PlainQuad& q : quads) {
    // Any change of texture, blend mode or scale mode closes the current run before the quad
    // starts a new one.
    if (q.texture != texture_ || q.blend != blend_ || q.scale != scale_) {
      calls += Flush(renderer);
      texture_ = q.texture;
      blend_ = q.blend;
      scale_ = q.scale;
    }
    vertices_.insert(vertices_.end(), q.vertices, q.vertices + 4);
  }
  calls += Flush(renderer);
  // The first quad of the next Submit is then compared against no texture.
  texture_ = nullptr;
  return calls;
}

}  // namespace peers
