// Whole-file writes: the bytes go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target, so a reader never sees half a file and a failed write leaves the old one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// False when the temporary file cannot be written or renamed; the target is then left as it was.
bool WriteFileWhole(const std::string& utf8Path, const std::vector<uint8_t>& bytes);

}  // namespace kit
