// Test seam of the kit's memory: what its big holders keep (image pixels on the CPU, textures, decoded
// sound, the log) and what the process holds as a whole, for the memory breakdown benchmark.
#pragma once

#include <cstdint>

namespace kit::testing {

/// Bytes the kit's holders keep now.
struct KitMemory {
  int64_t decodedImageBytes = 0;  ///< decoded image pixels on the CPU, waiting to become a texture
  int64_t textureBytes = 0;       ///< live textures and render targets, width x height x 4
  int64_t textureCount = 0;
  int64_t soundBytes = 0;         ///< decoded sounds and streamed music's rings
  int64_t logBytes = 0;           ///< the log's paths and file buffer
};
KitMemory KitMemoryUse();

/// The process as the system and the C allocator see it; -1 where it cannot be read.
struct ProcessMemory {
  int64_t residentBytes = -1;      ///< resident set now
  int64_t peakResidentBytes = -1;  ///< highest resident set since the process started
  int64_t mallocInUseBytes = -1;   ///< handed out by malloc and not freed (all arenas and mapped blocks)
  int64_t mallocFreeBytes = -1;    ///< freed but still held by malloc's arenas
  int64_t mallocArenas = -1;       ///< malloc arenas in use (one per thread that allocated at once, up to the limit)
};
ProcessMemory ReadProcessMemory();

}  // namespace kit::testing
