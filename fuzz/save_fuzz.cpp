// libFuzzer target: the save.dat reader over arbitrary bytes, into a scratch record. A refused file says
// where (an offset inside the data), and an accepted one writes back at its full, fixed size.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gameflow/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto record = std::make_unique<stSaveData>();
  SaveFileError error;
  if (!DecodeSaveFile(data, size, *record, error)) {
    if (error.reason.empty() || error.offset > size) __builtin_trap();
    return 0;
  }
  const std::vector<uint8_t> written = EncodeSaveFile(*record);
  auto reread = std::make_unique<stSaveData>();
  if (!DecodeSaveFile(written.data(), written.size(), *reread, error)) __builtin_trap();
  if (EncodeSaveFile(*reread) != written) __builtin_trap();
  return 0;
}
