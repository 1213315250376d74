// The kit's log file ("Log.txt" in the log folder, UTF-8). Writes are ignored while the log is switched off.
#pragma once

#include <string>

/// Switches the log on (1) or off (0); on by default.
int DxSetLogEnabled(int on);
/// Folder of the log file; the file is opened on the next write after a change.
int DxSetLogFolder(const char16_t* folder);
/// Appends one line (a time stamp in ms, then the text).
void DxLogAdd(const char16_t* text);
void DxLogAddUtf8(const std::string& text);
