// ScriptHost: the libraries scripts see, set-up failures, the scenario coroutine's three outcomes, the exact
// error report, and a long start-yield-fail loop for the sanitizers.
#include "advtalk/script_host.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <set>
#include <string>

#include "advtalk/CADVRect_lua.h"
#include "kit/dx_log.h"
#include "support/script_files.h"
#include "support/script_probe.h"
#include "support/stdout_capture.h"

namespace {

using testsupport::liveProbeObjects;
using testsupport::Probe;
using testsupport::ScriptFiles;
using testsupport::StdoutCapture;
using testsupport::WithBom;

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Snapshot taken before the test can create any probe. TearDown compares the live-probe count
    // against it after Close, so a probe still held by a Lua value or by a dropped thread shows up
    // as a difference.
    liveBefore_ = liveProbeObjects;
    // Init needs both scripts to exist. An empty body with the byte-order mark passes the
    // UTF-8(BOM) check that kFailureCases trips. Tests such as the one at 141 add the same path
    // again to give it a body.
    files_.Add(ScriptHost::kLibraryScript, WithBom(""));
    files_.Add(ScriptHost::kCharacterScript, WithBom(""));
  }
  void TearDown() override {
    // Closing first releases whatever the state still references, so the count check that follows
    // sees only objects leaked outside Lua.
    host_.Close();
    EXPECT_EQ(liveProbeObjects, liveBefore_);
  }

  bool Init(const ScriptHost::Hook& extension = {}) {
    // The set-up hook registers CADVPoint/CADVRect/eDir and the probe types before any script
    // runs. The test at 131 shows the hook runs ahead of lib.lua. The extension is passed through
    // separately; the test at 140 shows it runs after the library script.
    return host_.Init(
        [this](lua_State* L) {
          RegisterTalkValueTypes(L);
          // Binds the global testProbe to probe_, so tests can read the pauses it counted.
          testsupport::RegisterProbe(L, &probe_);
        },
        extension);
  }
  // A global of the main state as text ("nil" when unset).
  std::string Global(const char* name) {
    lua_State* L = host_.State();
    lua_getglobal(L, name);
    // luaL_tolstring pushes its text above the global, hence the pop of two. The text is copied
    // into the std::string before that pop.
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
      "_G", "_VERSION", "assert", "collectgarbage", "dofile", "error", "getmetatable", "ipairs", "load",
      "loadfile", "next", "pairs", "pcall", "print", "rawequal", "rawget", "rawlen", "rawset", "select",
      "setmetatable", "tonumber", "tostring", "type", "xpcall", "math", "table", "eDir", "CADVPoint", "CADVRect",
      "Probe", "ProbeBase", "ProbeDerived", "testProbe"};
  // Collected as a set, so iteration order of the global table does not matter.
  std::set<std::string> globals;
  lua_State* L = host_.State();
  lua_pushglobaltable(L);
  lua_pushnil(L);
  // lua_next leaves key at -2 and value at -1; popping only the value keeps the key for the next
  // step.
  while (lua_next(L, -2)) {
    globals.insert(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  // Exact equality, so an extra library (for example io or string) fails the test as surely as a
  // missing registered name.
  EXPECT_EQ(globals, expected);
}

TEST_F(ScriptHostTest, LoadfileGoesThroughTheLoader) {
  // loadfile on a missing file yields nil plus a message. A second argument is accepted and
  // ignored. Called with no argument it raises, so pcall returns false.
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
  // Only the prefix is checked; the rest is the system's error text.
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

// Each case stops Init at a different step. The regData case shows the character script runs with
// the probe already registered. The yielding case fails because library scripts run outside any
// coroutine.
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
    // A fresh host per case. After a failed Init the state is null and Start refuses.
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
  // No scripts were added, yet the report is about the hook, so the hook fails before lib.lua is
  // looked up. With no Lua frames, the backtrace is empty.
  EXPECT_FALSE(host.Init([](lua_State*) { throw std::runtime_error("hook"); }, {}));
  EXPECT_EQ(host.State(), nullptr);
  EXPECT_EQ(out.Text(), "ERROR: std::exception: 'hook'\n\nBacktrace:\n\n");
}

TEST_F(ScriptHostTest, LibraryGlobalsLastAcrossScenariosAndPrecedeTheExtension) {
  files_.Add(ScriptHost::kLibraryScript, WithBom("function helper() return 5 end\nsawExtension = Extension ~= nil"));
  files_.Add("talk/one.lua", WithBom("first = helper()"));
  files_.Add("talk/two.lua", WithBom("second = helper() + first"));
  // sawExtension is false because lib.lua ran before this hook set Extension.
  ASSERT_TRUE(Init([](lua_State* L) {
    lua_pushinteger(L, 1);
    lua_setglobal(L, "Extension");
  }));
  EXPECT_EQ(Global("sawExtension"), "false");
  EXPECT_EQ(Global("Extension"), "1");
  // Both scenarios share the one main state: one.lua sets first = 5, and two.lua computes 5 + 5 =
  // 10 from it.
  for (const char* scenario : {"talk/one.lua", "talk/two.lua"}) {
    ASSERT_TRUE(host_.Start(scenario));
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kReturned);
    // A returned scenario leaves no thread behind.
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
  // The loader message is printed as is, without the "ERROR: " prefix of a script failure.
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
  // Captured after Start, so only what the two resumes print is compared.
  StdoutCapture out;
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kYielded);
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  EXPECT_FALSE(host_.HasThread());
  // Frames run innermost first. inner is reached through outer's upvalue, and #3 is the main
  // chunk. Each frame gives the calling line and the function's line span.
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
    {"table", "error({})", "ERROR: \n\nBacktrace:\n#1 -- (called at line 1 in talk/script/scenario/t.lua)\n\n"},
    {"no level", "local x = nil + 1",
     "ERROR: talk/script/scenario/t.lua:1: attempt to perform arithmetic on a nil value\n\nBacktrace:\n\n"},
};

TEST_F(ScriptHostTest, ReportMessagesAndLevels) {
  ASSERT_TRUE(Init());
  for (const ReportCase& c : kReportCases) {
    SCOPED_TRACE(c.name);
    // The same path is rewritten for each case, and Start loads the current body.
    files_.Add(kScenarioPath, WithBom(c.script));
    ASSERT_TRUE(host_.Start(kScenarioPath));
    StdoutCapture out;
    EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
    // A number is printed as its text and a table as nothing. The arithmetic error carries its
    // position in the message, and the expected text has no backtrace entries.
    EXPECT_EQ(out.Text(), c.expected);
  }
}

TEST_F(ScriptHostTest, ALongPathIsShortenedTheRuntimesWay) {
  // An 80-character folder makes the source name long enough that the report keeps its end and
  // marks the cut with a leading "...".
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

TEST_F(ScriptHostTest, LimitsStopRunawayScripts) {
  files_.Add("talk/loop.lua", WithBom("while true do end"));
  files_.Add("talk/grow.lua", WithBom("local t = {} for i = 1, 1e9 do t[i] = i end"));
  StdoutCapture out;
  // Each pair is set before the Init that builds the state. {0, 100000} stops the endless loop;
  // {4u << 20, 0} stops the growing table, judging by the error each produces.
  host_.SetLimits({0, 100000});
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start("talk/loop.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  host_.SetLimits({4u << 20, 0});
  ASSERT_TRUE(Init());
  ASSERT_TRUE(host_.Start("talk/grow.lua"));
  EXPECT_EQ(host_.Resume(), ScriptHost::ResumeResult::kFailed);
  // 4u << 20 is 4,194,304 bytes; the failed allocation leaves the state within it.
  EXPECT_LE(host_.AllocatedBytes(), 4u << 20);
  ASSERT_TRUE(host_.Start("talk/loop.lua")) << "the state stays usable after its memory error";
  const std::string text = out.Text();
  EXPECT_NE(text.find("ERROR: the script ran too long without waiting"), std::string::npos) << text;
  EXPECT_NE(text.find("ERROR: not enough memory"), std::string::npos) << text;
}

// Start, yield inside a body holding a string and a shared_ptr, resume, throw, report; every tenth start drops
// a suspended thread; the state is rebuilt every 1,000 iterations.
TEST_F(ScriptHostTest, TenThousandScenariosLeaveNothingBehind) {
  files_.Add(kScenarioPath, WithBom("testProbe:pause()\ntestProbe:fail('boom')\n"));
  // Logging is off for the ten thousand reports and turned back on after Close.
  DxSetLogEnabled(0);
  StdoutCapture out;
  int failures = 0;
  for (int i = 0; i < 10000; ++i) {
    // Rebuilds the state at i = 0, 1000, …, 9000, which makes ten builds in all.
    if (i % 1000 == 0) {
      ASSERT_TRUE(Init());
    }
    ASSERT_TRUE(host_.Start(kScenarioPath));
    ASSERT_EQ(host_.Resume(), ScriptHost::ResumeResult::kYielded);
    // Iterations 9, 19, … (1,000 of them) leave the thread suspended. That gives 10,000 − 1,000 =
    // 9,000 failures, while every start still reaches pause, for 10,000 pauses.
    if (i % 10 == 9) continue;  // the next start drops this suspended thread
    if (host_.Resume() == ScriptHost::ResumeResult::kFailed) ++failures;
  }
  host_.Close();
  DxSetLogEnabled(1);
  // Drains the capture; the text is not checked.
  out.Text();
  EXPECT_EQ(failures, 9000);
  EXPECT_EQ(probe_.pauses, 10000);
}

}  // namespace
