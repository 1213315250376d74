// The kit's log file ("Log.txt" in the log folder, UTF-8; the current directory until a folder is set).
// Writes are ignored while the log is switched off. Headless runs with no folder set write to stderr, so
// tests leave no files behind. Safe from any thread.
#pragma once

#include <string>

/// Switches the log on (1) or off (0); on by default.
int DxSetLogEnabled(int on);
/// Folder of the log file; the file is opened on the next write after a change.
int DxSetLogFolder(const char16_t* folder);
/// Appends one line (a time stamp in ms, then the text).
namespace kit {
void LogAdd(const char16_t* text);
void LogAddUtf8(const std::string& text);
}  // namespace kit
