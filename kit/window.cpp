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
#include <string_view>
#include <utility>
#include <vector>

#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/internal/async_jobs.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/frame_recording.h"
#include "kit/internal/handle_table.h"
#include "kit/internal/memory_counters.h"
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
  bool noDisplayFound = false;  // the last DxInit failed for want of a display
  std::vector<std::function<void(const SDL_Event&)>> eventHandlers;
};

// What tests switch. The headless switch is read by the log from any thread and never switched back, so it
// stays an atomic outside any reset.
struct TestSwitches {
  std::atomic<bool> headless{false};
  bool drawEagerly = false;
  bool failNextInit = false;
  int desktopWidth = 1920;
  int desktopHeight = 1080;
};

KitConfig config;
Session session;
TestSwitches switches;

// Whether the renderer takes a custom blend mode; the software renderer takes none, and others refuse some
// combinations (OpenGL: colour and alpha must share one operation). Probed once per mode and session.
bool ProbeBlendMode(SDL_BlendMode mode) {
  for (const auto& entry : session.blendProbes)
    if (entry.first == mode) return entry.second;
  bool ok = false;
  if (SDL_Texture* probe =
          SDL_CreateTexture(session.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    ok = SDL_SetTextureBlendMode(probe, mode) == 0;
    SDL_DestroyTexture(probe);
  }
  session.blendProbes.emplace_back(mode, ok);
  return ok;
}

void ApplyWindowMode() {
  if (!session.window) return;
  kit::detail::FlushTexturedQuads();  // quads queued before are drawn at the size they were queued for
  kit::detail::RenderRecordedBeforeChange();  // and so is what was recorded
  SDL_SetWindowFullscreen(session.window, config.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Full screen keeps the back buffer at the screen mode and lets SDL scale it to the desktop.
  SDL_RenderSetLogicalSize(session.renderer, config.windowed ? 0 : config.width,
                           config.windowed ? 0 : config.height);
}

bool CreateWindowAndRenderer(bool headless) {
  std::string title = kit::detail::Utf16ToUtf8(config.title);
  Uint32 windowFlags = headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  session.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      config.width, config.height, windowFlags);
  if (!session.window) {
    kit::LogAddAndTellUser(std::string("DxInit: the window could not be opened: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (headless) {
    flags |= SDL_RENDERER_SOFTWARE;
  } else {
    flags |= SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  }
  session.renderer = SDL_CreateRenderer(session.window, -1, flags);
  if (!session.renderer && !headless) {
    kit::LogAddUtf8(std::string("DxInit: no accelerated renderer (") + SDL_GetError() + "), using software");
    session.renderer = SDL_CreateRenderer(session.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!session.renderer) {
    kit::LogAddAndTellUser(std::string("DxInit: no renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(session.renderer, &info) == 0)
    kit::LogAddUtf8("DxInit: " + std::to_string(config.width) + "x" + std::to_string(config.height) + " on the " +
                    info.name + " renderer" + (info.flags & SDL_RENDERER_PRESENTVSYNC ? " with vsync" : "") +
                    " (video driver " + SDL_GetCurrentVideoDriver() + ")");
  return true;
}

// With no display to reach, SDL falls back to a video driver that shows nothing (offscreen, dummy), and the
// game would run unseen until killed. A driver the user named (SDL_VIDEODRIVER) is what they asked for.
bool FellBackToNoDisplay() {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (named && *named) return false;
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return driver == "offscreen" || driver == "dummy";
}

void DestroyWindowAndRenderer() {
  if (session.renderer) SDL_DestroyRenderer(session.renderer);
  if (session.window) SDL_DestroyWindow(session.window);
  session.renderer = nullptr;
  session.window = nullptr;
}

const char* ScreenshotPath() {
  const char* path = std::getenv("QUILLMOOR_SCREENSHOT");
  return path && *path ? path : nullptr;
}

}  // namespace

namespace kit::detail {

SDL_Renderer* TheRenderer() { return session.renderer; }
uint64_t RendererGeneration() { return session.generation; }
bool BlendModeSupported(SDL_BlendMode mode) { return session.renderer && ProbeBlendMode(mode); }
bool KeepPresentedFrames() { return session.keepFrames; }

bool IsHeadless() {
  if (switches.headless) return true;
  const char* env = std::getenv("QUILLMOOR_HEADLESS");
  return env && std::string(env) == "1";
}

// Handlers belong to one session: the input and audio parts register theirs in StartInput/StartAudio,
// and DxShutdown drops them all, so a second DxInit does not deliver each event twice.
void AddEventHandler(std::function<void(const SDL_Event&)> handler) {
  if (handler) session.eventHandlers.push_back(std::move(handler));
}

}  // namespace kit::detail

int DxInit() {
  if (session.renderer) return 0;
  session.noDisplayFound = false;
  if (switches.failNextInit) {
    switches.failNextInit = false;
    kit::LogAddUtf8("DxInit: start-up refused by the test switch");
    return -1;
  }
  kit::detail::SetUpAllocator();
  const bool headless = kit::detail::IsHeadless();
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    kit::LogAddAndTellUser(std::string("DxInit: SDL video could not start: ") + SDL_GetError());
    return -1;
  }
  if (!headless && FellBackToNoDisplay()) {
    session.noDisplayFound = true;
    kit::LogAddAndTellUser("No display was found; QUILLMOOR_HEADLESS=1 runs the game without a window.");
    SDL_Quit();
    return -1;
  }
  if (!CreateWindowAndRenderer(headless)) {
    DestroyWindowAndRenderer();
    SDL_Quit();
    return -1;
  }
  ++session.generation;
  session.blendProbes.clear();
  session.closing = false;
  // Tests may ask for the presented frame after drawing on; a run of the program keeps only its last frame.
  session.keepFrames = switches.headless;
  ApplyWindowMode();
  SDL_ShowCursor(config.showCursor ? SDL_ENABLE : SDL_DISABLE);
  kit::detail::ResetDrawState();
  SDL_SetRenderDrawColor(session.renderer, 0, 0, 0, 255);
  SDL_RenderClear(session.renderer);
  // Headless, frames are rasterised only when their pixels are read.
  if (headless && !switches.drawEagerly)
    kit::detail::StartFrameRecording(session.keepFrames || ScreenshotPath() != nullptr);
  kit::detail::StartInput();
  kit::detail::StartAudio();
  return 0;
}

void DxShutdown() {
  const bool running = session.renderer != nullptr;
  if (running) {
    kit::detail::DiscardTexturedQuads();  // drawn after the last flip: never presented
    if (ScreenshotPath()) kit::detail::SavePresentedFrame(ScreenshotPath());
    kit::detail::StopFrameRecording();
    kit::detail::StopAudio();
    kit::detail::StopInput();
  }
  session.eventHandlers.clear();
  kit::detail::StopLoadWorkers();
  kit::detail::RemoveAllHandles(nullptr);
  kit::detail::ResetDrawState();
  kit::detail::ForgetPresentedFrame();
  if (running) {
    DestroyWindowAndRenderer();
    SDL_Quit();
  }
  session.closing = false;
  session.keepFrames = false;
}

int DxProcessMessages() {
  kit::detail::PumpLoadCompletions(kit::detail::kFramePumpBudgetBytes);
  if (!session.renderer) return 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      session.closing = true;
    }
    for (auto& handler : session.eventHandlers) handler(event);
  }
  return session.closing ? -1 : 0;
}

int ChangeWindowMode(int windowed) {
  config.windowed = windowed != 0;
  ApplyWindowMode();
  return 0;
}

// The game sets its title once a second; an unchanged title costs no conversion and no call.
int DxSetWindowTitle(const char16_t* title) {
  const std::u16string_view text = title ? title : u"";
  if (session.window && text == config.title) return 0;
  config.title = text;
  if (session.window) SDL_SetWindowTitle(session.window, kit::detail::Utf16ToUtf8(config.title).c_str());
  return 0;
}

int DxSetRunInBackground(int on) {
  config.runInBackground = on != 0;
  return 0;
}

int DxShowMouseCursor(int show) {
  config.showCursor = show != 0;
  if (session.renderer) SDL_ShowCursor(config.showCursor ? SDL_ENABLE : SDL_DISABLE);
  return 0;
}

int DxSetScreenMode(int width, int height, int, int) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    kit::LogAddUtf8("DxSetScreenMode: size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
    return -1;
  }
  config.width = width;
  config.height = height;
  if (session.window) {
    // The renderer follows the window's new size; textures and render targets stay as they are.
    kit::detail::RenderRecordedBeforeChange();  // drawn at the size it was recorded for
    SDL_SetWindowSize(session.window, width, height);
    ApplyWindowMode();
  }
  return 0;
}

int DxSetFullScreenResolutionMode(int mode) {
  config.fullScreenResolutionMode = mode;
  return 0;
}

// The back buffer always has the window's size, so there is no scaling for this filter to choose.
int DxSetScreenScaleFilter(int filter, int) {
  config.scaleFilter = filter;
  return 0;
}

int DxSelectGraphicsApi(int api) {
  config.graphicsApi = api;
  return 0;
}

int DxSetVSync(int on) {
  config.vsync = on != 0;
  if (session.renderer && !kit::detail::IsHeadless()) SDL_RenderSetVSync(session.renderer, on ? 1 : 0);
  return 0;
}

int DxSetResetOnModeChange(int on) {
  config.resetOnModeChange = on != 0;
  return 0;
}

int DxResetDrawArea() { return 0; }

int DxSetImageLoadOption(int option) {
  config.imageLoadOption = option;
  return 0;
}

int DxSetDepthTest(int on) {
  config.depthTest = on != 0;
  return 0;
}

int DxSetDepthWrite(int on) {
  config.depthWrite = on != 0;
  return 0;
}

bool kit::NoDisplayFound() { return session.noDisplayFound; }

void kit::GetDesktopSize(int* width, int* height) {
  int w = 0, h = 0;
  if (kit::detail::IsHeadless()) {
    w = switches.desktopWidth;
    h = switches.desktopHeight;
  } else {
    // Asked before DxInit too (the start-up picks the window size from it), so video may need starting.
    // Once started it stays started for DxInit (DxShutdown's SDL_Quit ends it): SDL's X11 driver, stopped
    // and started again at once, sometimes fails to start, and SDL then opens no window at all.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
      } else {
        kit::LogAddUtf8(std::string("kit::GetDesktopSize: ") + SDL_GetError());
      }
    } else {
      kit::LogAddUtf8(std::string("kit::GetDesktopSize: SDL video could not start: ") + SDL_GetError());
    }
  }
  if (width) *width = w;
  if (height) *height = h;
}

namespace kit::testing {

void EnableHeadless() { switches.headless = true; }

void DrawEagerly(bool on) { switches.drawEagerly = on; }

void SetDesktopSize(int width, int height) {
  switches.desktopWidth = width;
  switches.desktopHeight = height;
}

void FailNextInit(bool fail) { switches.failNextInit = fail; }

std::u16string WindowTitle() { return config.title; }

bool IsInitialised() { return session.renderer != nullptr; }

void ScreenSize(int* width, int* height) {
  if (width) *width = config.width;
  if (height) *height = config.height;
}

}  // namespace kit::testing
