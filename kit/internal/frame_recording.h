// Headless drawing recorded instead of rasterised. Rasterising a 1920x1080 frame in software costs tens of
// milliseconds, and headless nobody looks at a frame unless a test, a tool or the exit screenshot reads its
// pixels. So while recording is on, the renderer operations (kit/internal/render_ops.h) of the frame being
// drawn and of the frames before it that may still matter are kept, with what they reference: textures
// through their TextureHold, vertices copied. They run on the renderer, in call order, only when pixels
// are read.
//
// Invariants:
// - The renderer holds every operation made before the oldest one kept, except operations on the back
//   buffer that a later full clear of the back buffer made dead. Outside RenderRecorded and its kin its
//   draw target is the back buffer.
// - Operations into render targets are never dropped unrun: a target drawn in one frame may be sampled in
//   any later one. Dropping the back buffer's dead operations runs the target operations among them first.
// - The frame last presented can be rasterised (or its copy is taken) until the next present, unless it was
//   drawn over with no copy wanted.
// - What is kept stays bounded: past a few presented frames, or too many vertices or operations, the kept
//   operations are run and dropped.
// Main thread only.
#pragma once

#include <SDL.h>

#include "kit/internal/image_object.h"

namespace kit::detail {

// Recording from now on, for a session (DxInit). keepPresented: the frame last presented may be asked for
// after more was drawn (tests, the exit screenshot), so it is copied before anything is drawn over it.
void StartFrameRecording(bool keepPresented);
// Drops everything recorded, unrun, and stops recording (DxShutdown, while the renderer still exists).
void StopFrameRecording();
bool FrameRecordingOn();

// The recorded operations, as render_ops.h describes them.
void RecordTarget(const TextureRef& target);
const TextureRef& RecordedTarget();
void RecordClear(SDL_Color color);
void RecordBox(SDL_BlendMode blend, SDL_Color color, const SDL_Rect& rect, bool fill);
void RecordQuadRun(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                   int vertexCount);
void RecordFan(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
               int vertexCount, const int* indices, int indexCount);
void RecordPieces(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale,
                  const SDL_Vertex (&corners)[4]);

// DxFlipScreen: what was drawn since the last present is the frame presented now.
void RecordPresent();
// Runs every recorded operation: the back buffer and the render targets then hold all drawn so far.
void RenderRecorded();
// The same before the renderer's back buffer changes other than through the recording (a window size or
// mode change, drawing around the kit): the frame last presented is copied first when wanted.
void RenderRecordedBeforeChange();
// Puts the frame last presented in the presented-frame copy (CopyPresentedFrame) unless it is there
// already. False when no frame was presented or it was drawn over with no copy wanted.
bool RenderPresentedFrame();

}  // namespace kit::detail
