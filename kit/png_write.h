// Writing PNG files, for the screenshot at shutdown and for the content tools.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

/// Writes width x height RGBA pixels (8 bits a channel, rows top-down, tightly packed) as a PNG file.
/// The file is built in memory, written to a temporary file beside the target and renamed over it, so a
/// failed write leaves any old file whole. False (with the reason in the log) on failure.
bool WritePngFile(const std::string& utf8Path, int width, int height, const uint8_t* rgba);

}  // namespace kit
