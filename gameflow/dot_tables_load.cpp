// LoadDotTables: img/dot.bin read whole through the file hooks, then handed to the reader.
#include "gameflow/dot_tables.h"

#include "kit/dx_log.h"
#include "kit/internal/hooked_file.h"

namespace {
constexpr size_t kMaxDotFileBytes = size_t(16) << 20;
}  // namespace

bool LoadDotTables() {
  ResetDotTables();
  std::vector<uint8_t> bytes;
  if (!kit::detail::ReadWholeFile(u"img/dot.bin", bytes, kMaxDotFileBytes)) {
    DxLogAddUtf8("img/dot.bin: cannot be opened or read whole");
    return false;
  }
  std::string error;
  if (ParseDotTables(bytes.data(), bytes.size(), g_DotTables, error)) return true;
  DxLogAddUtf8("img/dot.bin: " + error + "; no sprite sheet is loaded");
  return false;
}
