// The case-insensitive path search behind DxOpenRawFile.
#pragma once

#include <string>

namespace kit::detail {

// The existing path whose components equal those of path ignoring ASCII case (each component taken as
// spelled when it exists as such). Empty when some component has no match. '/' separators.
std::string FindPathIgnoringCase(const std::string& path);

}  // namespace kit::detail
