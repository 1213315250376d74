// The kit's window and system operations: start-up, shutdown, window, screen mode and message processing.
// Calls whose effect belongs to a graphics API we do not have (API choice, full-screen resolution mode,
// reset on mode change, image load option, depth) are recorded and otherwise have no effect.
#pragma once

#include <cstdint>

/// Starts the kit: opens the window (or, headless, an off-screen 32-bit surface) at the configured screen
/// mode. Returns 0, or -1 with the reason in the log.
int DxInit();
/// Ends the kit: releases every handle, closes the window and the audio device. Safe to call twice.
void DxShutdown();
/// Processes window messages. Returns non-zero once the window is closing.
int DxProcessMessages();

/// 1 windowed, 0 full screen. Before DxInit it configures; afterwards it applies.
int ChangeWindowMode(int windowed);
/// Window title in UTF-16.
int DxSetWindowTitle(const char16_t* title);
int DxSetRunInBackground(int on);
int DxShowMouseCursor(int show);
/// Client size of the window and the back buffer. After DxInit the window is resized live and every
/// image and render target is kept.
int DxSetScreenMode(int width, int height, int bitDepth, int refreshRate);
int DxSetFullScreenResolutionMode(int mode);
/// 0 nearest, 1 linear: how the back buffer is scaled into a window of another size.
int DxSetScreenScaleFilter(int filter, int param);
int DxSelectGraphicsApi(int api);
int DxSetVSync(int on);
int DxSetResetOnModeChange(int on);
int DxResetDrawArea();
int DxSetImageLoadOption(int option);
int DxSetDepthTest(int on);
int DxSetDepthWrite(int on);

/// Size of the desktop the window opens on (SDL's desktop display mode); 0x0 when unknown.
/// Headless, 1920x1080 unless a test sets another through kit/testing.
namespace kit {
void GetDesktopSize(int* width, int* height);
/// True when the last DxInit failed because no display was found: outside headless mode, SDL could offer
/// only a video driver that shows nothing (offscreen, dummy), and SDL_VIDEODRIVER did not name it. That
/// DxInit has told the user (log and standard error) in one line, with how to run without a window.
bool NoDisplayFound();
}  // namespace kit
