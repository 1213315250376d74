// libFuzzer target: the globalsave.dat reader over arbitrary bytes. A refused file says where; an accepted
// one round-trips through the writer unchanged.
#include <cstddef>
#include <cstdint>

#include "records/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stGlobalSaveData record;
  SaveFileError error;
  if (!DecodeGlobalSaveFile(data, size, record, error)) {
    if (error.reason.empty() || error.offset > size) __builtin_trap();
    return 0;
  }
  const std::vector<uint8_t> written = EncodeGlobalSaveFile(record);
  stGlobalSaveData reread;
  if (!DecodeGlobalSaveFile(written.data(), written.size(), reread, error)) __builtin_trap();
  if (EncodeGlobalSaveFile(reread) != written) __builtin_trap();
  return 0;
}
