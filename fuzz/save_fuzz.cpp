// libFuzzer target: the save.dat reader over arbitrary bytes, into a scratch record. A refused file says
// where (an offset inside the data), and an accepted one reads back from what the writer makes of it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "records/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto record = std::make_unique<stSaveData>();
  SaveFileError error;
  if (!DecodeSaveFile(data, size, *record, error)) {
    if (error.reason.empty() || error.offset > size) __builtin_trap();
    return 0;
  }
  const std::vector<uint8_t> written = EncodeSaveFile(*record);
  static auto reread = std::make_unique<stSaveData>();
  std::memset(reread.get(), 0xA5, sizeof(stSaveData));  // every stored member must be overwritten
  if (!DecodeSaveFile(written.data(), written.size(), *reread, error)) __builtin_trap();
  if (std::memcmp(reread->World, record->World, sizeof record->World) != 0 ||
      std::memcmp(reread->SelectMapCells, record->SelectMapCells, sizeof record->SelectMapCells) != 0 ||
      std::memcmp(reread->CollectedFlags, record->CollectedFlags, sizeof record->CollectedFlags) != 0 ||
      reread->Reserved17 != record->Reserved17 || reread->ProgressMark[2] != record->ProgressMark[2])
    __builtin_trap();
  return 0;
}
