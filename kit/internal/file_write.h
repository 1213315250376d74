// Whole-file writes for the kit: temporary file in the same folder, flushed, then renamed over the target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit::detail {

// False when the temporary file cannot be written or renamed; the target is then left as it was.
bool WriteFileAtomically(const std::string& utf8Path, const std::vector<uint8_t>& bytes);

}  // namespace kit::detail
