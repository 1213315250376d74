// ReadWholeFile: a data file read whole into memory with a cap on its size, the way the game's loaders
// take a file in before they parse it (the font tables excepted: they come through Tarvo::CReadFile).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/read_file.h"

namespace loader {

// The failure of a file whose size is unknown or larger than the cap; loaders may word it their own way.
inline constexpr char kAboveTheCap[] = "size unknown or above the cap";
// The failure of a file that is not there (or a null or empty path).
inline constexpr char kCannotBeOpened[] = "cannot be opened";

struct WholeFile {
  std::vector<uint8_t> bytes;
  // Why the file was not read ("cannot be opened", "size unknown or above the cap", "shorter than its
  // size"); null when it was.
  const char* failure = nullptr;

  bool Read() const { return failure == nullptr; }
};

// The file at path, opened through OpenReadFile (registry, mounts, then loose files); a null or empty path
// cannot be opened. A file larger than
// maxBytes is refused before anything is allocated.
WholeFile ReadWholeFile(const char16_t* path, int64_t maxBytes);
// The same over a file the caller opened, read from its start; null counts as "cannot be opened".
WholeFile ReadWholeFile(Tarvo::File::IReadFile* file, int64_t maxBytes);

}  // namespace loader
