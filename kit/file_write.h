// Whole-file writes: the bytes go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target, and the folder is flushed after the rename; so a reader never sees half a file,
// a failed write leaves the old one, and a crash leaves at most a stale temporary that the next write
// removes (never writes through: whatever sits at the temporary's name is unlinked, then the temporary is
// created exclusively).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// Writes bytes to utf8Path as a whole ("<path>.tmp" beside it, flushed, renamed over it, folder
/// flushed). False when any step fails: the target is then left as it was, no temporary stays behind, and
/// *reason (when given) says which step failed and why.
bool WriteFileWhole(const std::string& utf8Path, const std::vector<uint8_t>& bytes, std::string* reason = nullptr);
/// The same for a game path (UTF-16, '\' or '/' separators).
bool WriteFileWhole(const std::u16string& path, const std::vector<uint8_t>& bytes, std::string* reason = nullptr);

/// Renames the file source to target only when target does not exist yet: an existing target is never
/// replaced. False (source untouched) when target exists or the rename fails.
bool RenameWithoutReplace(const std::u16string& source, const std::u16string& target);

}  // namespace kit
