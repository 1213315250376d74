// Presenting frames, the copy of the frame last presented (for QUILLMOOR_SCREENSHOT and tests), and
// reading the back buffer's pixels. Reading a whole frame back costs milliseconds, so with a window a flip
// copies it only under the tests' headless switch, where a test may ask for the presented frame at any
// time; otherwise the frame is read once, at shutdown, from the back buffer that still holds it. Headless,
// frames are recorded (kit/internal/frame_recording.h): a read first runs what it needs of the recording.
#include <time.h>

#include <string>
#include <vector>

#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/frame_recording.h"
#include "kit/internal/present_signal.h"
#include "kit/internal/render_core.h"
#include "kit/png_write.h"
#include "kit/testing/direct_draw.h"
#include "kit/testing/pixels.h"

namespace {

struct Frame {
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down; capacity kept so flips stop allocating
  int width = 0;
  int height = 0;
};

// The file's state, reset with = {}.
struct Presentation {
  Frame presented;
  // True from a flip until the next drawing: the back buffer then still holds the frame last presented.
  bool backBufferIsPresented = false;
};

Presentation state;

// The benchmarks' count of the renderer's time (kit/testing/direct_draw.h).
struct RendererTime {
  int depth = 0;
  double totalUs = 0;
};
RendererTime rendererTime;

double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

std::vector<uint8_t> ToRgba(const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> rgba(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t p = argb[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
  }
  return rgba;
}

// The back buffer as the renderer holds it now (whatever the draw target), with nothing sent or run first.
bool ReadRendererPixels(std::vector<uint32_t>& out, int* width, int* height) {
  SDL_Renderer* renderer = kit::detail::TheRenderer();
  if (!renderer) return false;
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (target) SDL_SetRenderTarget(renderer, nullptr);
  int w = 0, h = 0;
  bool ok = SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0;
  if (ok) {
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const SDL_Rect all{0, 0, w, h};
    ok = SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
  }
  if (target) SDL_SetRenderTarget(renderer, target);
  if (!ok) return false;
  *width = w;
  *height = h;
  return true;
}

uint32_t PixelAt(const std::vector<uint32_t>& pixels, int width, int height, int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

}  // namespace

namespace kit::detail {

// Inner scopes only raise the depth; the outermost one's end counts the time and lowers it again.
bool RendererTimeScope::countingRendererTime = false;

void RendererTimeScope::Start() {
  if (rendererTime.depth++ == 0) startUs_ = ThreadCpuUs();
}

void RendererTimeScope::Stop() {
  rendererTime.totalUs += ThreadCpuUs() - startUs_;
  rendererTime.depth = 0;
}

void NoteDrawing() { state.backBufferIsPresented = false; }

bool ReadBackBufferPixels(std::vector<uint32_t>& out, int* width, int* height) {
  if (!TheRenderer()) return false;
  FlushTexturedQuads();
  RenderRecorded();
  return ReadRendererPixels(out, width, height);
}

bool CopyPresentedFrame() {
  Frame& frame = state.presented;
  if (ReadRendererPixels(frame.pixels, &frame.width, &frame.height)) return true;
  frame = Frame();
  return false;
}

void ForgetPresentedFrame() { state = {}; }

bool SavePresentedFrame(const std::string& utf8Path) {
  Frame& frame = state.presented;
  if (FrameRecordingOn()) {
    if (!RenderPresentedFrame()) frame = Frame();
  } else if (frame.pixels.empty() && state.backBufferIsPresented &&
             !ReadBackBufferPixels(frame.pixels, &frame.width, &frame.height)) {
    frame = Frame();
  }
  if (frame.pixels.empty()) {
    kit::LogAddUtf8("Screenshot \"" + utf8Path + "\" not written: no frame was presented");
    return false;
  }
  std::vector<uint8_t> rgba = ToRgba(frame.pixels);
  return kit::WritePngFile(utf8Path, frame.width, frame.height, rgba.data());
}

}  // namespace kit::detail

int DxFlipScreen() {
  SDL_Renderer* renderer = kit::detail::TheRenderer();
  if (!renderer) return -1;
  const kit::detail::RendererTimeScope timed;
  kit::detail::FlushTexturedQuads();
  if (kit::detail::FrameRecordingOn()) {
    kit::detail::RecordPresent();  // a present shows nothing headless: the frame stays recorded
    kit::detail::NoteFramePresented();
    return 0;
  }
  if (kit::detail::KeepPresentedFrames()) {
    Frame& frame = state.presented;
    if (!kit::detail::ReadBackBufferPixels(frame.pixels, &frame.width, &frame.height)) frame = Frame();
  }
  // The back buffer is what gets presented, whatever target is selected for drawing.
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (target) SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderPresent(renderer);
  if (target) SDL_SetRenderTarget(renderer, target);
  state.backBufferIsPresented = true;
  kit::detail::NoteFramePresented();
  return 0;
}

namespace kit::testing {

void CountRendererTime(bool on) {
  kit::detail::RendererTimeScope::countingRendererTime = on;
  rendererTime.depth = 0;
}

double TakeRendererCpuUs() {
  const double total = rendererTime.totalUs;
  rendererTime.totalUs = 0;
  return total;
}

uint32_t BackBufferPixel(int x, int y) {
  SDL_Renderer* renderer = kit::detail::TheRenderer();
  if (!renderer || x < 0 || y < 0) return 0;
  kit::detail::FlushTexturedQuads();
  kit::detail::RenderRecorded();
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (target) SDL_SetRenderTarget(renderer, nullptr);
  int w = 0, h = 0;
  uint32_t pixel = 0;
  const SDL_Rect one{x, y, 1, 1};
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || x >= w || y >= h ||
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
    pixel = 0;
  if (target) SDL_SetRenderTarget(renderer, target);
  return pixel;
}

std::vector<uint32_t> ReadBackBuffer(int* width, int* height) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (!kit::detail::ReadBackBufferPixels(pixels, &w, &h)) pixels.clear();
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

uint32_t PresentedPixel(int x, int y) {
  if (kit::detail::FrameRecordingOn() && !kit::detail::RenderPresentedFrame()) return 0;
  return PixelAt(state.presented.pixels, state.presented.width, state.presented.height, x, y);
}

bool SaveBackBufferPng(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels = ReadBackBuffer(&w, &h);
  if (pixels.empty()) return false;
  std::vector<uint8_t> rgba = ToRgba(pixels);
  return kit::WritePngFile(path, w, h, rgba.data());
}

}  // namespace kit::testing
