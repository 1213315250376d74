// What the kit's window, drawing and image parts share: the renderer of the current session and the
// frame last presented. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kit::detail {

// The renderer between DxInit and DxShutdown, else null.
SDL_Renderer* TheRenderer();
// Counts renderers created; a texture made under another generation died with its renderer.
uint64_t RendererGeneration();
// True when the renderer takes this (custom) blend mode; the software renderer takes none.
bool BlendModeSupported(SDL_BlendMode mode);

// Said by every operation before it draws: the back buffer stops holding the frame last presented.
void NoteDrawing();
// Reads the back buffer (whatever the draw target) as 0xAARRGGBB, rows top-down. False before DxInit.
bool ReadBackBufferPixels(std::vector<uint32_t>& out, int* width, int* height);

// The drawing part's side of the session: state back to defaults, and the flip's copy of the frame.
void ResetDrawState();
void ForgetPresentedFrame();
// Writes the frame last presented as PNG (the copy kept, or the back buffer while it still holds the frame,
// or, recording, the frame rasterised now); false (reason logged) when there is none or the write failed.
bool SavePresentedFrame(const std::string& utf8Path);
// Whether the frame last presented may be asked for after drawing went on (under the tests' headless
// switch): drawing to a window copies each presented frame; recording copies it before drawing over it.
bool KeepPresentedFrames();
// Copies the back buffer as it is into the presented-frame copy, for the recording that knows it holds the
// frame last presented. False when it could not be read.
bool CopyPresentedFrame();

// Held around each call that makes the SDL renderer draw or present, for benchmarks that split a frame's
// cost (kit/testing/direct_draw.h). Only the outermost of nested scopes counts; free while not counting.
class RendererTimeScope {
 public:
  RendererTimeScope() {
    if (countingRendererTime) Start();
  }
  ~RendererTimeScope() {
    if (startUs_ >= 0) Stop();
  }
  RendererTimeScope(const RendererTimeScope&) = delete;
  RendererTimeScope& operator=(const RendererTimeScope&) = delete;

  // Whether scopes count (kit::testing::CountRendererTime), read inline: every run of quads opens a scope.
  static bool countingRendererTime;

 private:
  void Start();
  void Stop();
  double startUs_ = -1;
};

}  // namespace kit::detail
