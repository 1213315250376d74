// The script loader (LoadScriptFile, the scripts' loadfile), the resolver and bound of the paths scripts give,
// and the error report. The file work is plain C++ kept apart from the Lua calls, so no C++ exception ever
// crosses the Lua runtime.
#include <lua.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "advtalk/script/lua_binder.h"
#include "advtalk/script/script_host.h"
#include "engine/file_mount.h"
#include "engine/read_file.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"

namespace {

constexpr size_t kBlockBytes = 4096;
constexpr uint64_t kParseBytesPerUnit = 16;
// A script's loadfile searches the registry, the mounts and the disk before reading a byte.
constexpr uint64_t kOpenUnits = 256;
// The report lists the first and the last levels of a deep stack, as the runtime's own traceback does:
// finding one level walks all those above it, so listing every level of a deep recursion is quadratic.
constexpr int kFirstLevels = 10;
constexpr int kLastLevels = 11;
constexpr unsigned char kUtf8Bom[3] = {0xEF, 0xBB, 0xBF};
// How much of a refused path its message shows.
constexpr size_t kShownPathBytes = 48;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

size_t LongestPart(std::string_view path) {
  size_t longest = 0;
  size_t run = 0;
  for (const char c : path) {
    run = IsSeparator(c) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// UTF-16 units of UTF-8 text, counted from its lead bytes: one a character, two for one past U+FFFF. Text
// that is no UTF-8 is refused later, when it is converted.
size_t Utf16Units(std::string_view text) {
  size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    units += (byte & 0xC0) != 0x80;
    units += byte >= 0xF0;
  }
  return units;
}

// The start of a refused path as its message shows it, before any NUL byte, never cutting a UTF-8 character
// in two.
std::string_view ShownPath(std::string_view path) {
  size_t shown = std::min({path.size(), kShownPathBytes, path.find('\0')});
  while (shown > 0 && shown < path.size() && (static_cast<unsigned char>(path[shown]) & 0xC0) == 0x80) --shown;
  return path.substr(0, shown);
}

bool IsAbsolute(std::string_view path) {
  return (!path.empty() && IsSeparator(path[0])) || path.find(':') != std::string_view::npos;
}

// Why a script may not name the path in the game's data, or null with the path resolved into `resolved`: '\\'
// as '/', "." parts and repeated separators dropped, each ".." taking away the part before it. *hasParent,
// when given, says whether a ".." part was met.
const char* RefusedDataPath(std::string_view path, std::string& resolved, bool* hasParent = nullptr) {
  if (path.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  if (IsAbsolute(path)) return "it is absolute";
  resolved.clear();
  resolved.reserve(path.size());
  for (size_t start = 0; start <= path.size();) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      if (!resolved.empty()) resolved += '/';
      resolved += part;
      continue;
    }
    if (hasParent) *hasParent = true;
    if (resolved.empty()) return "it climbs out of the game's data";
    const size_t slash = resolved.rfind('/');
    resolved.erase(slash == std::string::npos ? 0 : slash);
  }
  return nullptr;
}

// Script paths are UTF-8 like the scripts that pass them; empty when the text does not convert.
std::u16string WidePath(const std::string& utf8) {
  const int bytes = DxConvertCodePage(65001, utf8.c_str(), 1200, nullptr, 0);
  if (bytes <= 0) return {};
  std::u16string wide(static_cast<size_t>(bytes) / 2, u'\0');
  if (DxConvertCodePage(65001, utf8.c_str(), 1200, wide.data(), wide.size() * 2) < 0) return {};
  wide.resize(wide.size() - 1);
  return wide;
}

// The path with its file name's last extension replaced by ".bin"; empty when the file name has no dot
// (a dot in a folder name does not count).
std::string PrecompiledName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) return {};
  return std::string(path.substr(0, dot)) + ".bin";
}

struct OpenedScript {
  std::unique_ptr<Tarvo::File::IReadFile> file;  // positioned at the chunk's first byte
  bool mounted = false;                          // served by a mount, not the loose-disk fallback
  bool bomMissing = false;
  std::string failure;  // why the path did not open
};

// The precompiled name when it opens (used unchanged, no mark looked for), else the path with its byte-order
// mark checked. No Lua calls here: a failed allocation is caught and reported as a failed open.
OpenedScript OpenScript(const char* path) {
  OpenedScript out;
  try {
    if (const std::string precompiled = PrecompiledName(path); !precompiled.empty()) {
      const std::u16string wide = WidePath(precompiled);
      ReadFileOpening bin = wide.empty() ? ReadFileOpening{} : OpenReadFileWithReason(wide.c_str());
      if (bin.file) {
        out.file = std::move(bin.file);
        out.mounted = bin.mounted;
        return out;
      }
    }
    const std::u16string wide = WidePath(path);
    if (wide.empty()) {
      out.failure = std::strerror(ENOENT);
      return out;
    }
    ReadFileOpening opened = OpenReadFileWithReason(wide.c_str());
    if (!opened.file) {
      out.failure = std::move(opened.failure);
      return out;
    }
    unsigned char head[3];
    if (opened.file->Read(head, 3) != 3 || std::memcmp(head, kUtf8Bom, 3) != 0) {
      out.bomMissing = true;
      return out;
    }
    out.file = std::move(opened.file);
    out.mounted = opened.mounted;
  } catch (const std::exception&) {
    out.file.reset();
    out.failure = "not enough memory";
  }
  return out;
}

struct ChunkReader {
  Tarvo::File::IReadFile* file;
  lua_State* charged;  // a script's load: the bytes read are charged to its run
  char block[kBlockBytes];
};

const char* ReadBlock(lua_State*, void* data, size_t* size) {
  auto* reader = static_cast<ChunkReader*>(data);
  *size = reader->file->Read(reader->block, kBlockBytes);
  if (reader->charged) ScriptHost::ChargeWork(reader->charged, *size / kParseBytesPerUnit);
  return *size ? reader->block : nullptr;
}

// The script's error for a path CheckScriptPath refuses, in out; false when the path fits. The error is raised
// by the caller, after the handler has ended.
bool RefusedAsOverlong(std::string_view path, LuaCallOut& out) {
  try {
    CheckScriptPath("the script path", path);
    return false;
  } catch (const LuaMessageError& e) {
    lua_bind::SetFailure(out, e);
    return true;
  }
}

// One backtrace line: #n <namewhat> "name" (called at line l in function block between line a..b of src)
void AddLevel(std::string& out, int level, const lua_Debug& ar) {
  out += '#' + std::to_string(level) + ' ';
  if (ar.name) {
    out += std::string("<") + ar.namewhat + "> \"" + ar.name + '"';
  } else {
    out += "--";
  }
  out += " (called";
  if (ar.currentline > 0) out += " at line " + std::to_string(ar.currentline);
  out += " in ";
  if (ar.linedefined > 0) {
    out += "function block between line " + std::to_string(ar.linedefined) + ".." +
           std::to_string(ar.lastlinedefined) + " of ";
  }
  out += ar.short_src;
  out += ")\n";
}

// The deepest level of L's stack (0 when there is no level 1), found in O(n log n) level walks.
int LastLevel(lua_State* L) {
  lua_Debug ar;
  int known = 1;
  int beyond = 1;
  while (lua_getstack(L, beyond, &ar)) {
    known = beyond;
    beyond *= 2;
  }
  while (known < beyond) {
    const int middle = known + (beyond - known) / 2;
    if (lua_getstack(L, middle, &ar)) {
      known = middle + 1;
    } else {
      beyond = middle;
    }
  }
  return beyond - 1;
}

}  // namespace

void WriteScriptMessage(const char* text, size_t size) {
  std::fwrite(text, 1, size, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  try {
    const std::string_view all(text, size);
    for (size_t start = 0; start < all.size();) {
      size_t end = all.find('\n', start);
      if (end == std::string_view::npos) end = all.size();
      if (end > start) kit::LogAddUtf8(std::string(all.substr(start, end - start)));
      start = end + 1;
    }
  } catch (const std::exception&) {
    // The report reached standard output; a log line that cannot be allocated is left out.
  }
}

const char* RefusedScriptName(const char* name, size_t size) {
  const std::string_view path(name, size);
  if (path.empty()) return "it is empty";
  std::string resolved;
  bool hasParent = false;
  if (const char* why = RefusedDataPath(path, resolved, &hasParent)) return why;
  // No ".." part at all, even one that stays in the talk data ("talk/x/../y.lua"): loadfile's names are spelt
  // plainly.
  if (hasParent) return "it has a \"..\" part";
  const size_t firstEnd = std::min(path.find_first_of("/\\"), path.size());
  const std::string_view first = path.substr(0, firstEnd);
  const bool underTalk = first.size() == 4 && (first[0] | 0x20) == 't' && (first[1] | 0x20) == 'a' &&
                         (first[2] | 0x20) == 'l' && (first[3] | 0x20) == 'k' && path.size() > 5;
  return underTalk ? nullptr : "it is not under talk/";
}

void CheckScriptPath(const char* what, std::string_view path) {
  const size_t units = Utf16Units(path);
  const size_t part = LongestPart(path);
  if (units <= kMaxFilePathUnits && part <= kMaxScriptPathPartBytes) return;
  const std::string_view shown = ShownPath(path);
  throw LuaMessageError("%s refused (it is longer than the file layer opens: %zu UTF-16 units, its longest part %zu "
                        "bytes; at most %zu, and %zu a part): %.*s%s",
                        what, units, part, kMaxFilePathUnits, kMaxScriptPathPartBytes, static_cast<int>(shown.size()),
                        shown.data(), shown.size() < path.size() ? "..." : "");
}

std::string ResolveScriptPath(const char* what, std::string_view path) {
  CheckScriptPath(what, path);
  std::string resolved;
  if (const char* why = RefusedDataPath(path, resolved)) {
    const std::string_view shown = ShownPath(path);
    throw LuaMessageError("%s refused (%s): %.*s%s", what, why, static_cast<int>(shown.size()), shown.data(),
                          shown.size() < path.size() ? "..." : "");
  }
  return resolved;
}

int LoadScriptFile(lua_State* L, const char* path, ScriptSource source) {
  lua_pushfstring(L, "@%s", path);
  const int nameIndex = lua_gettop(L);
  OpenedScript script = OpenScript(path);
  int status = LUA_ERRFILE;
  if (script.file) {
    const bool precompiledAllowed = source == ScriptSource::kGame && script.mounted &&
                                    RefusedScriptName(path, std::strlen(path)) == nullptr;
    ChunkReader reader{script.file.get(), source == ScriptSource::kScript ? L : nullptr, {}};
    status = lua_load(L, ReadBlock, &reader, lua_tostring(L, nameIndex), precompiledAllowed ? "bt" : "t");
  } else if (script.bomMissing) {
    lua_pushfstring(L, "Error: %s is not %s", path, "UTF-8(BOM)");
  } else {
    lua_pushfstring(L, "Error: cannot %s %s: %s", "fopen", path, script.failure.c_str());
  }
  lua_remove(L, nameIndex);
  return status;
}

int LuaLoadFile(lua_State* L) {
  size_t size = 0;
  const char* name = luaL_checklstring(L, 1, &size);
  LuaCallOut overlong;
  if (RefusedAsOverlong(std::string_view(name, size), overlong)) {
    lua_pushstring(L, overlong.error);
    return lua_error(L);
  }
  // The reason first: a long name quoted before it would push it past the log's cut of a line.
  if (const char* why = RefusedScriptName(name, size)) {
    return luaL_error(L, "loadfile refused (%s): \"%s\"", why, name);
  }
  ScriptHost::ChargeWork(L, kOpenUnits);
  lua_settop(L, 1);
  if (LoadScriptFile(L, name, ScriptSource::kScript) == LUA_OK) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

std::string ScriptErrorText(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) {
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return std::string(text, size);
  }
  // Its type only, never its __tostring: the report is made outside any run, where a metamethod's work
  // would go uncounted.
  if (lua_type(L, index) != LUA_TNUMBER) {
    return std::string("(error object is a ") + lua_typename(L, lua_type(L, index)) + " value)";
  }
  if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
  char digits[48];
  std::snprintf(digits, sizeof digits, LUA_NUMBER_FMT, static_cast<double>(lua_tonumber(L, index)));
  if (std::strpbrk(digits, ".eEni") == nullptr) std::strcat(digits, ".0");  // as the runtime writes 2.0
  return digits;
}

std::string BuildScriptReport(lua_State* L, const std::string& message) {
  std::string report = "ERROR: " + message + "\n\nBacktrace:\n";
  const int last = LastLevel(L);
  const bool cut = last > kFirstLevels + kLastLevels;
  lua_Debug ar;
  for (int level = 1; level <= last; ++level) {
    if (cut && level == kFirstLevels + 1) {
      report += "...\t(skipping " + std::to_string(last - kFirstLevels - kLastLevels) + " levels)\n";
      level = last - kLastLevels + 1;
    }
    if (!lua_getstack(L, level, &ar)) break;
    lua_getinfo(L, "nSl", &ar);
    AddLevel(report, level, ar);
  }
  return report;
}

int ReportLuaError(lua_State* L) {
  const int message = lua_gettop(L);
  std::string report;
  try {
    report = BuildScriptReport(L, ScriptErrorText(L, message));
  } catch (const std::exception&) {
    report = "ERROR: (the report could not be built: no memory)";
  }
  lua_pushlstring(L, report.data(), report.size());
  lua_replace(L, message);
  WriteScriptMessage(report.data(), report.size());
  return 1;
}
