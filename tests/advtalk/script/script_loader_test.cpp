// LoadScriptFile over loose files and a mounted archive: the precompiled-name rule and where precompiled chunks
// may come from, the byte-order mark, the file errors with their reasons, syntax errors and the reader's
// block edges.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "advtalk/script/script_host.h"
#include "engine/file_mount.h"
#include "engine/scene_frame.h"
#include "script_dumped_chunk.h"
#include "support/script_files.h"
#include "support/temp_folder.h"

namespace {

using testsupport::ScriptFiles;
using testsupport::WithBom;

// A chunk of exactly `size` bytes returning "padded".
std::string Padded(size_t size) {
  std::string text = "return 'padded' --";
  text.append(size - text.size(), 'x');
  return text;
}

struct File {
  std::string name;
  std::string bytes;
};

struct Case {
  const char* name;
  const char* path;
  std::vector<File> files;
  int status;
  std::string expected;  // the chunk's result when loaded, else the message (a prefix for fopen)
  bool looseOnly = false;  // archive entries are found by ASCII names only
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"bin beside a broken lua", "talk/a.lua",
       {{"talk/a.bin", "return 'a.bin'"}, {"talk/a.lua", WithBom("x = = 1")}}, 0, "a.bin"},
      {"precompiled bin", "talk/a.lua", {{"talk/a.bin", DumpedChunk("return 'dumped'")}}, 0, "dumped"},
      {"mark skipped", "talk/a.lua", {{"talk/a.lua", WithBom("return 'marked'")}}, 0, "marked"},
      {"no mark", "talk/a.lua", {{"talk/a.lua", "return 1"}}, 7, "Error: talk/a.lua is not UTF-8(BOM)"},
      {"two bytes", "talk/a.lua", {{"talk/a.lua", "\xEF\xBB"}}, 7, "Error: talk/a.lua is not UTF-8(BOM)"},
      {"empty", "talk/a.lua", {{"talk/a.lua", ""}}, 7, "Error: talk/a.lua is not UTF-8(BOM)"},
      {"missing", "talk/a.lua", {}, 7, "Error: cannot fopen talk/a.lua: "},
      {"dot in a folder only", "a.b/c", {{"a.b/c", WithBom("return 'c'")}, {"a.bin", "return 'a.bin'"}}, 0, "c"},
      {"two dots", "x.y.lua", {{"x.y.bin", "return 'x.y.bin'"}, {"x.y.lua", WithBom("return 'lua'")}}, 0,
       "x.y.bin"},
      {"backslash", "d\\e.lua", {{"d/e.bin", "return 'd/e.bin'"}}, 0, "d/e.bin"},
      {"name that is only an extension", "talk/script/scenario/.lua",
       {{"talk/script/scenario/.bin", "return 'dot bin'"}}, 0, "dot bin"},
      {"name that is only an extension, missing", "talk/script/scenario/.lua", {}, 7,
       "Error: cannot fopen talk/script/scenario/.lua: "},
      {"precompiled outside talk/", "x/a.lua", {{"x/a.bin", DumpedChunk("return 'dumped'")}}, 3,
       "attempt to load a binary chunk (mode is 't')"},
      {"precompiled after the mark of a lua", "talk/a.lua",
       {{"talk/a.lua", WithBom(DumpedChunk("return 'dumped'"))}}, 0, "dumped"},
      {"UTF-8 name", "talk/\xE3\x81\x82.lua", {{"talk/\xE3\x81\x82.lua", WithBom("return 'utf8'")}}, 0, "utf8", true},
      {"syntax error", "talk/a.lua", {{"talk/a.lua", WithBom("x = = 1")}}, 3, "talk/a.lua:1:"},
      {"4,093 bytes", "talk/a.lua", {{"talk/a.lua", WithBom(Padded(4093))}}, 0, "padded"},
      {"4,096 bytes", "talk/a.lua", {{"talk/a.lua", WithBom(Padded(4096))}}, 0, "padded"},
      {"8,193 bytes", "talk/a.lua", {{"talk/a.lua", WithBom(Padded(8193))}}, 0, "padded"},
  };
  return cases;
}

void CheckCase(const Case& c, bool archived) {
  if (archived && c.looseOnly) return;
  ScriptFiles files(archived);
  for (const File& f : c.files) files.Add(f.name, f.bytes);
  files.Publish();
  lua_State* L = luaL_newstate();
  lua_pushinteger(L, 99);  // something below, to see exactly one value added
  const int status = LoadScriptFile(L, c.path);
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_EQ(status, c.status);
  if (status == LUA_OK) {
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << lua_tostring(L, -1);
    EXPECT_EQ(std::string(lua_tostring(L, -1)), c.expected);
  } else {
    const std::string message = lua_tostring(L, -1);
    if (c.expected.rfind("Error: cannot", 0) == 0) {
      ASSERT_EQ(message.rfind(c.expected, 0), 0u) << message;
      const std::string reason = message.substr(c.expected.size());
      EXPECT_FALSE(reason.empty());
      EXPECT_NE(reason, "Success");
    } else if (status == LUA_ERRSYNTAX) {
      EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
    } else {
      EXPECT_EQ(message, c.expected);
    }
  }
  lua_close(L);
}

TEST(LoadScriptFile, LooseFiles) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    CheckCase(c, false);
  }
}

TEST(LoadScriptFile, MountedArchive) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    CheckCase(c, true);
  }
}

// The game's data folder mounted as the game mounts it ("data" below the current folder), so a miss in the
// mount falls back to the current folder, where the name is missing too.
class GameDataFolder {
 public:
  GameDataFolder() : oldDir_(std::filesystem::current_path()) {
    ResetFileMountState();
    g_EngineReady = 0;
    std::filesystem::current_path(folder_.Path());
    g_BaseDir = folder_.WidePath();
    std::filesystem::create_directories(folder_.File("data/talk"));
    SetMountSlot(15, u"data", u"data.bin");
    MountSlot(15);
  }
  ~GameDataFolder() {
    ResetFileMountState();
    std::error_code ignored;
    std::filesystem::current_path(oldDir_, ignored);
  }
  std::string Data(const std::string& name) const { return folder_.File("data/" + name); }
  const testsupport::TempFolder& Folder() const { return folder_; }

 private:
  testsupport::TempFolder folder_;
  std::filesystem::path oldDir_;
};

std::string LoadMessage(const char* path) {
  lua_State* L = luaL_newstate();
  const int status = LoadScriptFile(L, path);
  std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
  lua_close(L);
  return status == LUA_OK ? "loaded" : message;
}

struct ReasonCase {
  const char* name;
  void (*make)(const std::string& path);
  const char* reason;
  bool needsNonRoot;  // root reads a file whatever its mode
};

const ReasonCase kReasonCases[] = {
    {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
     "a folder, not a regular file", false},
    {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, "a FIFO, not a regular file", false},
    {"a symlink loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
     "Too many levels of symbolic links", false},
    {"unreadable",
     [](const std::string& p) {
       FILE* f = std::fopen(p.c_str(), "w");
       if (f) std::fclose(f);
       chmod(p.c_str(), 0);
     },
     "Permission denied", true},
};

// A script that is there but cannot be read says why, not "No such file or directory" from the last place
// searched.
TEST(LoadScriptFile, AFileThatCannotBeReadGivesItsReason) {
  for (const ReasonCase& c : kReasonCases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;
    GameDataFolder data;
    c.make(data.Data("talk/a.lua"));
    EXPECT_EQ(LoadMessage("talk/a.lua"), std::string("Error: cannot fopen talk/a.lua: ") + c.reason);
  }
  GameDataFolder data;
  EXPECT_EQ(LoadMessage("talk/a.lua"), "Error: cannot fopen talk/a.lua: No such file or directory");
}

// Precompiled chunks run unchecked, so only the game's mounted data may hold one: the same chunk found by
// the fallback to the current folder loads as text, and is refused.
TEST(LoadScriptFile, PrecompiledChunksComeOnlyFromTheMountedData) {
  GameDataFolder data;
  data.Folder().Write("data/talk/m.bin", DumpedChunk("return 'mounted'"));
  data.Folder().Write("talk/f.bin", DumpedChunk("return 'fallback'"));
  EXPECT_EQ(LoadMessage("talk/m.lua"), "loaded");
  EXPECT_EQ(LoadMessage("talk/f.lua"), "attempt to load a binary chunk (mode is 't')");
  lua_State* L = luaL_newstate();
  EXPECT_EQ(LoadScriptFile(L, "talk/m.lua", ScriptSource::kScript), LUA_ERRSYNTAX) << "a script's load is text only";
  lua_close(L);
}

}  // namespace
