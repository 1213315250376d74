// The kit's memory counts and the process's memory figures; see kit/testing/memory.h.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/internal/memory_counters.h"
#include "kit/testing/memory.h"

namespace kit::detail {
namespace {

// Blocks from this size on are mapped for themselves.
constexpr int kMappedBlockBytes = 256 * 1024;

}  // namespace

MemoryCounters& TheMemoryCounters() {
  // Never destroyed: holders released while the program's statics are torn down still count down.
  static MemoryCounters& counters = *new MemoryCounters();
  return counters;
}

// glibc raises its mapping threshold to the size of each mapped block freed, up to 32 MiB. After the first
// decoded image was freed, later ones came from the heaps instead and stayed there once freed: the pixels of
// every image decoded stayed resident beside its texture (some 40-50 MiB in a stage). A threshold that is
// set stays where it is, and the heap trim threshold with it.
void SetUpAllocator() { mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes); }

}  // namespace kit::detail

namespace {

// The resident set and its peak from one read of /proc/self/status ("VmHWM:   123 kB"), so the peak is never
// below the resident set read with it.
void ReadResidentSet(kit::testing::ProcessMemory& memory) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) memory.peakResidentBytes = std::strtoll(line + 6, nullptr, 10) * 1024;
    if (std::strncmp(line, "VmRSS:", 6) == 0) memory.residentBytes = std::strtoll(line + 6, nullptr, 10) * 1024;
  }
  std::fclose(status);
}

// malloc_info's report names each arena once as "<heap nr=".
int64_t CountArenas() {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* report = open_memstream(&text, &size);
  if (!report) return -1;
  const bool ok = malloc_info(0, report) == 0;
  std::fclose(report);
  int64_t arenas = 0;
  for (const char* at = text; ok && (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++arenas;
  std::free(text);
  return ok ? arenas : -1;
}

}  // namespace

namespace kit::testing {

KitMemory KitMemoryUse() {
  const detail::MemoryCounters& c = detail::TheMemoryCounters();
  KitMemory use;
  use.decodedImageBytes = c.decodedImageBytes.load();
  use.textureBytes = c.textureBytes.load();
  use.textureCount = c.textureCount.load();
  use.soundBytes = c.soundBytes.load();
  use.logBytes = detail::LogHeldBytes();
  return use;
}

ProcessMemory ReadProcessMemory() {
  ProcessMemory memory;
  ReadResidentSet(memory);
  const struct mallinfo2 info = mallinfo2();
  memory.mallocInUseBytes = static_cast<int64_t>(info.uordblks + info.hblkhd);
  memory.mallocFreeBytes = static_cast<int64_t>(info.fordblks);
  memory.mallocArenas = CountArenas();
  return memory;
}

}  // namespace kit::testing
