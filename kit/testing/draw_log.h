// A log of what the kit was asked to draw, for tests that check draw calls rather than pixels.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kit::testing {

/// One draw call with the draw state in force.
///  "quad":  x/y are the corners top-left, top-right, bottom-right, bottom-left; handle is the image drawn;
///           source and srcX/Y/W/H the image its rectangle was cut from and that rectangle.
///  "box":   x/y are the corners top-left, top-right, bottom-right, bottom-left; color the box colour;
///           filled 1 for a filled box.
///  "gauge": x[0]/y[0] the centre, x[1] the start and x[2] the end percent, x[3] the scale.
///  "clear": color the clear colour (0xAARRGGBB); handle the draw target (-2 the back buffer).
struct DrawCall {
  std::string op;
  int handle = -1;
  float x[4] = {0, 0, 0, 0};
  float y[4] = {0, 0, 0, 0};
  int blendMode = 0;
  int blendParam = 0;
  int red = 255, green = 255, blue = 255;
  int filter = 0;
  float depth = 0;
  uint32_t color = 0;
  int source = -1;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  int filled = 0;
};

/// Starts recording (clearing the log); recording lasts until StopDrawLog, across DxShutdown and DxInit.
void StartDrawLog();
void StopDrawLog();
const std::vector<DrawCall>& DrawLog();
void ClearDrawLog();

/// Prints a call on one line, so a failing comparison shows the whole call.
void PrintTo(const DrawCall& call, std::ostream* out);

}  // namespace kit::testing
