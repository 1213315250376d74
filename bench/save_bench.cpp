// The save files: packing save.dat from the record, reading it back into a scratch record, and a whole
// stSaveData::Save (save.dat, globalsave.dat and resultsave2.dat, each flushed to disk and renamed, with
// the folder flushed) into a folder on the disk the benchmark runs from. A save runs on scene changes, so
// its time is measured against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/game_folders.h"
#include "gameflow/game_state.h"
#include "records/save_data.h"
#include "records/save_files.h"

namespace {

// A played record: every table holds values of several integer widths.
const stSaveData& PlayedRecord() {
  static const std::unique_ptr<stSaveData> record = [] {
    InitGameState();
    auto r = std::make_unique<stSaveData>(g_SaveData);
    for (int s = 0; s < kSaveSlots; ++s)
      for (int w = 0; w < kSaveWorlds; ++w)
        for (int st = 0; st < kSaveStages; ++st) {
          r->UnlockCounts[s][w][st] = st;
          r->ClearCounts[s][w][st] = st * 7;
          r->StartCounts[s][w][st] = st * 300;
        }
    r->World[0] = 1;
    return r;
  }();
  return *record;
}

void BM_PackSaveFile(benchmark::State& state) {
  const stSaveData& record = PlayedRecord();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file = EncodeSaveFile(record);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_PackSaveFile)->Unit(benchmark::kMicrosecond);

void BM_ReadSaveFile(benchmark::State& state) {
  const std::vector<uint8_t> file = EncodeSaveFile(PlayedRecord());
  auto scratch = std::make_unique<stSaveData>();
  SaveFileError error;
  for (auto _ : state) {
    *scratch = g_SaveData;  // as a load does: the scratch copy starts from the record in memory
    benchmark::DoNotOptimize(DecodeSaveFile(file.data(), file.size(), *scratch, error));
  }
}
BENCHMARK(BM_ReadSaveFile)->Unit(benchmark::kMicrosecond);

void BM_WholeSave(benchmark::State& state) {
  std::string folder = (std::filesystem::current_path() / "save_bench.XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no folder for the save files");
    return;
  }
  g_SaveFolder = std::u16string(folder.begin(), folder.end()) + u"/";
  g_SaveData = PlayedRecord();
  for (auto _ : state) g_SaveData.Save();
  state.counters["written"] = LastSaveWritten() ? 1 : 0;
  g_SaveFolder.clear();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond);

}  // namespace
