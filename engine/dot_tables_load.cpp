// LoadDotTables: img/dot.bin read whole through the virtual file system, then handed to the reader.
#include "engine/dot_tables.h"
#include "engine/whole_file.h"
#include "kit/dx_log.h"

namespace {
constexpr int64_t kMaxDotFileBytes = int64_t(16) << 20;
}  // namespace

bool LoadDotTables() {
  ResetDotTables();
  const loader::WholeFile file = loader::ReadWholeFile(u"img/dot.bin", kMaxDotFileBytes);
  if (!file.Read()) {
    kit::LogAddUtf8(std::string("img/dot.bin: ") + file.failure);
    return false;
  }
  std::string error;
  if (ParseDotTables(file.bytes.data(), file.bytes.size(), g_DotTables, error)) return true;
  kit::LogAddUtf8("img/dot.bin: " + error + "; no sprite sheet is loaded");
  return false;
}
