// The kit's system and window part: DxInit/DxShutdown, the window and its screen mode, message processing,
// the desktop size, and the meeting points of the input and audio parts (kit/internal/subsystems.h).
// Calls whose effect belongs to a graphics API we do not have (API choice, full-screen resolution mode,
// reset on mode change, draw area, image load option, depth test and write, running in the background)
// are recorded in KitConfig and have no further effect.
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/internal/async_jobs.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/handle_table.h"
#include "kit/internal/paths.h"
#include "kit/internal/render_core.h"
#include "kit/internal/subsystems.h"
#include "kit/testing/headless.h"

namespace {

struct KitConfig {
  int width = 640;
  int height = 480;
  bool windowed = true;
  bool vsync = true;
  bool showCursor = true;
  std::u16string title = u"Quillmoor";
  // Recorded only.
  bool runInBackground = false;
  int fullScreenResolutionMode = 0;
  int scaleFilter = 0;
  int graphicsApi = 0;
  bool resetOnModeChange = true;
  int imageLoadOption = 0;
  bool depthTest = false;
  bool depthWrite = false;
};

struct Session {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  uint64_t generation = 0;
  std::vector<std::pair<SDL_BlendMode, bool>> blendProbes;
  bool closing = false;
  bool keepFrames = false;
};

KitConfig g_config;
Session g_session;
std::atomic<bool> g_headlessSwitch{false};  // read by the log from any thread
bool g_failNextInit = false;
int g_desktopWidth = 1920;
int g_desktopHeight = 1080;
std::vector<std::function<void(const SDL_Event&)>> g_eventHandlers;

// Whether the renderer takes a custom blend mode; the software renderer takes none, and others refuse some
// combinations (OpenGL: colour and alpha must share one operation). Probed once per mode and session.
bool ProbeBlendMode(SDL_BlendMode mode) {
  for (const auto& entry : g_session.blendProbes)
    if (entry.first == mode) return entry.second;
  bool ok = false;
  if (SDL_Texture* probe =
          SDL_CreateTexture(g_session.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    ok = SDL_SetTextureBlendMode(probe, mode) == 0;
    SDL_DestroyTexture(probe);
  }
  g_session.blendProbes.emplace_back(mode, ok);
  return ok;
}

void ApplyWindowMode() {
  if (!g_session.window) return;
  kit::detail::FlushTexturedQuads();  // quads queued before are drawn at the size they were queued for
  SDL_SetWindowFullscreen(g_session.window, g_config.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Full screen keeps the back buffer at the screen mode and lets SDL scale it to the desktop.
  SDL_RenderSetLogicalSize(g_session.renderer, g_config.windowed ? 0 : g_config.width,
                           g_config.windowed ? 0 : g_config.height);
}

bool CreateWindowAndRenderer(bool headless) {
  std::string title = kit::detail::Utf16ToUtf8(g_config.title);
  Uint32 windowFlags = headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  g_session.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      g_config.width, g_config.height, windowFlags);
  if (!g_session.window) {
    DxLogAddUtf8(std::string("DxInit: the window could not be opened: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (headless) {
    flags |= SDL_RENDERER_SOFTWARE;
  } else {
    flags |= SDL_RENDERER_ACCELERATED | (g_config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  }
  g_session.renderer = SDL_CreateRenderer(g_session.window, -1, flags);
  if (!g_session.renderer && !headless) {
    DxLogAddUtf8(std::string("DxInit: no accelerated renderer (") + SDL_GetError() + "), using software");
    g_session.renderer = SDL_CreateRenderer(g_session.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!g_session.renderer) {
    DxLogAddUtf8(std::string("DxInit: no renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(g_session.renderer, &info) == 0)
    DxLogAddUtf8("DxInit: " + std::to_string(g_config.width) + "x" + std::to_string(g_config.height) + " on the " +
                 info.name + " renderer" + (info.flags & SDL_RENDERER_PRESENTVSYNC ? " with vsync" : ""));
  return true;
}

void DestroyWindowAndRenderer() {
  if (g_session.renderer) SDL_DestroyRenderer(g_session.renderer);
  if (g_session.window) SDL_DestroyWindow(g_session.window);
  g_session.renderer = nullptr;
  g_session.window = nullptr;
}

const char* ScreenshotPath() {
  const char* path = std::getenv("QUILLMOOR_SCREENSHOT");
  return path && *path ? path : nullptr;
}

}  // namespace

namespace kit::detail {

SDL_Renderer* TheRenderer() { return g_session.renderer; }
uint64_t RendererGeneration() { return g_session.generation; }
bool BlendModeSupported(SDL_BlendMode mode) { return g_session.renderer && ProbeBlendMode(mode); }
bool KeepPresentedFrames() { return g_session.keepFrames; }

bool IsHeadless() {
  if (g_headlessSwitch) return true;
  const char* env = std::getenv("QUILLMOOR_HEADLESS");
  return env && std::string(env) == "1";
}

// Handlers belong to one session: the input and audio parts register theirs in StartInput/StartAudio,
// and DxShutdown drops them all, so a second DxInit does not deliver each event twice.
void AddEventHandler(std::function<void(const SDL_Event&)> handler) {
  if (handler) g_eventHandlers.push_back(std::move(handler));
}

}  // namespace kit::detail

int DxInit() {
  if (g_session.renderer) return 0;
  if (g_failNextInit) {
    g_failNextInit = false;
    DxLogAddUtf8("DxInit: start-up refused by the test switch");
    return -1;
  }
  const bool headless = kit::detail::IsHeadless();
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    DxLogAddUtf8(std::string("DxInit: SDL video could not start: ") + SDL_GetError());
    return -1;
  }
  if (!CreateWindowAndRenderer(headless)) {
    DestroyWindowAndRenderer();
    SDL_Quit();
    return -1;
  }
  ++g_session.generation;
  g_session.blendProbes.clear();
  g_session.closing = false;
  // Tests may ask for the presented frame after drawing on; a run of the program keeps only its last frame.
  g_session.keepFrames = g_headlessSwitch;
  ApplyWindowMode();
  SDL_ShowCursor(g_config.showCursor ? SDL_ENABLE : SDL_DISABLE);
  kit::detail::ResetDrawState();
  SDL_SetRenderDrawColor(g_session.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_session.renderer);
  kit::detail::StartInput();
  kit::detail::StartAudio();
  return 0;
}

void DxShutdown() {
  const bool running = g_session.renderer != nullptr;
  if (running) {
    kit::detail::DiscardTexturedQuads();  // drawn after the last flip: never presented
    if (ScreenshotPath()) kit::detail::SavePresentedFrame(ScreenshotPath());
    kit::detail::StopAudio();
    kit::detail::StopInput();
  }
  g_eventHandlers.clear();
  kit::detail::StopLoadWorkers();
  kit::detail::RemoveAllHandles(nullptr);
  kit::detail::ResetDrawState();
  kit::detail::ForgetPresentedFrame();
  if (running) {
    DestroyWindowAndRenderer();
    SDL_Quit();
  }
  g_session.closing = false;
  g_session.keepFrames = false;
}

int DxIsInitialised() { return g_session.renderer ? 1 : 0; }

int DxProcessMessages() {
  kit::detail::PumpLoadCompletions();
  if (!g_session.renderer) return 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      g_session.closing = true;
    }
    for (auto& handler : g_eventHandlers) handler(event);
  }
  return g_session.closing ? -1 : 0;
}

int ChangeWindowMode(int windowed) {
  g_config.windowed = windowed != 0;
  ApplyWindowMode();
  return 0;
}

int DxSetWindowTitle(const char16_t* title) {
  g_config.title = title ? title : u"";
  if (g_session.window) SDL_SetWindowTitle(g_session.window, kit::detail::Utf16ToUtf8(g_config.title).c_str());
  return 0;
}

int DxSetRunInBackground(int on) {
  g_config.runInBackground = on != 0;
  return 0;
}

int DxShowMouseCursor(int show) {
  g_config.showCursor = show != 0;
  if (g_session.renderer) SDL_ShowCursor(g_config.showCursor ? SDL_ENABLE : SDL_DISABLE);
  return 0;
}

int DxSetScreenMode(int width, int height, int, int) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    DxLogAddUtf8("DxSetScreenMode: size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
    return -1;
  }
  g_config.width = width;
  g_config.height = height;
  if (g_session.window) {
    // The renderer follows the window's new size; textures and render targets stay as they are.
    SDL_SetWindowSize(g_session.window, width, height);
    ApplyWindowMode();
  }
  return 0;
}

void DxGetScreenSize(int* width, int* height) {
  if (width) *width = g_config.width;
  if (height) *height = g_config.height;
}

int DxSetFullScreenResolutionMode(int mode) {
  g_config.fullScreenResolutionMode = mode;
  return 0;
}

// The back buffer always has the window's size, so there is no scaling for this filter to choose.
int DxSetScreenScaleFilter(int filter, int) {
  g_config.scaleFilter = filter;
  return 0;
}

int DxSelectGraphicsApi(int api) {
  g_config.graphicsApi = api;
  return 0;
}

int DxSetVSync(int on) {
  g_config.vsync = on != 0;
  if (g_session.renderer && !kit::detail::IsHeadless()) SDL_RenderSetVSync(g_session.renderer, on ? 1 : 0);
  return 0;
}

int DxSetResetOnModeChange(int on) {
  g_config.resetOnModeChange = on != 0;
  return 0;
}

int DxResetDrawArea() { return 0; }

int DxSetImageLoadOption(int option) {
  g_config.imageLoadOption = option;
  return 0;
}

int DxSetDepthTest(int on) {
  g_config.depthTest = on != 0;
  return 0;
}

int DxSetDepthWrite(int on) {
  g_config.depthWrite = on != 0;
  return 0;
}

void DxGetDesktopSize(int* width, int* height) {
  int w = 0, h = 0;
  if (kit::detail::IsHeadless()) {
    w = g_desktopWidth;
    h = g_desktopHeight;
  } else {
    // Asked before DxInit too (the start-up picks the window size from it), so video may need starting.
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (started || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
      } else {
        DxLogAddUtf8(std::string("DxGetDesktopSize: ") + SDL_GetError());
      }
      if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
      DxLogAddUtf8(std::string("DxGetDesktopSize: SDL video could not start: ") + SDL_GetError());
    }
  }
  if (width) *width = w;
  if (height) *height = h;
}

namespace kit::testing {

void EnableHeadless() { g_headlessSwitch = true; }

void SetDesktopSize(int width, int height) {
  g_desktopWidth = width;
  g_desktopHeight = height;
}

void FailNextInit(bool fail) { g_failNextInit = fail; }

std::u16string WindowTitle() { return g_config.title; }

}  // namespace kit::testing
