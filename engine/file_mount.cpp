// Mount slots, the mount table, OpenReadFile and the file-hook table; see file_mount.h. The compressed-name
// lists are read in compression_list.cpp.
#include "engine/file_mount.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/encoding.h"
#include "engine/scene_frame.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/process.h"

// Start values live in ResetFileMountState.
std::u16string g_BaseDir;
stMountSlot g_MountSlots[kMountSlotCount];
std::vector<stMount> g_Mounts;
std::unordered_map<std::u16string, int> g_MemoryFileRegistry;
std::mutex g_MemoryFileMutex;
uint8_t g_ArchiveOnly;

namespace {

// The part of an absolute path below g_BaseDir, less one leading separator. The base must be followed by a
// separator (or end the path): "/opt/game" does not claim "/opt/game2/x".
std::optional<std::u16string> RelativeToBase(const std::u16string& path) {
  const std::u16string& base = g_BaseDir;
  if (base.empty() || path.size() < base.size() || path.compare(0, base.size(), base) != 0) return std::nullopt;
  if (path.size() == base.size()) return std::u16string();
  const char16_t next = path[base.size()];
  if (next != u'/' && next != u'\\') return std::nullopt;
  return path.substr(base.size() + 1);
}

bool IsAbsolute(const std::u16string& path) {
  return !path.empty() && (path[0] == u'/' || path[0] == u'\\' || path.find(u':') != std::u16string::npos);
}

// The name searched in the registry and the mounts: the path itself when relative, its part below the base
// folder when absolute, none for an absolute path elsewhere.
std::optional<std::u16string> SearchKey(const std::u16string& path) {
  if (!IsAbsolute(path)) return path;
  return RelativeToBase(path);
}

// The memory the registry serves for key: its handle's contents once loaded, none (null) before that or
// when it holds nothing.
struct RegisteredMemory {
  const void* memory = nullptr;
  int64_t size = 0;
};
RegisteredMemory FindRegistered(const std::u16string& key) {
  std::lock_guard<std::mutex> lock(g_MemoryFileMutex);
  auto it = g_MemoryFileRegistry.find(key);
  if (it == g_MemoryFileRegistry.end() || DxGetAsyncLoadState(it->second) != 0) return {};
  const void* memory = DxGetFileHandleMemory(it->second);
  const int64_t size = DxGetFileHandleMemorySize(it->second);
  if (!memory || size == 0) return {};
  return {memory, size};
}

// Keeps the first reason that is not a plain miss: a path that exists but cannot be read says why.
void NoteFailure(std::string* failure, std::string reason) {
  if (failure && failure->empty()) *failure = std::move(reason);
}

// Keeps the first errno that is not a plain miss, as NoteFailure keeps the first reason.
void NoteError(int* error, int value) {
  if (error && *error == 0 && value != ENOENT && value != ENOTDIR) *error = value;
}

Tarvo::File::IReadFile* OpenLoose(const std::u16string& path, std::string* failure, int* error) {
  // A caller that asks why words the failure itself; every other open logs a path that is no regular file.
  kit::FileOpenFailure why;
  kit::RawFile* stream = failure ? kit::OpenRawFile(path, &why) : DxOpenRawFile(path.c_str(), 0, 0, 0);
  if (stream) return new Tarvo::File::SyncDirectReadFile(stream, path);
  if (!failure) NoteError(error, errno);
  if (!why.missing) NoteFailure(failure, std::move(why.reason));
  return nullptr;
}

// The rest of key below a mount's folder when key starts with it, compared as the loose lookup finds a
// folder (ASCII case ignored, '\\' as '/'); none otherwise.
std::optional<std::u16string> BelowMountFolder(const std::u16string& key, const std::u16string& dir) {
  if (dir.empty() || key.size() <= dir.size()) return std::nullopt;
  for (size_t i = 0; i < dir.size(); ++i) {
    if (AsciiLower(key[i] == u'\\' ? u'/' : key[i]) != AsciiLower(dir[i])) return std::nullopt;
  }
  return key.substr(dir.size());
}

bool IsFound(const Tarvo::File::IReadFile* file) { return file != nullptr; }
bool IsFound(const std::u16string& identity) { return !identity.empty(); }

// The one search behind every open and identity lookup, so an identity names the file the open reads: the
// registry, the mounts in slot order (each archive, then its folder), then the path itself as a loose file.
// A name a mount lists as compressed is stored so, which this game cannot read: the search ends there with
// nothing rather than finding a stale copy further on. Each of the finder's places gives what it found there
// or an empty value; the first found ends the search.
template <class Finder>
auto SearchPlaces(const std::u16string& whole, Finder& finder) -> decltype(finder.Loose(whole, false)) {
  using Found = decltype(finder.Loose(whole, false));
  const std::optional<std::u16string> key = SearchKey(whole);
  if (!key) return g_ArchiveOnly ? Found{} : finder.Loose(whole, false);
  if (Found found = finder.Registry(*key); IsFound(found)) return found;
  for (const stMount& mount : g_Mounts) {
    const bool loose = !g_ArchiveOnly && !mount.dir.empty();
    if (mount.compressed.count(*key) != 0 && (mount.table || loose)) return finder.Compressed();
    if (mount.table) {
      if (Found found = finder.Archive(*mount.table, *key); IsFound(found)) return found;
    }
    if (loose) {
      if (Found found = finder.Loose(mount.dir + *key, true); IsFound(found)) return found;
    }
  }
  if (g_ArchiveOnly) return Found{};
  // A path through a mount folder's own name from the game folder ("data/img/bg.png") names that mount's
  // file, which its archive serves before the folder: the loose copy the archive shadows would be a second
  // file for one name.
  for (const stMount& mount : g_Mounts) {
    const std::optional<std::u16string> inner = mount.table ? BelowMountFolder(*key, mount.dir) : std::nullopt;
    if (!inner) continue;
    if (mount.compressed.count(*inner) != 0) return finder.Compressed();
    if (Found found = finder.Archive(*mount.table, *inner); IsFound(found)) return found;
  }
  return finder.Loose(whole, false);
}

// Opens what the search finds. *mounted: whether a mount or the registry served it; *failure (the words) or
// *error (the errno), when given, say why nothing opened: the reason of the first place that has the path
// but could not read it.
struct OpenFinder {
  int o1, o2, o3;
  bool* mounted;
  std::string* failure;
  int* error;

  Tarvo::File::IReadFile* Registry(const std::u16string& key) {
    const RegisteredMemory found = FindRegistered(key);
    return Served(found.memory ? new Tarvo::File::MemoryReadFile(found.memory, found.size) : nullptr, true);
  }
  Tarvo::File::IReadFile* Archive(CZephyArchiveFileList& table, const std::u16string& key) {
    return Served(table.OpenEntry(key, o1, o2, o3), true);
  }
  Tarvo::File::IReadFile* Loose(const std::u16string& path, bool inMount) {
    return Served(OpenLoose(path, failure, error), inMount);
  }
  Tarvo::File::IReadFile* Compressed() {
    NoteFailure(failure, "stored compressed, which this game cannot read");
    return nullptr;
  }
  Tarvo::File::IReadFile* Served(Tarvo::File::IReadFile* file, bool inMount) {
    if (file && mounted) *mounted = inMount;
    return file;
  }
};

// Names what the search finds without opening it.
struct IdentityFinder {
  std::u16string Registry(const std::u16string& key) {
    return FindRegistered(key).memory ? u"memory " + key : std::u16string();
  }
  std::u16string Archive(CZephyArchiveFileList& table, const std::u16string& key) {
    const int index = table.Find(key, false);
    if (index < 0) return {};
    return u"pack " + table.GetArchivePath() + u"#" + AsciiToWide(std::to_string(index));
  }
  std::u16string Loose(const std::u16string& path, bool) {
    const std::optional<kit::RawFileId> id = kit::FindRawFile(path);
    if (!id) return {};
    return u"file " + AsciiToWide(std::to_string(id->device) + ":" + std::to_string(id->file));
  }
  std::u16string Compressed() { return {}; }
};

Tarvo::File::IReadFile* OpenTraced(const char16_t* path, int o1, int o2, int o3, bool* mounted,
                                   std::string* failure, int* error = nullptr) {
  if (!path) return nullptr;
  OpenFinder finder{o1, o2, o3, mounted, failure, error};
  return SearchPlaces(std::u16string(path), finder);
}

// Files the mounts must all give (SetStartUpDataFiles); none until the start-up names them.
std::vector<std::u16string> startUpDataFiles;

std::vector<std::u16string> MissingStartUpFiles() {
  std::vector<std::u16string> missing;
  for (const std::u16string& path : startUpDataFiles)
    if (!std::unique_ptr<Tarvo::File::IReadFile>(OpenReadFile(path.c_str(), 0, 1, 0))) missing.push_back(path);
  return missing;
}

std::u16string Joined(const std::vector<std::u16string>& items, const std::u16string& separator) {
  std::u16string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : std::u16string()) + items[i];
  return out;
}

std::u16string WithForwardSlashes(const char16_t* text) {
  std::u16string s = text ? text : u"";
  ReplaceWideChar(s, u'\\', u'/');
  return s;
}

}  // namespace

void ReplaceWideChar(std::u16string& text, char16_t from, char16_t to) {
  std::replace(text.begin(), text.end(), from, to);
}

Tarvo::File::IReadFile* OpenReadFile(const char16_t* path, int option1, int option2, int option3) {
  return OpenTraced(path, option1, option2, option3, nullptr, nullptr);
}

std::u16string ReadFileIdentity(const char16_t* path) {
  if (!path) return {};
  IdentityFinder finder;
  return SearchPlaces(std::u16string(path), finder);
}

ReadFileOpening OpenReadFileWithReason(const char16_t* path) {
  ReadFileOpening out;
  out.file.reset(OpenTraced(path, 0, 1, 0, &out.mounted, &out.failure));
  if (out.file) {
    out.failure.clear();
  } else if (out.failure.empty()) {
    out.failure = std::strerror(ENOENT);
  }
  return out;
}

void SetMountSlot(int slot, const char16_t* dir, const char16_t* archiveFile) {
  if (g_EngineReady) return;
  if (slot < 0 || slot >= kMountSlotCount) {
    kit::LogAdd(u"A mount slot outside 0..15 was ignored.");
    return;
  }
  stMountSlot& s = g_MountSlots[slot];
  s.dir = WithForwardSlashes(dir);
  if (!s.dir.empty() && s.dir.back() != u'/') s.dir += u'/';
  s.archive = WithForwardSlashes(archiveFile);
}

bool MountSlot(int slot, std::u16string* refusal) {
  if (slot < 0 || slot >= kMountSlotCount) return true;
  const stMountSlot& s = g_MountSlots[slot];
  bool unreadable = false;
  if (!s.archive.empty()) {
    auto table = std::make_shared<CZephyArchiveFileList>(g_BaseDir + u"/" + s.archive, s.dir);
    if (table->Load()) {
      CompressedNameMap compressed = LoadCompressionList(slot, table.get());
      g_Mounts.push_back(stMount{std::move(table), s.dir, std::move(compressed)});
      return true;
    }
    unreadable = table->IsUnreadable();
    if (refusal && !table->Refusal().empty()) *refusal = s.archive + u" is refused (" + table->Refusal() + u")";
  }
  if (!s.dir.empty()) g_Mounts.push_back(stMount{nullptr, s.dir, LoadCompressionList(slot, nullptr)});
  // An archive that is there but cannot be read is fatal unless a folder stands in for it.
  return !unreadable || (!s.dir.empty() && !g_ArchiveOnly && kit::FileExists(s.dir));
}

void SetStartUpDataFiles(std::vector<std::u16string> paths) { startUpDataFiles = std::move(paths); }

std::u16string MountAllSlots() {
  std::vector<std::u16string> refused, found, lookedFor;
  bool reachable = true;
  for (int slot = 0; slot < kMountSlotCount; ++slot) {
    const stMountSlot& s = g_MountSlots[slot];
    for (const std::u16string* name : {&s.archive, &s.dir})
      if (!name->empty()) lookedFor.push_back(*name);
    const size_t before = g_Mounts.size();
    std::u16string refusal;
    reachable = MountSlot(slot, &refusal) && reachable;
    if (!refusal.empty()) refused.push_back(std::move(refusal));
    if (g_Mounts.size() == before) continue;
    const stMount& mount = g_Mounts.back();
    if (mount.table || kit::FileExists(mount.dir)) found.push_back(mount.table ? s.archive : mount.dir);
  }
  // A slot that cannot be reached has refused its archive: that alone is why, and nothing is opened.
  if (!reachable) return Joined(refused, u"; ");
  const std::vector<std::u16string> missing = MissingStartUpFiles();
  if (missing.empty()) return {};
  // Data without one of the start-up's files is a broken install: the game would run white and empty.
  const std::u16string lacks = u"what was found (" + Joined(found, u", ") + u") lacks " + Joined(missing, u", ");
  if (!refused.empty()) return Joined(refused, u"; ") + (found.empty() ? u"" : u"; " + lacks);
  if (found.empty()) return u"no data archive or folder was found (" + Joined(lookedFor, u", ") + u")";
  return lacks;
}

void DestroyMounts() { g_Mounts.clear(); }

void ResetFileMountState() {
  DestroyMounts();
  for (stMountSlot& s : g_MountSlots) s = stMountSlot{};
  {
    std::lock_guard<std::mutex> lock(g_MemoryFileMutex);
    g_MemoryFileRegistry.clear();
  }
  g_BaseDir.clear();
  g_ArchiveOnly = 0;
  startUpDataFiles.clear();
  ResetArchiveTableMemoryLimit();
}

// A failed open leaves errno saying why (ENOENT when nothing has the path), for the kit's log lines.
void* FileHookOpen(const char16_t* path, int option1, int option2, int option3) {
  int error = 0;
  Tarvo::File::IReadFile* file = OpenTraced(path, option1, option2, option3, nullptr, nullptr, &error);
  if (!file) errno = error ? error : ENOENT;
  return file;
}

int FileHookClose(void* stream) {
  delete static_cast<Tarvo::File::IReadFile*>(stream);
  return 0;
}

int64_t FileHookTell(void* stream) { return stream ? static_cast<Tarvo::File::IReadFile*>(stream)->Tell() : -1; }

int FileHookSeek(void* stream, int64_t offset, int origin) {
  return stream && static_cast<Tarvo::File::IReadFile*>(stream)->Seek(offset, origin) ? 0 : -1;
}

// Whole blocks read. IReadFile reads at most 4 GiB - 1 at a time, so a large request is read in pieces.
size_t FileHookRead(void* buffer, size_t blockSize, size_t blockCount, void* stream) {
  auto* file = static_cast<Tarvo::File::IReadFile*>(stream);
  if (!file || blockSize == 0) return 0;
  blockCount = std::min(blockCount, SIZE_MAX / blockSize);
  const size_t total = blockSize * blockCount;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < total) {
    const uint32_t ask = static_cast<uint32_t>(std::min<size_t>(total - done, 1u << 30));
    const uint32_t got = file->Read(out + done, ask);
    done += got;
    if (got < ask) break;
  }
  return done / blockSize;
}

int FileHookEof(void* stream) {
  return !stream || static_cast<Tarvo::File::IReadFile*>(stream)->IsEOF() ? -1 : 0;
}

int FileHookChangeDir(const char16_t* path) { return DxDefaultChangeDirectory(path); }

int FileHookGetDir(char16_t* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return -1;
  const std::u16string dir = DxDefaultGetCurrentDirectory();
  const size_t n = std::min(dir.size(), capacity - 1);
  std::copy_n(dir.begin(), n, buffer);
  buffer[n] = 0;
  return dir.empty() ? -1 : 0;
}

namespace {
int FileHookIdle(void*) { return 1; }
int FileHookFindFirst(const char16_t*, void*) { return -1; }
int FileHookFindNext(int, void*) { return -1; }
int FileHookFindClose(int) { return -1; }
}  // namespace

void InstallFileHookTable() {
  // Slot order as the kit calls them; 7 (per-file query) and 10 (directory with a size) stay empty.
  static const stFileHookTable kTable = {FileHookOpen,      FileHookClose,    FileHookTell,      FileHookSeek,
                                         FileHookRead,      FileHookEof,      FileHookIdle,      nullptr,
                                         FileHookChangeDir, FileHookGetDir,   nullptr,           FileHookFindFirst,
                                         FileHookFindNext,  FileHookFindClose};
  DxInstallFileHooks(&kTable);
}
