// Process and file services of the start-up and the updater hand-over: the command line, process ids,
// waiting for another process, starting a program, and the small file operations beside the executable.
// Paths are the game's UTF-16 paths ('\' or '/' separators); programs start from an argument vector,
// never through a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

/// The process's command-line arguments, the program name first (from /proc/self/cmdline, UTF-8 taken
/// as UTF-16). Tests can replace them through kit/testing/process.h.
std::vector<std::u16string> CommandLineArguments();
/// Full path of the running executable; empty when it cannot be had. Replaceable by tests.
std::u16string ExecutablePath();
/// This process's id.
int CurrentProcessId();

/// Waits at most timeoutMs for the process pid to end. True when it has ended or does not exist (nothing
/// to wait for); false when it is still running after the bound or pid is not a valid id.
bool WaitForProcessExit(int pid, int timeoutMs);

/// Starts program with the given arguments (argv[0] is the program path itself), inheriting the
/// environment. Returns the new process's id only once the program really runs: a missing or
/// non-executable file gives -1 and nothing is left running.
int LaunchProgram(const std::u16string& program, const std::vector<std::u16string>& arguments);

/// True when path names an existing file or folder.
bool FileExists(const std::u16string& path);
/// Opens path for writing at its end and closes it again (a missing file is created); false when it
/// cannot be opened that way.
bool ProbeFileWritable(const std::u16string& path);
/// Puts the file source in the place and under the name of target in one step (rename over it), keeping
/// target's permission bits, and flushes the folder. False, with both files unchanged, on failure.
bool ReplaceFile(const std::u16string& source, const std::u16string& target);
/// Creates one folder level; true when it exists afterwards.
bool CreateFolder(const std::u16string& path);
/// The first line of a text file, read up to maxBytes, without its line end ("\n", "\r\n" or a last
/// "\r", as a text-mode read on Windows, where the files are written, gives it); nullopt when the file
/// cannot be opened or holds nothing at all.
std::optional<std::string> ReadFirstLine(const std::u16string& path, size_t maxBytes = 4096);

}  // namespace kit
