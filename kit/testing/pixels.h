// Pixels of the back buffer and of the frame last presented, for tests and tools. Colours are 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit::testing {

/// A pixel of the back buffer as drawn so far (whatever the draw target); 0 outside it or before DxInit.
uint32_t BackBufferPixel(int x, int y);
/// The whole back buffer, rows top-down; empty before DxInit.
std::vector<uint32_t> ReadBackBuffer(int* width, int* height);
/// A pixel of the frame last presented by DxFlipScreen (kept in headless mode, or when a screenshot was
/// asked for); 0 outside it or when no frame was kept.
uint32_t PresentedPixel(int x, int y);
/// Writes the back buffer as PNG; false when there is none or the write failed.
bool SaveBackBufferPng(const std::string& path);

}  // namespace kit::testing
