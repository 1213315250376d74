// compression.dat: the msgpack list of names a mount stores compressed. The list comes from the archive or
// the mount's folder, so every count and type in it is checked, and a malformed list is logged, never thrown.
#include <msgpack.hpp>

#include <memory>

#include "engine/file_mount.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"

namespace {

// Large enough for any real list; a bigger file is refused rather than read into memory.
constexpr int64_t kMaxListBytes = 16 << 20;
// Converted names live in a 512-unit buffer: 511 units and the terminator.
constexpr size_t kNameUnits = 512;

void LogList(const std::u16string& source, const char16_t* reason) {
  DxLogAdd((u"compression.dat of " + source + u": " + reason).c_str());
}

stCompressedFileEntry ConvertElement(const msgpack::object& element) {
  if (element.type != msgpack::type::ARRAY) throw msgpack::type_error();
  const msgpack::object_array& fields = element.via.array;
  stCompressedFileEntry entry;  // missing trailing fields keep their empty values
  if (fields.size > 0) entry.name = fields.ptr[0].as<std::string>();
  if (fields.size > 1) entry.value1 = fields.ptr[1].as<uint32_t>();
  if (fields.size > 2) entry.value2 = fields.ptr[2].as<uint32_t>();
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
    // Every element takes at least one byte, so no count in a valid list exceeds the byte count; the limit
    // stops a forged count from sizing an allocation.
    const size_t n = bytes.size();
    msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), n, nullptr,
                                                    nullptr, msgpack::unpack_limit(n, n, n, n, n, 64));
    const msgpack::object& top = handle.get();
    if (top.type != msgpack::type::ARRAY) throw msgpack::type_error();
    for (uint32_t i = 0; i < top.via.array.size; ++i) entries.push_back(ConvertElement(top.via.array.ptr[i]));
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
    if (DxRawFile* raw = DxOpenRawFile(source.c_str(), 0, 1, 0))
      file.reset(new Tarvo::File::SyncDirectReadFile(raw, source));
  }
  if (!file || !file->IsValid()) return {};
  const int64_t size = file->GetSize();
  if (size < 0 || size > kMaxListBytes) {
    LogList(source, u"too large or unreadable; no names are listed.");
    return {};
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (file->Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
    LogList(source, u"cut short; no names are listed.");
    return {};
  }
  return ParseCompressionList(bytes, source);
}
