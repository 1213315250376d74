// Switches for running the kit without a display (headless mode, the desktop size it reports, a refused
// start-up) and what a test reads back of the window.
#pragma once

#include <string>

namespace kit::testing {

/// Headless from the next DxInit on (as QUILLMOOR_HEADLESS=1 does): SDL's dummy video driver and the
/// software renderer on an off-screen 32-bit surface, no audio device.
void EnableHeadless();
/// From the next DxInit, headless drawing reaches the software renderer call by call, as with a window,
/// instead of being recorded and rasterised only when pixels are read (off by default). For comparing the
/// two, and for benchmarks of what the renderer is sent.
void DrawEagerly(bool on);
/// Headless, the renderer operations recorded and not yet rasterised (0 when drawing eagerly).
int RecordedOperations();
/// The size kit::GetDesktopSize reports in headless mode (1920x1080 until set).
void SetDesktopSize(int width, int height);
/// When on, the next DxInit fails (returns -1, reason logged) and the switch turns itself off.
void FailNextInit(bool fail);
/// True while DxInit has succeeded and DxShutdown has not run.
bool IsInitialised();
/// The current back-buffer size.
void ScreenSize(int* width, int* height);
/// The window title last set through DxSetWindowTitle.
std::u16string WindowTitle();

}  // namespace kit::testing
