// The yardstick for benchmarks of the kit's drawing: the quads of a draw log sent straight to the SDL
// renderer, one SDL_RenderGeometry call each, as a plain SDL program would draw them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/testing/draw_log.h"

namespace kit::testing {

/// The "quad" calls of a draw log resolved to textures, blend modes and vertices (other calls are left out).
/// Holds the textures alive; valid for the kit session it was made in.
class DirectQuads;
std::shared_ptr<DirectQuads> PrepareDirectQuads(const std::vector<DrawCall>& calls);
/// Submits every quad on its own: the texture's blend mode, its scale mode when it changes, and one
/// SDL_RenderGeometry call of two triangles. Returns the number of quads drawn.
int SubmitDirectQuads(const DirectQuads& quads);
/// A vertex laid out as SDL_Vertex (position, colour, texture coordinate), for peers written in plain SDL.
struct PlainVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};
/// A quad of DirectQuads for those peers: texture an SDL_Texture*, blend an SDL_BlendMode, scale an
/// SDL_ScaleMode. Valid while the DirectQuads it came from lives.
struct PlainQuad {
  void* texture;
  int blend;
  int scale;
  PlainVertex vertices[4];
};
std::vector<PlainQuad> PlainQuadsOf(const DirectQuads& quads);
/// The kit's SDL_Renderer*, null before DxInit.
void* RendererPointer();
/// Tells the kit that textures' blend or scale modes were set around it (as those peers do), so it sets them
/// again on each texture's next use. SubmitDirectQuads does so itself.
void ForgetTextureModes();
/// Sends the kit's pending quads to the renderer (which may still only queue them; headless, record them).
void SendPendingQuads();
/// Sends the kit's pending quads and runs every command the renderer has queued (SDL_RenderFlush); headless,
/// what the kit recorded is rasterised first.
void FlushRenderer();
/// The SDL renderer's name ("software", "opengl", ...); empty before DxInit.
std::string RendererName();
/// SDL_RenderGeometry calls the kit's quad runs made since the last call to this.
long TakeQuadBatchCount();
/// While on, the CPU time this thread spends in the SDL renderer on the kit's behalf (clears, quads, boxes,
/// gauges, and the flip with its headless copy of the frame) is added to a total. Off by default.
void CountRendererTime(bool on);
/// That total in microseconds, since the last call to this.
double TakeRendererCpuUs();

}  // namespace kit::testing
