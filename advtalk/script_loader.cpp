// The script loader (LoadScriptFile, the scripts' loadfile) and the error report. The file work is plain C++
// kept apart from the Lua calls, so no C++ exception ever crosses the Lua runtime.
#include <lua.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "advtalk/script_host.h"
#include "engine/read_file.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"

namespace {

constexpr size_t kBlockBytes = 4096;
constexpr unsigned char kUtf8Bom[3] = {0xEF, 0xBB, 0xBF};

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
  std::unique_ptr<Tarvo::File::SyncReadFile> file;  // positioned at the chunk's first byte
  bool bomMissing = false;
  int error = 0;  // errno of the failed open
};

// The precompiled name when it opens (used unchanged, no mark looked for), else the path with its byte-order
// mark checked. No Lua calls here: a failed allocation is caught and reported as a failed open.
OpenedScript OpenScript(const char* path) {
  OpenedScript out;
  try {
    if (const std::string precompiled = PrecompiledName(path); !precompiled.empty()) {
      auto bin = std::make_unique<Tarvo::File::SyncReadFile>(WidePath(precompiled));
      if (bin->IsValid() && bin->IsOpen()) {
        out.file = std::move(bin);
        return out;
      }
    }
    const std::u16string wide = WidePath(path);
    // The reason is saved right after the open: read later it is whatever an unrelated call left behind,
    // often "Success".
    errno = 0;
    auto file = std::make_unique<Tarvo::File::SyncReadFile>(wide);
    const int openErrno = errno;
    if (!file->IsOpen()) {
      out.error = openErrno != 0 ? openErrno : ENOENT;
      return out;
    }
    unsigned char head[3];
    if (file->Read(head, 3) != 3 || std::memcmp(head, kUtf8Bom, 3) != 0) {
      out.bomMissing = true;
      return out;
    }
    out.file = std::move(file);
  } catch (const std::exception&) {
    out.file.reset();
    out.error = ENOMEM;
  }
  return out;
}

struct ChunkReader {
  Tarvo::File::IReadFile* file;
  char block[kBlockBytes];
};

const char* ReadBlock(lua_State*, void* data, size_t* size) {
  auto* reader = static_cast<ChunkReader*>(data);
  *size = reader->file->Read(reader->block, kBlockBytes);
  return *size ? reader->block : nullptr;
}

void AppendNumber(luaL_Buffer& b, long value) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%ld", value);
  luaL_addstring(&b, digits);
}

// One backtrace line: #n <namewhat> "name" (called at line l in function block between line a..b of src)
void AddLevel(luaL_Buffer& b, int level, const lua_Debug& ar) {
  luaL_addchar(&b, '#');
  AppendNumber(b, level);
  luaL_addchar(&b, ' ');
  if (ar.name) {
    luaL_addchar(&b, '<');
    luaL_addstring(&b, ar.namewhat);
    luaL_addstring(&b, "> \"");
    luaL_addstring(&b, ar.name);
    luaL_addchar(&b, '"');
  } else {
    luaL_addstring(&b, "--");
  }
  luaL_addstring(&b, " (called");
  if (ar.currentline > 0) {
    luaL_addstring(&b, " at line ");
    AppendNumber(b, ar.currentline);
  }
  luaL_addstring(&b, " in ");
  if (ar.linedefined > 0) {
    luaL_addstring(&b, "function block between line ");
    AppendNumber(b, ar.linedefined);
    luaL_addstring(&b, "..");
    AppendNumber(b, ar.lastlinedefined);
    luaL_addstring(&b, " of ");
  }
  luaL_addstring(&b, ar.short_src);
  luaL_addstring(&b, ")\n");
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

int LoadScriptFile(lua_State* L, const char* path) {
  lua_pushfstring(L, "@%s", path);
  const int nameIndex = lua_gettop(L);
  OpenedScript script = OpenScript(path);
  int status = LUA_ERRFILE;
  if (script.file) {
    ChunkReader reader{script.file.get(), {}};
    status = lua_load(L, ReadBlock, &reader, lua_tostring(L, nameIndex), nullptr);
  } else if (script.bomMissing) {
    lua_pushfstring(L, "Error: %s is not %s", path, "UTF-8(BOM)");
  } else {
    lua_pushfstring(L, "Error: cannot %s %s: %s", "fopen", path, std::strerror(script.error));
  }
  lua_remove(L, nameIndex);
  return status;
}

int LuaLoadFile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  if (LoadScriptFile(L, name) == LUA_OK) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int ReportLuaError(lua_State* L) {
  const int message = lua_gettop(L);
  const int type = lua_type(L, message);
  size_t size = 0;
  // Only strings and numbers are messages; any other error value reads as empty.
  const char* text = type == LUA_TSTRING || type == LUA_TNUMBER ? lua_tolstring(L, message, &size) : "";
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  luaL_addstring(&b, "ERROR: ");
  luaL_addlstring(&b, text, size);
  luaL_addstring(&b, "\n\nBacktrace:\n");
  lua_Debug ar;
  for (int level = 1; lua_getstack(L, level, &ar); ++level) {
    lua_getinfo(L, "nSl", &ar);
    AddLevel(b, level, ar);
  }
  luaL_pushresult(&b);
  lua_replace(L, message);
  size_t reportSize = 0;
  const char* report = lua_tolstring(L, message, &reportSize);
  WriteScriptMessage(report, reportSize);
  return 1;
}
