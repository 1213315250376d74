// compression.dat: the msgpack list of names a mount stores compressed. The list comes from the archive or
// the mount's folder, so every count and type in it is checked, and a malformed list is logged, never thrown.
#include <memory>

#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/msgpack_view.h"
#include "engine/whole_file.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"

namespace {

// Large enough for any real list; a bigger file is refused rather than read into memory.
constexpr int64_t kMaxListBytes = 16 << 20;
// Converted names live in a 512-unit buffer: 511 units and the terminator.
constexpr size_t kNameUnits = 512;

void LogList(const std::u16string& source, const char16_t* reason) {
  kit::LogAdd((u"compression.dat of " + source + u": " + reason).c_str());
}

stCompressedFileEntry ConvertElement(const loader::MsgpackValue& element) {
  const loader::MsgpackArray fields = element.Array("an entry");
  stCompressedFileEntry entry;  // missing trailing fields keep their empty values
  if (fields.Size() > 0) entry.name = fields[0].Text("a name");
  if (fields.Size() > 1) entry.value1 = uint32_t(fields[1].UInt("a value", UINT32_MAX));
  if (fields.Size() > 2) entry.value2 = uint32_t(fields[2].UInt("a value", UINT32_MAX));
  return entry;
}

// The name as UTF-16 through a bounded buffer; false when it does not convert or needs more than 511 units.
bool WideName(const std::string& name, std::u16string& wide) {
  char16_t buffer[kNameUnits] = {};
  if (DxConvertCodePage(932, name.c_str(), 1200, buffer, sizeof buffer) < 0) return false;
  buffer[kNameUnits - 1] = 0;
  wide = buffer;
  return true;
}

}  // namespace

CompressedNameMap ParseCompressionList(const std::vector<uint8_t>& bytes, const std::u16string& source) {
  CompressedNameMap names;
  std::vector<stCompressedFileEntry> entries;
  try {
    loader::MsgpackReader reader(bytes.data(), bytes.size());
    const loader::MsgpackArray list = reader.Next("compression.dat").Array("the list");
    for (uint32_t i = 0; i < list.Size(); ++i) entries.push_back(ConvertElement(list[i]));
  } catch (const std::exception&) {
    LogList(source, entries.empty() ? u"not a readable list; no names are listed."
                                    : u"a malformed element ends the list; the names before it are listed.");
  }
  for (stCompressedFileEntry& entry : entries) {
    std::u16string wide;
    if (!WideName(entry.name, wide)) {
      LogList(source, u"a name that does not convert (or is longer than 511 units) is left out.");
      continue;
    }
    names.emplace(std::move(wide), std::move(entry));
  }
  return names;
}

CompressedNameMap LoadCompressionList(int slot, CZephyArchiveFileList* table) {
  if (slot < 0 || slot >= kMountSlotCount) return {};
  std::unique_ptr<Tarvo::File::IReadFile> file;
  std::u16string source;
  if (table) {
    file.reset(table->OpenEntry(u"compression.dat", 0, 1, 0));
    source = table->GetArchivePath();
  } else if (!g_MountSlots[slot].dir.empty()) {
    source = g_MountSlots[slot].dir + u"compression.dat";
    if (kit::RawFile* raw = DxOpenRawFile(source.c_str(), 0, 1, 0))
      file.reset(new Tarvo::File::SyncDirectReadFile(raw, source));
  }
  if (!file || !file->IsValid()) return {};
  const loader::WholeFile list = loader::ReadWholeFile(file.get(), kMaxListBytes);
  if (!list.Read()) {
    LogList(source, (AsciiToWide(list.failure) + u"; no names are listed.").c_str());
    return {};
  }
  return ParseCompressionList(list.bytes, source);
}
