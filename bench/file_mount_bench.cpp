// Finding and opening names in a 5,000-entry archive: the hash index built at mount time against a scan of
// the table (with heap allocations per look-up), opening and reading a small entry against a positional
// read on a file kept open, the whole OpenReadFile road, and the mount itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/alloc_counter.h"
#include "engine/file_mount.h"
#include "kit/dx_file.h"
#include "tests/support/temp_folder.h"
#include "tools/pack/pack_writer.h"

namespace {

constexpr int kEntries = 5000;

struct Fixture {
  testsupport::TempFolder dir;
  std::vector<pack::PackItem> items;
  std::vector<std::u16string> paths;
  std::u16string archive;

  Fixture() {
    for (int i = 0; i < kEntries; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "STAGE\\WORLD%02d\\%04d.DSM", i % 7, i);
      items.push_back({name, {uint8_t(i), uint8_t(i >> 8), 1, 2, 3, 4, 5, 6}});
      std::snprintf(name, sizeof name, "stage/world%02d/%04d.dsm", i % 7, i);
      paths.push_back(testsupport::Wide(name));
    }
    archive = testsupport::Wide(dir.WriteBytes("big.bin", pack::WritePackArchive(items)));
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_ArchiveFindIndexed(benchmark::State& state) {
  Fixture& f = TheFixture();
  CZephyArchiveFileList table(f.archive, u"");
  table.Load();
  size_t i = 0;
  const long before = HeapAllocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.Find(f.paths[i], false));
    i = (i + 7919) % kEntries;
  }
  state.counters["allocs/find"] = double(HeapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_ArchiveFindIndexed);

// Open an 8-byte entry, read it, close it: within a small factor of the positional read below.
void BM_ArchiveOpenAndReadEntry(benchmark::State& state) {
  Fixture& f = TheFixture();
  CZephyArchiveFileList table(f.archive, u"");
  table.Load();
  size_t i = 0;
  uint8_t buffer[8];
  for (auto _ : state) {
    std::unique_ptr<Tarvo::File::IReadFile> file(table.OpenEntry(f.paths[i], 0, 1, 0));
    benchmark::DoNotOptimize(file->Read(buffer, sizeof buffer));
    i = (i + 7919) % kEntries;
  }
}
BENCHMARK(BM_ArchiveOpenAndReadEntry);

// The floor: 8 bytes read at an entry's offset from the archive file, already open.
void BM_PositionalReadOnOpenFile(benchmark::State& state) {
  Fixture& f = TheFixture();
  CZephyArchiveFileList table(f.archive, u"");
  table.Load();
  kit::RawFile* file = DxOpenRawFile(f.archive.c_str(), 0, 1, 0);
  size_t i = 0;
  uint8_t buffer[8];
  for (auto _ : state) {
    benchmark::DoNotOptimize(kit::ReadRawFileAt(file, table.GetEntryOffset(int(i)), buffer, sizeof buffer));
    i = (i + 7919) % kEntries;
  }
  DxCloseRawFile(file);
}
BENCHMARK(BM_PositionalReadOnOpenFile);

// What a walk over the entries costs: the same key, compared with every name until one matches.
void BM_ArchiveFindLinearScan(benchmark::State& state) {
  Fixture& f = TheFixture();
  size_t i = 0;
  for (auto _ : state) {
    std::string key;
    for (char16_t c : f.paths[i]) key += c == u'/' ? '\\' : (c >= u'a' && c <= u'z') ? char(c - 32) : char(c);
    int found = -1;
    for (int e = 0; e < kEntries && found < 0; ++e)
      if (std::strncmp(f.items[e].name.c_str(), key.c_str(), 72) == 0) found = e;
    benchmark::DoNotOptimize(found);
    i = (i + 7919) % kEntries;
  }
}
BENCHMARK(BM_ArchiveFindLinearScan);

void BM_OpenReadFileFromArchive(benchmark::State& state) {
  Fixture& f = TheFixture();
  ResetFileMountState();
  g_BaseDir = f.dir.WidePath();
  SetMountSlot(15, u"data", u"big.bin");
  MountSlot(15);
  size_t i = 0;
  uint8_t buffer[8];
  for (auto _ : state) {
    std::unique_ptr<Tarvo::File::IReadFile> file(OpenReadFile(f.paths[i].c_str(), 0, 1, 0));
    benchmark::DoNotOptimize(file->Read(buffer, sizeof buffer));
    i = (i + 7919) % kEntries;
  }
  ResetFileMountState();
}
BENCHMARK(BM_OpenReadFileFromArchive);

void BM_MountArchive(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    CZephyArchiveFileList table(f.archive, u"");
    benchmark::DoNotOptimize(table.Load());
  }
}
BENCHMARK(BM_MountArchive)->Unit(benchmark::kMicrosecond);

}  // namespace
