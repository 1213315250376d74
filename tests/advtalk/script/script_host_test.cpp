// ScriptHost: the libraries scripts see, set-up failures, the scenario coroutine's three outcomes, the exact
// error report, a scenario's share of the log, and a long start-yield-fail loop for the sanitizers.
#include "advtalk/script/script_host.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <set>
#include <string>

#include "advtalk/draw/CADVRect.h"
#include "kit/dx_log.h"
#include "kit/testing/log.h"
#include "script_dumped_chunk.h"
#include "support/script_files.h"
#include "support/script_probe.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace {

using testsupport::liveProbeObjects;
using testsupport::Probe;
using testsupport::ScriptFiles;
using testsupport::StdoutCapture;
using testsupport::WithBom;

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    liveBefore_ = liveProbeObjects;
    files_.Add(ScriptHost::kLibraryScript, WithBom(""));
    files_.Add(ScriptHost::kCharacterScript, WithBom(""));
  }
  void TearDown() override {
    host_.Close();
    EXPECT_EQ(liveProbeObjects, liveBefore_);
  }

  bool Init(const ScriptHost::Hook& extension = {}) {
    return host_.Init(
        [this](lua_State* L) {
          RegisterTalkValueTypes(L);
          testsupport::RegisterProbe(L, &probe_);
        },
        extension);
  }
  // A global of the main state as text ("nil" when unset).
  std::string Global(const char* name) {
    lua_State* L = host_.State();
    lua_getglobal(L, name);
    std::string text = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return text;
  }

  Probe probe_;
  ScriptFiles files_;
  ScriptHost host_;
  int liveBefore_ = 0;
};

TEST_F(ScriptHostTest, ScriptsSeeOnlyTheBaseLibraryMathTableAndRegisteredNames) {
  ASSERT_TRUE(Init());
  const std::set<std::string> expected = {
      "_G", "_VERSION", "assert", "collectgarbage", "error", "getmetatable", "ipairs", "load",
      "loadfile", "next", "pairs", "pcall", "print", "rawequal", "rawget", "rawlen", "rawset", "select",
      "setmetatable", "tonumber", "tostring", "type", "xpcall", "math", "table", "eDir", "CADVPoint", "CADVRect",
      "Probe", "ProbeBase", "ProbeDerived", "testProbe"};
  std::set<std::string> globals;
  lua_State* L = host_.State();
  lua_pushglobaltable(L);
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    globals.insert(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  EXPECT_EQ(globals, expected);
}

TEST_F(ScriptHostTest, LoadfileGoesThroughTheLoader) {
  files_.Add("talk/s.lua", WithBom(
                               "local f, m = loadfile('talk/missing.lua')\n"
                               "missingIsNil = f == nil; message = m\n"
                               "local g = loadfile('talk/other.lua', 'ignored'); other = g()\n"
                               "bare = pcall(loadfile)\n"));
  files_.Add("talk/other.lua", WithBom("return 'other'"));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start("talk/s.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  EXPECT_EQ(Global("missingIsNil"), "true");
  EXPECT_EQ(Global("message").rfind("Error: cannot fopen talk/missing.lua: ", 0), 0u) << Global("message");
  EXPECT_EQ(Global("other"), "other");
  EXPECT_EQ(Global("bare"), "false");
}

struct FailureCase {
  const char* name;
  const char* lib;  // null: no lib.lua at all
  const char* regData;
  const char* expectedInReport;
};

const FailureCase kFailureCases[] = {
    {"lib.lua missing", nullptr, "\xEF\xBB\xBF", "ERROR: Error: cannot fopen talk/script/lib.lua: "},
    {"lib.lua without the mark", "x = 1", "\xEF\xBB\xBF", "ERROR: Error: talk/script/lib.lua is not UTF-8(BOM)"},
    {"lib.lua not parsing", "\xEF\xBB\xBFx = = 1", "\xEF\xBB\xBF", "ERROR: talk/script/lib.lua:1:"},
    {"lib.lua raising", "\xEF\xBB\xBF" "error('lib broke')", "\xEF\xBB\xBF", "ERROR: talk/script/lib.lua:1: lib broke"},
    {"regData.lua raising", "\xEF\xBB\xBF", "\xEF\xBB\xBF" "testProbe:fail('no chara')", "ERROR: c-string: 'no chara'"},
    {"a library yielding", "\xEF\xBB\xBF" "testProbe:pause()", "\xEF\xBB\xBF",
     "ERROR: attempt to yield from outside a coroutine"},
};

TEST(ScriptHostSetup, FailingLibraryScriptsLeaveNoState) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(c.name);
    ScriptFiles files;
    if (c.lib) files.Add(ScriptHost::kLibraryScript, c.lib);
    files.Add(ScriptHost::kCharacterScript, c.regData);
    Probe probe;
    ScriptHost host;
    StdoutCapture out;
    EXPECT_FALSE(host.Init([&](lua_State* L) { testsupport::RegisterProbe(L, &probe); }, {}));
    EXPECT_EQ(host.State(), nullptr);
    EXPECT_FALSE(host.Start("talk/x.lua"));
    const std::string text = out.Text();
    EXPECT_NE(text.find(c.expectedInReport), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nBacktrace:\n"), std::string::npos) << text;
  }
}

TEST(ScriptHostSetup, AHookThrowingFailsTheSetUp) {
  ScriptFiles files;
  ScriptHost host;
  StdoutCapture out;
  EXPECT_FALSE(host.Init([](lua_State*) { throw std::runtime_error("hook"); }, {}));
  EXPECT_EQ(host.State(), nullptr);
  EXPECT_EQ(out.Text(), "ERROR: std::exception: 'hook'\n\nBacktrace:\n\n");
}

TEST_F(ScriptHostTest, LibraryGlobalsLastAcrossScenariosAndPrecedeTheExtension) {
  files_.Add(ScriptHost::kLibraryScript, WithBom("function helper() return 5 end\nsawExtension = Extension ~= nil"));
  files_.Add("talk/one.lua", WithBom("first = helper()"));
  files_.Add("talk/two.lua", WithBom("second = helper() + first"));
  ASSERT_TRUE(Init([](lua_State* L) {
    lua_pushinteger(L, 1);
    lua_setglobal(L, "Extension");
  }));
  EXPECT_EQ(Global("sawExtension"), "false");
  EXPECT_EQ(Global("Extension"), "1");
  for (const char* scenario : {"talk/one.lua", "talk/two.lua"}) {
    ASSERT_TRUE(host_.Start(scenario));
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
    EXPECT_FALSE(host_.HasThread());
  }
  EXPECT_EQ(Global("second"), "10");
}

TEST_F(ScriptHostTest, AScenarioThatDoesNotLoadPrintsTheLoaderMessage) {
  ASSERT_TRUE(Init());
  StdoutCapture out;
  EXPECT_FALSE(host_.Start("talk/none.lua"));
  EXPECT_FALSE(host_.HasThread());
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kNoThread);
  EXPECT_EQ(out.Text().rfind("Error: cannot fopen talk/none.lua: ", 0), 0u);
}

constexpr const char* kScenarioPath = "talk/script/scenario/t.lua";

TEST_F(ScriptHostTest, ReportOfAFailingScenario) {
  files_.Add(kScenarioPath, WithBom(
                                "local function inner(x)\n"
                                "  testProbe:pause()\n"
                                "  testProbe:fail(\"boom\")\n"
                                "end\n"
                                "function outer()\n"
                                "  inner(1)\n"
                                "end\n"
                                "outer()\n"));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start(kScenarioPath));
  StdoutCapture out;
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kYielded);
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  EXPECT_FALSE(host_.HasThread());
  EXPECT_EQ(out.Text(),
            "ERROR: c-string: 'boom'\n"
            "\n"
            "Backtrace:\n"
            "#1 <upvalue> \"inner\" (called at line 3 in function block between line 1..4 of "
            "talk/script/scenario/t.lua)\n"
            "#2 <global> \"outer\" (called at line 6 in function block between line 5..7 of "
            "talk/script/scenario/t.lua)\n"
            "#3 -- (called at line 8 in talk/script/scenario/t.lua)\n"
            "\n");
}

struct ReportCase {
  const char* name;
  const char* script;
  const char* expected;
};

const ReportCase kReportCases[] = {
    {"number", "error(42)", "ERROR: 42\n\nBacktrace:\n#1 -- (called at line 1 in talk/script/scenario/t.lua)\n\n"},
    {"table", "error({})",
     "ERROR: (error object is a table value)\n\nBacktrace:\n"
     "#1 -- (called at line 1 in talk/script/scenario/t.lua)\n\n"},
    {"a table's __tostring is not run", "error(setmetatable({}, {__tostring = function() while true do end end}))",
     "ERROR: (error object is a table value)\n\nBacktrace:\n"
     "#1 -- (called at line 1 in talk/script/scenario/t.lua)\n\n"},
    {"nil", "error()",
     "ERROR: (error object is a nil value)\n\nBacktrace:\n#1 -- (called at line 1 in talk/script/scenario/t.lua)\n\n"},
    {"no level", "local x = nil + 1",
     "ERROR: talk/script/scenario/t.lua:1: attempt to perform arithmetic on a nil value\n\nBacktrace:\n\n"},
};

TEST_F(ScriptHostTest, ReportMessagesAndLevels) {
  ASSERT_TRUE(Init());
  for (const ReportCase& c : kReportCases) {
    SCOPED_TRACE(c.name);
    files_.Add(kScenarioPath, WithBom(c.script));
    ASSERT_TRUE(host_.Start(kScenarioPath));
    StdoutCapture out;
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
    EXPECT_EQ(out.Text(), c.expected);
  }
}

// Stands for an interface call that logs (a refused image, bad markup): one line of the script's text.
int LogLine(lua_State* L) {
  kit::LogAddUtf8(luaL_checkstring(L, 1));
  return 0;
}

// A scenario flooding the log stops at its share with one line saying so, its report included; the game's
// lines between its resumes and after it land, and the next scenario has a share of its own.
TEST_F(ScriptHostTest, AScenarioFloodingTheLogStopsAtItsShare) {
  kit::testing::SetLogCap(0);  // a run of its own: nothing charged to the log before
  testsupport::TempFolder logFolder;
  DxSetLogFolder(logFolder.WidePath().c_str());
  files_.Add("talk/flood.lua", WithBom(
                                   "local s = 'x'\n"
                                   "for i = 1, 10 do s = s .. s end\n"
                                   "for i = 1, 300 do logLine('flood ' .. i .. ' ' .. s) end\n"
                                   "testProbe:pause()\n"
                                   "logLine('after the pause')\n"
                                   "error('the end')\n"));
  files_.Add("talk/next.lua", WithBom("logLine('the next talk')\n"));
  ASSERT_TRUE(Init([](lua_State* L) { lua_register(L, "logLine", LogLine); }));
  ASSERT_TRUE(host_.Start("talk/flood.lua"));
  StdoutCapture out;
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kYielded);
  kit::LogAddUtf8("a game line between resumes");
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  kit::LogAddUtf8("the talk's end line");
  ASSERT_TRUE(host_.Start("talk/next.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  DxSetLogFolder(nullptr);

  const std::string log = logFolder.Read("Log.txt");
  const auto count = [&log](const std::string& text) {
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  const size_t floodLines = count(": flood ");
  EXPECT_GT(floodLines, 200u);
  EXPECT_LT(floodLines, 300u);
  EXPECT_LE(static_cast<int64_t>(log.size()), kScenarioLogShareBytes + 1024);
  EXPECT_EQ(count("Further lines of the talk talk/flood.lua are left out: its share of the log (262144 bytes) "
                  "is used."),
            1u);
  for (const char* left : {"after the pause", "ERROR:"}) EXPECT_EQ(count(left), 0u) << left;
  for (const char* landed : {"a game line between resumes", "the talk's end line", "the next talk"})
    EXPECT_EQ(count(landed), 1u) << landed;
}

// Seventy scenarios each filling its whole share would pass the run's cap together, and the game's later
// lines were lost: every talk's lines together stop at their part of the run's log with one line saying so
// (no talk's own note after it), and the game's lines between the talks and after the last one all land.
TEST_F(ScriptHostTest, ManyScenariosFloodingTheLogLeaveTheGameItsLines) {
  constexpr int kTalks = 70;
  constexpr int kLinesAfter = 100;
  kit::testing::SetLogCap(0);  // a run of its own, at the kit's cap
  testsupport::TempFolder logFolder;
  DxSetLogFolder(logFolder.WidePath().c_str());
  files_.Add("talk/flood.lua", WithBom(
                                   "local s = 'x'\n"
                                   "for i = 1, 10 do s = s .. s end\n"
                                   "for i = 1, 300 do logLine('flood ' .. i .. ' ' .. s) end\n"));
  ASSERT_TRUE(Init([](lua_State* L) { lua_register(L, "logLine", LogLine); }));
  for (int talk = 1; talk <= kTalks; ++talk) {
    ASSERT_TRUE(host_.Start("talk/flood.lua"));
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
    kit::LogAddUtf8("game line after talk " + std::to_string(talk));
  }
  for (int i = 0; i < kLinesAfter; ++i) kit::LogAddUtf8("game line after every talk");
  DxSetLogFolder(nullptr);

  const std::string log = logFolder.Read("Log.txt");
  const auto count = [&log](const std::string& text, size_t from = 0) {
    size_t n = 0;
    for (size_t at = log.find(text, from); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(": game line after talk "), size_t{kTalks});
  EXPECT_EQ(count(": game line after every talk\n"), size_t{kLinesAfter});
  EXPECT_EQ(count("reached its cap"), 0u);
  const std::string partNote = "Further lines of the talks are left out: their part of the log (";
  ASSERT_EQ(count(partNote), 1u);
  const size_t noteAt = log.find(partNote);
  EXPECT_EQ(count(": flood ", noteAt) + count("its share of the log", noteAt), 0u);
  EXPECT_GT(count("its share of the log"), 0u);
  // The talks' lines, their notes included, fit in the part the note names.
  int64_t talkBytes = 0;
  for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
    if (log.compare(at + 12, 6, "flood ") == 0 || log.compare(at + 12, 16, "Further lines of") == 0)
      talkBytes += static_cast<int64_t>(end + 1 - at);
  EXPECT_LE(talkBytes, std::stoll(log.substr(noteAt + partNote.size())));
}

TEST_F(ScriptHostTest, ALongPathIsShortenedTheRuntimesWay) {
  const std::string path = "talk/" + std::string(80, 'd') + "/long.lua";
  files_.Add(path, WithBom("error(1)"));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start(path.c_str()));
  StdoutCapture out;
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  const std::string text = out.Text();
  EXPECT_NE(text.find(" in ...dddd"), std::string::npos) << text;
  EXPECT_NE(text.find("dddd/long.lua)\n"), std::string::npos) << text;
}

// A precompiled chunk with a byte of its code changed, as a hostile script would hand it over: the runtime
// verifies none of it.
std::string DoctoredChunk() {
  std::string bytes = DumpedChunk("return 'k'");
  if (bytes.size() > 8) bytes[bytes.size() - 8] ^= 0x7F;
  return bytes;
}

TEST_F(ScriptHostTest, LoadTakesSourceTextOnlyWhateverTheModeAsked) {
  files_.Add(kScenarioPath, WithBom(
                                "local i, r = 0, {}\n"
                                "local function reader() i = i + 1 if i == 1 then return chunk end end\n"
                                "local function add(f, m) r[#r + 1] = tostring(f) .. '|' .. tostring(m) end\n"
                                "add(load(chunk)) add(load(chunk, 'x', 'b')) add(load(chunk, 'x', 'bt'))\n"
                                "add(load(reader, 'x', 'b')) add(load(signature, 'x', 'b'))\n"
                                "results = table.concat(r, '\\n')\n"
                                "text = load('return 5', 'x', 'b')()\n"));
  ASSERT_TRUE(Init());
  lua_State* L = host_.State();
  const std::string chunk = DoctoredChunk();
  lua_pushlstring(L, chunk.data(), chunk.size());
  lua_setglobal(L, "chunk");
  lua_pushstring(L, "\x1BLua\x53 and whatever follows");
  lua_setglobal(L, "signature");
  ASSERT_TRUE(host_.Start(kScenarioPath));
  ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  EXPECT_EQ(Global("text"), "5");
  std::string expected;
  for (int i = 0; i < 5; ++i) expected += std::string(i ? "\n" : "") + "nil|attempt to load a binary chunk (mode is 't')";
  EXPECT_EQ(Global("results"), expected);
}

// A script's loadfile takes a ".bin" beside the name as text only; the game's own start of the same name
// runs the precompiled chunk, which its mounted data under talk/ may hold.
TEST_F(ScriptHostTest, PrecompiledChunksComeOnlyFromTheGamesOwnLoads) {
  files_.Add("talk/pre.bin", DumpedChunk("precompiled = true"));
  files_.Add("talk/pre.lua", WithBom("precompiled = false"));
  files_.Add(kScenarioPath, WithBom("f, message = loadfile('talk/pre.lua')"));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start(kScenarioPath));
  ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  EXPECT_EQ(Global("f"), "nil");
  EXPECT_EQ(Global("message"), "attempt to load a binary chunk (mode is 't')");
  ASSERT_TRUE(host_.Start("talk/pre.lua"));
  ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  EXPECT_EQ(Global("precompiled"), "true");
}

std::string RepeatedText(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct NameCase {
  const char* name;
  std::string path;
  const char* reason;  // null: loads
};

const NameCase kNameCases[] = {
    {"absolute", "/etc/hostname", "it is absolute"},
    {"absolute with a backslash", "\\etc\\hostname", "it is absolute"},
    {"a drive", "C:/talk/x.lua", "it is absolute"},
    {"climbing out", "talk/../../etc/hostname", "it climbs out of the game's data"},
    {"climbing out with backslashes", "talk\\..\\..\\x.lua", "it climbs out of the game's data"},
    {"a parent part that stays inside", "talk/x/../other.lua", "it has a \"..\" part"},
    {"empty", "", "it is empty"},
    {"a NUL byte", std::string("talk/other.lua\0/../../x", 23), "it holds a NUL byte"},
    {"outside talk/", "script/x.lua", "it is not under talk/"},
    {"the talk folder itself", "talk/", "it is not under talk/"},
    {"a name starting like talk", "talkative/x.lua", "it is not under talk/"},
    {"a name longer than a log line holds", "script/" + RepeatedText(RepeatedText("\u3042", 70) + "/", 10) + "x.lua",
     "it is not under talk/"},
    {"inside talk/", "talk/other.lua", nullptr},
    {"inside talk/ in capitals", "TALK/other.lua", nullptr},
};

TEST_F(ScriptHostTest, LoadfileTakesOnlyNamesInsideTheTalkData) {
  files_.Add("talk/other.lua", WithBom("return 'other'"));
  files_.Add(kScenarioPath, WithBom("ok, result = pcall(loadfile, name)\n"
                                    "if ok then result = result() end\n"
                                    "noDofile = dofile == nil\n"));
  ASSERT_TRUE(Init());
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    lua_pushlstring(host_.State(), c.path.data(), c.path.size());
    lua_setglobal(host_.State(), "name");
    ASSERT_TRUE(host_.Start(kScenarioPath));
    ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
    EXPECT_EQ(Global("noDofile"), "true");
    if (!c.reason) {
      EXPECT_EQ(Global("result"), "other");
      continue;
    }
    EXPECT_EQ(Global("ok"), "false");
    const std::string message = Global("result");
    // The reason first: the log cuts a long line, and a long name quoted first would push the reason out.
    EXPECT_NE(message.find(std::string("loadfile refused (") + c.reason + "): \"" + c.path.c_str() + "\""),
              std::string::npos)
        << message;
  }
}

struct RunawayCase {
  const char* name;
  const char* script;
  int line;  // where the report says it stopped
};

// Each would run for minutes or for ever on an instruction count alone: a pcall swallowing the budget's error,
// or a library call doing in C work no instruction counts.
const RunawayCase kRunaways[] = {
    {"an endless loop", "while true do end", 1},
    {"a pcall swallowing the budget", "while true do\n pcall(function() while true do end end)\nend", 2},
    {"an error handler that loops", "xpcall(error, function() while true do end end)\nlocal x = 1", 1},
    {"an error handler that loops after the budget stopped the call",
     "print(xpcall(function() while true do end end, function(e) while true do end end))", 1},
    // Deeper calls first leave call records to spare, so the handler's call needs no memory (once the budget
    // is spent, every growing allocation fails, which would stop the runtime calling the handler at all).
    {"the same with call records to spare",
     "local function deep(n) if n > 0 then return 1 + deep(n - 1) end return 0 end deep(8)\n"
     "print(xpcall(function() while true do end end, function(e) while true do end end))", 2},
    {"a finite error handler run again and again",
     "local n = 0\nwhile true do xpcall(error, function() for i = 1, 1e6 do n = n + 1 end end) end", 2},
    {"concatenating the whole integer range",
     "table.concat(setmetatable({}, {__index = rawlen}), '', math.mininteger, math.maxinteger)", 1},
    {"a huge move", "table.move({}, 1, 1e12, 1)", 1},
    {"unpacking again and again", "while true do table.unpack({}, 1, 900000) end", 1},
    {"sorting again and again", "local t = {} for i = 1, 200 do t[i] = -i end\nwhile true do table.sort(t) end", 2},
    {"copying long strings", "local s = 'x' for i = 1, 14 do s = s .. s end\nwhile true do local c = s .. s end", 2},
    {"parsing a long comment again and again",
     "local c = '--' for i = 1, 13 do c = c .. c end\nwhile true do load(c) end", 2},
    {"a reader that never ends", "local p = '--' for i = 1, 8 do p = p .. p end\nload(function() return p end)", 2},
    {"loading files again and again", "while true do loadfile('talk/s.lua') end", 1},
    {"collecting again and again", "while true do collectgarbage() end", 1},
    {"printing again and again", "local s = 'x' for i = 1, 12 do s = s .. s end\nwhile true do print(s) end", 2},
};

TEST_F(ScriptHostTest, TheBudgetStopsWorkThatNeverWaits) {
  host_.SetLimits(kTalkScriptLimits);
  ASSERT_TRUE(Init());
  for (const RunawayCase& c : kRunaways) {
    SCOPED_TRACE(c.name);
    files_.Add("talk/s.lua", WithBom(c.script));
    ASSERT_TRUE(host_.Start("talk/s.lua"));
    StdoutCapture out;
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
    EXPECT_EQ(host_.LastFailure(), ScriptFailure::kBudget);
    const std::string place = "talk/s.lua:" + std::to_string(c.line);
    EXPECT_EQ(host_.FailurePlace(), place);
    const std::string text = out.Text();
    EXPECT_NE(text.find("ERROR: " + place + ": the script ran too long without waiting\n"), std::string::npos)
        << text.substr(0, 2000);
  }
  files_.Add("talk/s.lua", WithBom("done = true"));
  ASSERT_TRUE(host_.Start("talk/s.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned) << "the budget is the run's, not the state's";
  EXPECT_EQ(Global("done"), "true");
}

TEST_F(ScriptHostTest, ALibraryScriptPastTheBudgetFailsTheSetUp) {
  files_.Add(ScriptHost::kLibraryScript, WithBom("local x = 0\nwhile true do x = x + 1 end"));
  host_.SetLimits(kTalkScriptLimits);
  StdoutCapture out;
  EXPECT_FALSE(Init());
  EXPECT_EQ(host_.LastFailure(), ScriptFailure::kBudget);
  EXPECT_EQ(out.Text().rfind("ERROR: talk/script/lib.lua:2: the script ran too long without waiting\n", 0), 0u)
      << out.Text();
}

struct RefusedCallCase {
  const char* name;
  const char* script;
  const char* message;
};

// A finaliser runs with the instruction hook off; the collector's tuning is the game's.
const RefusedCallCase kRefusedCalls[] = {
    {"a finaliser", "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()",
     "talk scripts cannot set finalisers (__gc)"},
    {"stopping the collector", "collectgarbage('stop')", "collectgarbage(\"stop\") is not available"},
    {"tuning the collector", "collectgarbage('setstepmul', 1e9)", "collectgarbage(\"setstepmul\") is not available"},
};

TEST_F(ScriptHostTest, FinalisersAndCollectorTuningAreRefused) {
  host_.SetLimits(kTalkScriptLimits);
  ASSERT_TRUE(Init());
  for (const RefusedCallCase& c : kRefusedCalls) {
    SCOPED_TRACE(c.name);
    files_.Add("talk/s.lua", WithBom(c.script));
    ASSERT_TRUE(host_.Start("talk/s.lua"));
    StdoutCapture out;
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
    EXPECT_EQ(host_.LastFailure(), ScriptFailure::kError);
    EXPECT_NE(out.Text().find(c.message), std::string::npos) << out.Text();
  }
  files_.Add("talk/s.lua", WithBom("local t = setmetatable({}, {__index = function() return 7 end})\n"
                                   "seven = t.x collectgarbage() kb = collectgarbage('count') > 0"));
  ASSERT_TRUE(host_.Start("talk/s.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  EXPECT_EQ(Global("seven"), "7");
  EXPECT_EQ(Global("kb"), "true");
}

// xpcall runs its handler once the protected call has returned, and otherwise behaves as the runtime's: the
// results, the handler's result, a handler that raises, a missing handler, a yield inside the call.
TEST_F(ScriptHostTest, XpcallKeepsItsResults) {
  files_.Add("talk/s.lua", WithBom(
                               "a1, a2, a3 = xpcall(function(x, y) return x + y, 'two' end, print, 1, 2)\n"
                               "b1, b2 = xpcall(error, function(e) return 'handled ' .. e end, 'boom', 0)\n"
                               "c1, c2 = xpcall(error, function(e) error('again') end, 'x')\n"
                               "d1, d2 = xpcall(error, function(e) if e == 'x' then error('y', 0) end\n"
                               "                                   return e end, 'x')\n"
                               "e1 = pcall(xpcall, print)\n"
                               "f1, f2 = xpcall(function() testProbe:pause() return 'after' end, print)\n"));
  host_.SetLimits(kTalkScriptLimits);
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start("talk/s.lua"));
  ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kYielded);
  ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  const std::string results = Global("a1") + " " + Global("a2") + " " + Global("a3") + " | " + Global("b1") + " " +
                              Global("b2") + " | " + Global("c1") + " " + Global("c2") + " | " + Global("d1") + " " +
                              Global("d2") + " | " + Global("e1") + " | " + Global("f1") + " " + Global("f2");
  EXPECT_EQ(results,
            "true 3 two | false handled boom | false error in error handling | false y | false | true after");
}

// A bound call counts as a few instructions while its body works on every byte of its strings: the strings
// are charged, so a resume of calls with long strings runs out of its budget after a few calls, and one of
// ordinary strings only after hundreds.
TEST_F(ScriptHostTest, BoundCallsAreChargedForTheirStrings) {
  files_.Add("talk/s.lua", WithBom("calls = 0\nwhile true do calls = calls + 1 testProbe:concat2(s, s) end"));
  host_.SetLimits(kTalkScriptLimits);
  ASSERT_TRUE(Init());
  const auto callsInOneResume = [this](const std::string& text) {
    lua_pushlstring(host_.State(), text.data(), text.size());
    lua_setglobal(host_.State(), "s");
    EXPECT_TRUE(host_.Start("talk/s.lua"));
    StdoutCapture out;
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
    EXPECT_EQ(host_.LastFailure(), ScriptFailure::kBudget);
    return std::stoi(Global("calls"));
  };
  const int ordinary = callsInOneResume("talk/chara/varnette");
  EXPECT_EQ(host_.LastBudgetCharge(), BudgetCharge::kWork);
  const int fourKiB = callsInOneResume(std::string(2048, 'x'));
  const int nearTheCap = callsInOneResume(std::string(30u << 10, 'x'));
  EXPECT_EQ(host_.LastBudgetCharge(), BudgetCharge::kStrings) << "the report names what spent the budget";
  EXPECT_GT(ordinary, 300);
  EXPECT_LT(fourKiB, 10);
  EXPECT_EQ(nearTheCap, 1) << "charged before the body runs: the first call already passes the budget";
}

// A full collection is charged by the heap's share of the cap: collecting a heap the cap allows fits in one
// resume, whatever the heap grew to over earlier waits (here filled from outside any run).
TEST_F(ScriptHostTest, ACollectionFitsInOneResumeAtAnyHeapTheCapAllows) {
  files_.Add("talk/s.lua", WithBom("collectgarbage() collected = true"));
  host_.SetLimits(kTalkScriptLimits);
  ASSERT_TRUE(Init());
  lua_State* L = host_.State();
  for (const size_t heap : {size_t(1) << 20, kTalkScriptLimits.allocationCap - (1u << 20)}) {
    SCOPED_TRACE(heap);
    // In pieces of 64 KiB: growing one table would need its old and new parts at once, past the cap.
    lua_newtable(L);
    for (lua_Integer piece = 1; host_.AllocatedBytes() < heap; ++piece) {
      lua_createtable(L, 4096, 0);
      for (lua_Integer i = 1; i <= 4096; ++i) {
        lua_pushinteger(L, i);
        lua_rawseti(L, -2, i);
      }
      lua_rawseti(L, -2, piece);
    }
    lua_setglobal(L, "big");
    ASSERT_TRUE(host_.Start("talk/s.lua"));
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
    EXPECT_LE(host_.WorkSpent(), kTalkScriptLimits.instructionsPerResume / 2 + 10);
  }
  EXPECT_EQ(Global("collected"), "true");
}

// A script that fills the state ends with a memory error at its place; what it held is collected before the
// report, and the state runs the next scenario.
TEST_F(ScriptHostTest, TheMemoryCapStopsAGrowingScriptAndFreesItsMemory) {
  files_.Add("talk/grow.lua", WithBom("local t = {}\nfor i = 1, 1e9 do t[i] = {} end"));
  files_.Add("talk/long.lua", WithBom("local s = 'x'\nfor i = 1, 20 do s = s .. s end"));
  files_.Add("talk/next.lua", WithBom("after = 1"));
  StdoutCapture out;
  host_.SetLimits({4u << 20, 0});
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start("talk/grow.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  EXPECT_EQ(host_.LastFailure(), ScriptFailure::kMemory);
  EXPECT_EQ(host_.FailurePlace(), "talk/grow.lua:2");
  EXPECT_LT(host_.AllocatedBytes(), 512u << 10);
  EXPECT_NE(out.Text().find("ERROR: talk/grow.lua:2: not enough memory\n"), std::string::npos) << out.Text();
  ASSERT_TRUE(host_.Start("talk/next.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
  EXPECT_EQ(Global("after"), "1");
  // Under a budget no single string outgrows 64 KiB, and the report names that cap.
  host_.SetLimits(kTalkScriptLimits);
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start("talk/long.lua"));
  StdoutCapture longOut;
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  EXPECT_EQ(host_.LastFailure(), ScriptFailure::kLongString);
  EXPECT_EQ(host_.FailurePlace(), "talk/long.lua:2");
  EXPECT_NE(longOut.Text().find("ERROR: talk/long.lua:2: a string past the cap of 65536 bytes was refused\n"),
            std::string::npos);
}

// The report lists the first 10 and the last 11 levels of a deep stack with the count skipped between; its
// cost stays linear in the depth (every level listed made it quadratic: minutes for a stack overflow).
TEST_F(ScriptHostTest, TheReportOfADeepStackListsItsEnds) {
  files_.Add("talk/deep.lua", WithBom("local function f(n) return 1 + f(n + 1) end\nf(1)"));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start("talk/deep.lua"));
  StdoutCapture out;
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  const std::string text = out.Text();
  EXPECT_EQ(text.rfind("ERROR: talk/deep.lua:1: stack overflow", 0), 0u) << text.substr(0, 200);
  size_t lines = 0;
  for (size_t at = text.find("\n#"); at != std::string::npos; at = text.find("\n#", at + 1)) ++lines;
  EXPECT_EQ(lines, 21u);
  const size_t skip = text.find("\n...\t(skipping ");
  ASSERT_NE(skip, std::string::npos);
  EXPECT_NE(text.find("\n#10 <upvalue> \"f\" (called at line 1 in function block between line 1..1 of talk/deep.lua)\n"
                      "...\t(skipping "),
            std::string::npos);
  // The last level is the main chunk's call; the numbers run on after the skipped ones.
  const int skipped = std::stoi(text.substr(skip + 15));
  EXPECT_NE(text.find("\n#" + std::to_string(10 + skipped + 11) + " -- (called at line 2 in talk/deep.lua)\n"),
            std::string::npos)
      << text.substr(skip, 2000);
}

// Start, yield inside a body holding a string and a shared_ptr, resume, throw, report; every tenth start drops
// a suspended thread; the state is rebuilt every 1,000 iterations.
TEST_F(ScriptHostTest, TenThousandScenariosLeaveNothingBehind) {
  files_.Add(kScenarioPath, WithBom("testProbe:pause()\ntestProbe:fail('boom')\n"));
  DxSetLogEnabled(0);
  StdoutCapture out;
  int failures = 0;
  for (int i = 0; i < 10000; ++i) {
    if (i % 1000 == 0) {
      ASSERT_TRUE(Init());
    }
    ASSERT_TRUE(host_.Start(kScenarioPath));
    ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kYielded);
    if (i % 10 == 9) continue;  // the next start drops this suspended thread
    if (host_.Resume() == ScriptHost::ResumeResult::kFailed) ++failures;
  }
  host_.Close();
  DxSetLogEnabled(1);
  out.Text();
  EXPECT_EQ(failures, 9000);
  EXPECT_EQ(probe_.pauses, 10000);
}

}  // namespace
