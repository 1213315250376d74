// The renderer operations of the kit's drawing, sent to SDL or recorded; see kit/internal/render_ops.h.
#include "kit/internal/render_ops.h"

#include <string>

#include "kit/dx_log.h"
#include "kit/internal/frame_recording.h"
#include "kit/internal/render_core.h"
#include "kit/internal/software_quads.h"

namespace kit::detail {
namespace {

// Makes ReportDrawingFailure log only the first failure until ResetDrawingFailure is called.
bool failureLogged = false;

}  // namespace

// Each operation is recorded and counts as a success while frame recording is on; otherwise it
// goes to SDL at once and returns whether SDL took it.
bool SelectTarget(const TextureRef& target) {
  if (FrameRecordingOn()) {
    RecordTarget(target);
    return true;
  }
  return RunSelectTarget(target.get());
}

bool ClearTarget(SDL_Color color) {
  if (FrameRecordingOn()) {
    RecordClear(color);
    return true;
  }
  return RunClear(color);
}

bool DrawBox(SDL_BlendMode blend, SDL_Color color, const SDL_Rect& rect, bool fill) {
  if (FrameRecordingOn()) {
    if (rect.w > 0 && rect.h > 0) RecordBox(blend, color, rect, fill);  // an empty box sets state only
    return true;
  }
  return RunBox(blend, color, rect, fill);
}

bool DrawFan(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
             int vertexCount, const int* indices, int indexCount) {
  if (FrameRecordingOn()) {
    RecordFan(texture, blend, scale, vertices, vertexCount, indices, indexCount);
    return true;
  }
  // The texture reference is dereferenced, so it must not be null when drawing goes straight to
  // SDL.
  return RunFan(*texture, blend, scale, vertices, vertexCount, indices, indexCount);
}

bool DrawPieces(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex (&corners)[4]) {
  if (FrameRecordingOn()) {
    RecordPieces(texture, blend, scale, corners);
    return true;
  }
  return RunPieces(*texture, blend, scale, corners);
}

void LeaveTarget(const TextureHold& texture) {
  if (FrameRecordingOn()) {
    // The recorded target is cleared only when it is this texture; leaving any other texture keeps
    // the current target.
    if (RecordedTarget().get() == &texture) RecordTarget(nullptr);
    return;
  }
  SDL_Renderer* renderer = TheRenderer();
  // The same rule holds for SDL's live target: only this texture's own selection falls back to the
  // back buffer.
  if (SDL_GetRenderTarget(renderer) == texture.Texture()) SDL_SetRenderTarget(renderer, nullptr);
}

// Recording leaves the renderer on the back buffer, so its viewport is the back buffer's; a render target's
// is its whole texture, as SDL makes it when the target is chosen.
SDL_FRect TargetView() {
  // While recording onto the back buffer (no recorded target), the live renderer's view is the
  // right one.
  if (FrameRecordingOn() && RecordedTarget()) {
    const TextureHold& target = *RecordedTarget();
    return SDL_FRect{0.0f, 0.0f, static_cast<float>(target.Width()), static_cast<float>(target.Height())};
  }
  return RendererView(TheRenderer());
}

bool RunSelectTarget(const TextureHold* target) {
  // A null target selects the back buffer; SDL reports success as 0.
  return SDL_SetRenderTarget(TheRenderer(), target ? target->Texture() : nullptr) == 0;
}

bool RunClear(SDL_Color color) {
  SDL_Renderer* renderer = TheRenderer();
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  const RendererTimeScope timed;
  return SDL_RenderClear(renderer) == 0;
}

bool RunBox(SDL_BlendMode blend, SDL_Color color, const SDL_Rect& rect, bool fill) {
  SDL_Renderer* renderer = TheRenderer();
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  // A zero or negative size draws nothing but still counts as success, with the blend mode and
  // colour already set for later drawing.
  if (rect.w <= 0 || rect.h <= 0) return true;
  const RendererTimeScope timed;
  return (fill ? SDL_RenderFillRect(renderer, &rect) : SDL_RenderDrawRect(renderer, &rect)) == 0;
}

bool RunQuadRun(TextureHold& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                int vertexCount) {
  const RendererTimeScope timed;
  return SendQuadRun(TheRenderer(), texture, RunModes(blend, scale), vertices, vertexCount);
}

bool RunFan(TextureHold& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
            int vertexCount, const int* indices, int indexCount) {
  // The texture's blend and scale modes are set before the geometry is sent, since
  // SDL_RenderGeometry draws with the texture's current modes.
  SetTextureModes(texture, blend, scale);
  const RendererTimeScope timed;
  return SDL_RenderGeometry(TheRenderer(), texture.Texture(), vertices, vertexCount, indices, indexCount) == 0;
}

// The pieces set the same modes themselves; set here first, the texture's record stays true.
bool RunPieces(TextureHold& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex (&corners)[4]) {
  SetTextureModes(texture, blend, scale);
  return SendSoftwarePieces(TheRenderer(), texture.Texture(), blend, scale, corners);
}

void ForgetTextureModes() { ++textureModesEpoch; }

void ReportDrawingFailure() {
  if (failureLogged) return;
  failureLogged = true;
  // SDL_GetError gives the text of the latest SDL failure, which is the one that brought the
  // drawing here.
  kit::LogAddUtf8(std::string("Drawing images failed: ") + SDL_GetError());
}

// After this, the next drawing failure is logged again.
void ResetDrawingFailure() { failureLogged = false; }

}  // namespace kit::detail
