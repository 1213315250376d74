// Test seams of the process services: a replacement command line and executable path, so start-up code
// can be run against a temporary folder holding its own version files and a stand-in updater.
#pragma once

#include <string>
#include <vector>

namespace kit::testing {

/// From now on kit::CommandLineArguments returns these.
void SetCommandLineArguments(std::vector<std::u16string> arguments);
/// From now on kit::ExecutablePath returns this path, and kit::GetExecutableDirectory its folder.
void SetExecutablePath(std::u16string path);
/// Back to the real command line and executable path.
void ClearProcessOverrides();

}  // namespace kit::testing
