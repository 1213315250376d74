// The kit's log file ("Log.txt" in the log folder, UTF-8; the current directory until a folder is set).
// The previous run's file is kept as "Log.prev.txt". When the file cannot be written, standard error says
// so once and takes the lines instead. Writes are ignored while the log is switched off. Headless runs with
// no folder set write to stderr, so tests leave no files behind. Safe from any thread.
#pragma once

#include <string>

/// Switches the log on (1) or off (0); on by default.
int DxSetLogEnabled(int on);
/// Folder of the log file; the file is opened on the next write after a change.
int DxSetLogFolder(const char16_t* folder);
/// Appends one line (a time stamp in ms, then the text). Control characters in the text (CR, LF, NUL, ...)
/// and bytes that are not well-formed UTF-8 are written as \xNN, so one call is always one whole line and
/// the file is always valid UTF-8; the string forms keep text past a NUL. Text past 2,048 bytes is cut and
/// ends with "... (cut, N bytes in all)". A run writes at most 16 MiB of log: the line that would pass that
/// is replaced by one saying so, and every later line is left out.
namespace kit {
void LogAdd(const char16_t* text);
void LogAdd(const std::u16string& text);
void LogAddUtf8(const std::string& text);
}  // namespace kit
