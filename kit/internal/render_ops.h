// The renderer operations the kit's drawing is made of: choosing the draw target, clearing, boxes, runs of
// textured quads, gauge fans and the software renderer's pieces of a turned quad. With a window each one
// reaches SDL when it is made. Headless, each is recorded (kit/internal/frame_recording.h) and reaches SDL
// only when pixels are read, through the same Run* functions, so the pixels are the same either way.
// Main thread only.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"

namespace kit::detail {

// A run of quads holds at most this many; their index list, two triangles (0, 1, 2) and (0, 2, 3) a quad,
// is built at compile time with no destructor, so a run sent while the program's statics are torn down
// never reads a list already destroyed.
inline constexpr int kMaxQuadsPerRun = 2048;
inline constexpr std::array<int, kMaxQuadsPerRun * 6> kQuadIndices = [] {
  std::array<int, kMaxQuadsPerRun * 6> out{};
  std::size_t i = 0;
  for (int q = 0; q < kMaxQuadsPerRun; ++q)
    for (int corner : {0, 1, 2, 0, 2, 3}) out[i++] = q * 4 + corner;
  return out;
}();

// The operations as the kit's drawing makes them: sent to SDL now, or recorded. False when SDL refused one
// sent now (a recorded one reports its failure in the log when it is run).
// target null: the back buffer.
bool SelectTarget(const TextureRef& target);
bool ClearTarget(SDL_Color color);
bool DrawBox(SDL_BlendMode blend, SDL_Color color, const SDL_Rect& rect, bool fill);
// (Runs of quads are sent with SendQuadRun, or recorded, by kit/draw_batch.cpp.)
bool DrawFan(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
             int vertexCount, const int* indices, int indexCount);
// A turned quad the software renderer must take in pieces (kit/internal/software_quads.h).
bool DrawPieces(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex (&corners)[4]);
// A texture is going away: when it is the draw target, drawing goes back to the back buffer.
void LeaveTarget(const TextureHold& texture);
// The size of the draw target the next operation draws into, in the renderer's units (x and y 0).
SDL_FRect TargetView();

// The same operations sent to SDL at once, whatever the mode.
bool RunSelectTarget(const TextureHold* target);
bool RunClear(SDL_Color color);
bool RunBox(SDL_BlendMode blend, SDL_Color color, const SDL_Rect& rect, bool fill);
bool RunQuadRun(TextureHold& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                int vertexCount);
bool RunFan(TextureHold& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
            int vertexCount, const int* indices, int indexCount);
bool RunPieces(TextureHold& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex (&corners)[4]);
// The texture blend and scale modes of a run as one value, compared at once: the blend mode's bits, and the
// scale mode above them.
inline uint64_t RunModes(SDL_BlendMode blend, SDL_ScaleMode scale) {
  return static_cast<uint32_t>(blend) | static_cast<uint64_t>(scale) << 32;
}
inline SDL_BlendMode RunBlend(uint64_t modes) { return static_cast<SDL_BlendMode>(static_cast<uint32_t>(modes)); }
inline SDL_ScaleMode RunScale(uint64_t modes) { return static_cast<SDL_ScaleMode>(modes >> 32); }

// The epoch of the texture modes a TextureHold records: ForgetTextureModes moves it on, and a hold starts at
// 0, modes unknown.
inline uint32_t textureModesEpoch = 1;

// SetTextureModes where the modes are unknown or differ.
[[gnu::always_inline]] inline void ChangeTextureModes(TextureHold& hold, uint64_t modes) {
  // All bits differ where nothing is known.
  const uint64_t changed = hold.modesEpoch == textureModesEpoch ? hold.modesSet ^ modes : ~uint64_t{0};
  bool ok = true;
  if (static_cast<uint32_t>(changed) != 0) ok = SDL_SetTextureBlendMode(hold.Texture(), RunBlend(modes)) == 0;
  // On the OpenGL renderer a scale mode change is an immediate texture call.
  if ((changed >> 32) != 0) ok = SDL_SetTextureScaleMode(hold.Texture(), RunScale(modes)) == 0 && ok;
  hold.modesSet = modes;
  hold.modesEpoch = ok ? textureModesEpoch : 0;
}

// Sets the texture's blend and scale modes (RunModes of the two) where they differ from those it was last
// given; a refused one is tried again next time.
[[gnu::always_inline]] inline void SetTextureModes(TextureHold& hold, uint64_t modes) {
  if (hold.modesEpoch != textureModesEpoch || hold.modesSet != modes) ChangeTextureModes(hold, modes);
}
inline void SetTextureModes(TextureHold& hold, SDL_BlendMode blend, SDL_ScaleMode scale) {
  SetTextureModes(hold, RunModes(blend, scale));
}

// RunQuadRun on the given renderer, inline where runs are sent: the texture's modes where they changed, then
// SDL_RenderGeometry's own call made straight to SDL_RenderGeometryRaw (the same strides and indices
// SDL_RenderGeometry passes, one layer less): six indices for each four vertices. The caller times it while
// renderer time is counted.
[[gnu::always_inline]] inline bool SendQuadRun(SDL_Renderer* renderer, TextureHold& texture, uint64_t modes,
                                               const SDL_Vertex* vertices, int vertexCount) {
  SetTextureModes(texture, modes);
  constexpr int kStride = sizeof(SDL_Vertex);
  return SDL_RenderGeometryRaw(renderer, texture.Texture(), &vertices->position.x, kStride, &vertices->color,
                               kStride, &vertices->tex_coord.x, kStride, vertexCount, kQuadIndices.data(),
                               static_cast<int>(static_cast<unsigned>(vertexCount) * 3 / 2), sizeof(int)) == 0;
}

// Textures' blend or scale modes were set around these operations (a benchmark's peer in plain SDL): each
// texture has them set again on its next use.
void ForgetTextureModes();

// Logs the first failure of drawing images in a session, with SDL's reason.
void ReportDrawingFailure();
// Forgets that a failure was logged (the end of a session).
void ResetDrawingFailure();

}  // namespace kit::detail
