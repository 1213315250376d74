// LoadDotTables: img/dot.bin read whole through the virtual file system, then handed to the reader.
#include <vector>

#include "engine/read_file.h"
#include "gameflow/dot_tables.h"
#include "kit/dx_log.h"

namespace {
constexpr int64_t kMaxDotFileBytes = int64_t(16) << 20;
}  // namespace

bool LoadDotTables() {
  // The tables are emptied first, so every failing return below leaves them empty.
  ResetDotTables();
  Tarvo::File::SyncReadFile file(u"img/dot.bin");
  if (!file.IsValid()) {
    DxLogAddUtf8("img/dot.bin: cannot be opened");
    return false;
  }
  const int64_t size = file.GetSize();
  // A negative size means unknown. The 16 MiB cap also keeps the uint32_t cast passed to Read
  // exact.
  if (size < 0 || size > kMaxDotFileBytes) {
    DxLogAddUtf8("img/dot.bin: size unknown or too large");
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A short read fails outright rather than parsing a zero-filled tail.
  if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
    DxLogAddUtf8("img/dot.bin: shorter than its size");
    return false;
  }
  std::string error;
  if (ParseDotTables(bytes.data(), bytes.size(), g_DotTables, error)) return true;
  // On failure, ParseDotTables has already left g_DotTables empty.
  DxLogAddUtf8("img/dot.bin: " + error + "; no sprite sheet is loaded");
  return false;
}
