// Mounts arbitrary "PACK" archive bytes and compression.dat bytes, then opens and reads every name found in
// them. Input: a 16-bit little-endian length, that many archive bytes, then the folder's compression.dat.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/file_mount.h"
#include "kit/dx_log.h"

namespace {

// Set once by LLVMFuzzerInitialize; it stays empty when mkdtemp fails, and then every input is
// skipped.
std::string scratchDir;

// The file is truncated so that nothing from a longer earlier input remains; a zero size leaves an
// empty file.
void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
}

// Opens the name through the mount layer. It reads at half the size, then from the second seek
// near the end, then from the start, up to 64 whole buffers, stopping at the first short read.
void ReadThrough(const std::u16string& path) {
  std::unique_ptr<Tarvo::File::IReadFile> file(OpenReadFile(path.c_str(), 0, 1, 0));
  if (!file) return;
  uint8_t buffer[256];
  int64_t size = file->GetSize();
  file->Seek(size / 2, 0);
  file->Read(buffer, sizeof buffer);
  file->Seek(-3, 2);
  file->Read(buffer, sizeof buffer);
  file->Seek(0, 0);
  for (int i = 0; i < 64 && file->Read(buffer, sizeof buffer) == sizeof buffer; ++i) {
  }
}

// Entry names as Find sees them: each stored byte as one unit, up to the zero or the 72-byte field's end.
std::vector<std::u16string> EntryNames(const uint8_t* archive, size_t size) {
  std::vector<std::u16string> names;
  // Records are 80 bytes from offset 8, and at most 64 are listed. For example, a 100-byte archive
  // gives one record at 8 (8 + 80 = 88 ≤ 100); a second would need 168 bytes.
  for (size_t at = 8; at + 80 <= size && names.size() < 64; at += 80) {
    std::u16string name;
    for (size_t i = 0; i < 72 && archive[at + i]; ++i) name += static_cast<char16_t>(archive[at + i]);
    names.push_back(name);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  DxSetLogEnabled(0);
  std::string pattern = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                        "/archive-fuzz-XXXXXX";
  // mkdtemp rewrites the Xs of the pattern in place, so on success the pattern itself is the
  // directory's path.
  scratchDir = mkdtemp(pattern.data()) ? pattern : std::string();
  std::filesystem::create_directories(scratchDir + "/loose");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratchDir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || scratchDir.empty()) return 0;
  // The length is read low byte first and clamped to what follows. For example, 0x10 0x00 followed
  // by 5 bytes gives min(16, 5) = 5, and compression.dat is left empty.
  const size_t archiveSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  const uint8_t* archive = data + 2;
  WriteBytes(scratchDir + "/a.bin", archive, archiveSize);
  WriteBytes(scratchDir + "/loose/compression.dat", archive + archiveSize, size - 2 - archiveSize);

  // Resetting before and after each input keeps one input's mounts and listings from reaching the
  // next.
  ResetFileMountState();
  const std::u16string base(scratchDir.begin(), scratchDir.end());
  g_BaseDir = base;
  SetMountSlot(0, u"", u"a.bin");
  SetMountSlot(1, (base + u"/loose").c_str(), u"");
  MountSlot(0);
  MountSlot(1);

  std::vector<std::u16string> names = EntryNames(archive, archiveSize);
  // Adds the names the mounts read from compression.dat to those read from the archive's records.
  for (const stMount& mount : g_Mounts)
    for (const auto& listed : mount.compressed) names.push_back(listed.first);
  names.push_back(u"compression.dat");
  for (const std::u16string& name : names) {
    ReadThrough(name);
    // Each name is tried both bare and under the base directory.
    ReadThrough(base + u"/" + name);
  }
  ResetFileMountState();
  return 0;
}
