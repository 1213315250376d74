// The script interface of the talk layer through real scripts: the message core, character placement and
// activation, the registered names, and failures that end the talk with their report.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/script/lua_binder.h"
#include "advtalk/talk_layer_fixture.h"
#include "engine/file_mount.h"
#include "kit/dx_log.h"
#include "support/image_fixtures.h"

namespace {

using CallList = std::vector<std::string>;

// The calls of the start frame, without the layout's script-start notice.
CallList Without(CallList calls, const std::string& dropped) {
  // std::erase drops every copy of the notice, not just the first. The list is taken by value, so
  // the caller's record stays as it was.
  std::erase(calls, dropped);
  return calls;
}

// Sends the dx log to the fixture's file folder, so each test can read Log.txt and check what the
// talk wrote there.
class TalkInterfaceTest : public TalkLayerTest {
 protected:
  void SetUp() override {
    TalkLayerTest::SetUp();
    // Set after the base setup, so the log of every case lands in the same folder that Log()
    // reads.
    DxSetLogFolder(files_.Folder().WidePath().c_str());
  }
  void TearDown() override {
    DxSetLogFolder(nullptr);
    layer_.ReleaseImages();  // what a case's scripts loaded
    TalkLayerTest::TearDown();
  }
  // Starts the scenario and returns the layout calls it recorded, minus "OnScriptStart". The
  // expected lists therefore hold only the calls the script itself caused.
  CallList StartCalls(const std::string& scenario) {
    Start(scenario);
    return Without(Layout().Take(), "OnScriptStart");
  }
  std::string Log() {
    // The log folder is cleared before Log.txt is read and set again afterwards. TearDown and the
    // scenario-failure test use the same order before they read the file.
    DxSetLogFolder(nullptr);
    std::string text = files_.Folder().Read("Log.txt");
    DxSetLogFolder(files_.Folder().WidePath().c_str());
    return text;
  }
  // A global of the script state as text ("nil" when unset).
  std::string Global(const char* name) {
    // lua_getglobal pushes the value and luaL_tolstring pushes its text form, which is "nil" for
    // an unset name. That is two slots, which is why the pop takes 2. The std::string copies the
    // text before the pop.
    lua_State* L = layer_.GetHost().State();
    lua_getglobal(L, name);
    std::string text = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return text;
  }
};

// alpha stands dimmed at 0 with face 3, beta lit at 1.
constexpr const char* kStage = "g_ADVObject:active('alpha', 0, 3) g_ADVObject:active('beta', 1, nil)\n";
// Activating beta dims alpha, which was lit until then, before beta is placed. That is why
// DimChara(0) comes between the two placements.
constexpr const char* kStageCalls[] = {"PlaceChara(0, true)", "DimChara(0)", "PlaceChara(1, true)"};

// voiceLength is written into the layer before the run. calls are appended to kStageCalls. The two
// speaker fields are what the single log entry must hold.
struct MessageCase {
  const char* name;
  const char* call;
  int voiceLength;
  CallList calls;  // after the stage's
  const char* speakerName;
  const char* speakerKey;
};

// The last ShowMessage number fits the layer's voice length plus a margin of 15, floored at 0: 40
// gives 55, -1 gives 14 and -20 gives 0. A call without a voice shows 0. A face of nil keeps the
// face already shown, while a new face removes and places the character again. Several speakers
// joined by ';' become one tume-tagged name per speaker, joined by a tagged '&'.
const MessageCase kMessageCases[] = {
    {"one speaker, nil face keeps face 3", "message('alpha', 'hi', nil)", 40,
     {"DimChara(1)", "LightChara(0)", "ShowMessage(0, hi, 3, 0)"}, "<tume>Alpha</tume>", "alpha"},
    {"two speakers with a voice", "messageWithVoiceMulti('alpha;beta', 'hi', 3, {nil, 2})", 40,
     {"LightChara(0)", "RemoveChara(1, true)", "PlaceChara(1, true)", "PlayVoice(alpha, 3)",
      "ShowMessage(0, hi, 3, 55)"},
     "<tume>Alpha</tume><tume>&</tume><tume>Beta</tume>", "alpha"},
    {"a missing voice gives the margin less one", "messageWithVoice('beta', 'hi', 0, 1)", -1,
     {"RemoveChara(1, true)", "PlaceChara(1, true)", "PlayVoice(beta, 0)", "ShowMessage(1, hi, 1, 14)"},
     "<tume>Beta</tume>", "beta"},
    {"a voice cut to nothing", "messageWithVoice('beta', 'hi', 2, nil)", -20,
     {"PlayVoice(beta, 2)", "ShowMessage(1, hi, 0, 0)"}, "<tume>Beta</tume>", "beta"},
    {"without a name", "messageNoName('hi', nil)", 40, {"DimChara(1)", "ShowMessage(0, hi, 0, 0)"}, "", ""},
};

TEST_F(TalkInterfaceTest, MessageCoreLightsLogsAndShows) {
  for (const MessageCase& c : kMessageCases) {
    SCOPED_TRACE(c.name);
    NextCase();
    layer_.voiceLength = c.voiceLength;
    CallList expected(std::begin(kStageCalls), std::end(kStageCalls));
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    // kStage ends in a newline, so each case's call runs on the scenario's second line.
    EXPECT_EQ(StartCalls(std::string(kStage) + "g_ADVObject:" + c.call), expected);
    // ASSERT, not EXPECT, so Entry(0) is never dereferenced when the log is empty.
    ASSERT_EQ(layer_.GetLog().Count(), 1u);
    const stMessageLogEntry& entry = *layer_.GetLog().Entry(0);
    EXPECT_EQ(entry.SpeakerName, c.speakerName);
    EXPECT_EQ(entry.SpeakerKey, c.speakerKey);
    EXPECT_EQ(entry.Text, "hi");
  }
}

TEST_F(TalkInterfaceTest, TheLogKeepsTheNewestTwenty) {
  // Each of the 25 messages waits for a decide before the next one runs.
  Start("for i = 1, 25 do g_ADVObject:messageNoName('m' .. i, nil) end");
  // Decide is pressed on even frames only, with an empty frame between presses. That gives 30
  // presses in 60 frames, more than the 25 messages need.
  for (int i = 0; i < 60; ++i) driver_.Frame(i % 2 ? std::vector<int>{} : std::vector<int>{kTalkDecide});
  const MessageLog& log = layer_.GetLog();
  // The log is capped at 20 entries, with entry 0 the newest. So entry 19 is m6 (25 - 19), and
  // index 20 gives nullptr instead of an entry.
  ASSERT_EQ(log.Count(), 20u);
  EXPECT_EQ(log.Entry(0)->Text, "m25");
  EXPECT_EQ(log.Entry(19)->Text, "m6");
  EXPECT_EQ(log.Entry(20), nullptr);
}

// The script gets "g_ADVObject:" put in front, so each script begins with a method name and only
// its later calls spell out the object.
struct PlacementCase {
  const char* name;
  const char* script;
  CallList calls;
};

// Repeating an unchanged activation records nothing. A new character at a taken position dims the
// old one and removes it with false. A new face or a move removes with true. A nil position keeps
// the current one. deleteAllChara removes all four positions 0 to 3 even when none is taken. A
// mirror change shows only on the next placement.
const PlacementCase kPlacementCases[] = {
    {"placed lit, unchanged, then dimmed in place",
     "active('alpha', 2, nil) g_ADVObject:active('alpha', 2, nil) g_ADVObject:inactive('alpha', nil, nil)",
     {"PlaceChara(2, true)", "DimChara(2)"}},
    {"another character takes the position",
     "active('alpha', 1, nil) g_ADVObject:active('beta', 1, nil)",
     {"PlaceChara(1, true)", "DimChara(1)", "RemoveChara(1, false)", "PlaceChara(1, true)"}},
    {"a new face places again", "active('alpha', 1, nil) g_ADVObject:active('alpha', 1, 3)",
     {"PlaceChara(1, true)", "RemoveChara(1, true)", "PlaceChara(1, true)"}},
    {"moving to another position", "active('alpha', 0, nil) g_ADVObject:active('alpha', 3, nil)",
     {"PlaceChara(0, true)", "RemoveChara(0, true)", "PlaceChara(3, true)"}},
    {"a dimmed character lit again", "inactive('alpha', 2, nil) g_ADVObject:active('alpha', nil, nil)",
     {"PlaceChara(2, false)", "LightChara(2)"}},
    {"deleting one that stands nowhere, then all", "deleteChara('beta') g_ADVObject:deleteAllChara()",
     {"RemoveChara(0, false)", "RemoveChara(1, false)", "RemoveChara(2, false)", "RemoveChara(3, false)"}},
    {"a mirror flag takes effect on the next placement",
     "inactive('alpha', 1, nil) g_ADVObject:setMirror(1, true) g_ADVObject:inactive('alpha', nil, nil)",
     {"PlaceChara(1, false)", "RemoveChara(1, false)", "PlaceChara(1, false)"}},
};

TEST_F(TalkInterfaceTest, PlacementAndActivation) {
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(c.name);
    NextCase();
    // The recorded calls must match the expected list exactly, in order and count.
    EXPECT_EQ(StartCalls(std::string("g_ADVObject:") + c.script), c.calls);
  }
  // Runs after the loop, so it sees the state the last case left, the setMirror case. It holds
  // only while that case stays last in kPlacementCases.
  EXPECT_TRUE(layer_.GetMirror(1));
  EXPECT_EQ(layer_.GetSlots()[1].mirror, true);
}

struct FailureCase {
  const char* name;
  const char* script;
  const char* report;  // the start of the report on standard output
};

// Every script runs after alpha is placed at 0. The valid positions are 0 to 3, as the placement
// cases use them. The first three cases fail in the binder's overload matching, before any method
// body runs. The rest fail inside a method with its own message.
const FailureCase kCallFailures[] = {
    {"a missing argument", "message('alpha', 'hi')", "ERROR: No matching overload found, candidates:\n"},
    {"an extra argument", "stopFast(1)", "ERROR: No matching overload found, candidates:\n"},
    {"a wrong type", "wait('x')", "ERROR: No matching overload found, candidates:\n"},
    {"an unplaced speaker", "message('beta', 'hi', nil)", "ERROR: c-string: 'キャラが設置されていません: beta'"},
    {"an empty name after ';'", "messageMulti('alpha;', 'hi', nil)", "ERROR: c-string: 'キャラが設置されていません: '"},
    {"an unregistered speaker", "active('gamma', 2, nil) g_ADVObject:message('gamma', 'hi', nil)",
     "ERROR: c-string: 'キャラが登録されていません: gamma'"},
    {"position 4", "active('alpha', 4, nil)", "ERROR: c-string: 'ポジション番号が不正です: 4'"},
    {"position -1", "inactive('alpha', -1, nil)", "ERROR: c-string: 'ポジション番号が不正です: -1'"},
    {"a face that is no number", "messageMulti('alpha', 'hi', {'x'})",
     "ERROR: cannot convert element 1 of the table (a string) to int|nil"},
};

// Changes made before the failure stay.
TEST_F(TalkInterfaceTest, AWrongCallEndsTheTalkWithItsReport) {
  for (const FailureCase& c : kCallFailures) {
    SCOPED_TRACE(c.name);
    NextCase();
    // The capture starts before Start, so it catches the report printed while the scenario first
    // runs.
    testsupport::StdoutCapture out;
    Start(std::string("g_ADVObject:active('alpha', 0, nil) g_ADVObject:") + c.script);
    const std::string text = out.Text();
    // rfind with position 0 is true only when the output starts with the report.
    EXPECT_EQ(text.rfind(c.report, 0), 0u) << text;
    EXPECT_TRUE(layer_.IsFinished());
    // The placement made before the failing call is still held: the talk ends without undoing it.
    EXPECT_TRUE(layer_.GetSlots()[0].used);
    const std::string log = Log();
    EXPECT_NE(log.find("The talk talk/s.lua ends"), std::string::npos) << log;
    // Only the report's first 20 bytes are looked for. find compares bytes, so a cut through a
    // multi-byte character still matches.
    EXPECT_NE(log.find(std::string(c.report).substr(0, 20)), std::string::npos) << log;
  }
}

// lib is written byte for byte, so each value spells out the UTF-8 byte-order mark when it should
// have one. The scenario gets the mark through WithBom only when bom is set.
struct ScenarioFailure {
  const char* name;
  const char* lib;       // lib.lua as stored
  const char* scenario;  // null: none
  bool bom;
  const char* output;
};

// In the last case the library script raises, so the scenario never runs and the library's own
// line is reported.
const ScenarioFailure kScenarioFailures[] = {
    {"scenario missing", "\xEF\xBB\xBF", nullptr, true, "Error: cannot fopen talk/s.lua: "},
    {"scenario without the mark", "\xEF\xBB\xBF", "x = 1", false, "Error: talk/s.lua is not UTF-8(BOM)"},
    {"scenario not parsing", "\xEF\xBB\xBF", "x = = 1", true, "talk/s.lua:1:"},
    {"scenario raising on its first line", "\xEF\xBB\xBF", "error('boom')", true, "ERROR: talk/s.lua:1: boom"},
    {"no script state", "\xEF\xBB\xBF" "error('lib broke')", "x = 1", true, "ERROR: talk/script/lib.lua:1: lib broke"},
};

TEST_F(TalkInterfaceTest, AScenarioThatCannotRunEndsTheTalk) {
  for (const ScenarioFailure& c : kScenarioFailures) {
    SCOPED_TRACE(c.name);
    // Each case builds its own files, layer and driver rather than the fixture's, so the library
    // script can differ per case.
    testsupport::ScriptFiles files;
    DxSetLogFolder(files.Folder().WidePath().c_str());
    files.Add(ScriptHost::kLibraryScript, c.lib);
    files.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    // A null scenario adds no file, which leads to the fopen failure.
    if (c.scenario) files.Add(kScenario, c.bom ? testsupport::WithBom(c.scenario) : c.scenario);
    testsupport::TestTalkLayer layer;
    testsupport::TalkFrameDriver driver(layer);
    testsupport::StdoutCapture out;
    layer.Setup();
    layer.RequestScenario(kScenario);
    // One frame is enough: each failure happens while the scenario starts, and the talk is
    // finished afterwards.
    driver.Frame();
    const std::string text = out.Text();
    EXPECT_TRUE(layer.IsFinished());
    EXPECT_NE(text.find(c.output), std::string::npos) << text;
    DxSetLogFolder(nullptr);
    const std::string log = files.Folder().Read("Log.txt");
    EXPECT_NE(log.find(c.output), std::string::npos) << log;
    EXPECT_NE(log.find("The talk talk/s.lua ends"), std::string::npos) << log;
  }
  // Points the log back at the fixture's folder, which SetUp chose and Log() reads.
  DxSetLogFolder(files_.Folder().WidePath().c_str());
}

// logLine is the exact line the log must hold when the talk ends.
struct LimitCase {
  const char* name;
  const char* scenario;
  const char* logLine;
};

// The game's limits: a loop that never waits trips the work budget at once; a script that keeps what it
// allocates, a little each frame, meets the memory cap after some frames.
const LimitCase kLimitCases[] = {
    {"a loop that never waits", "local n = 0\nwhile true do n = n + 1 end",
     "The talk talk/s.lua ends: its script ran past its budget of 3000 instructions without waiting at "
     "talk/s.lua:2."},
    {"memory kept frame after frame",
     "local t, s = {}, 'x' for i = 1, 15 do s = s .. s end g_ADVObject:wait(0)\n"
     "while true do for i = 1, 4 do t[#t + 1] = s .. i end g_ADVObject:wait(0) end",
     "The talk talk/s.lua ends: its script ran out of memory (16777216 bytes) at talk/s.lua:2."},
    {"an error handler that loops once the budget stopped the call",
     "local function deep(n) if n > 0 then return 1 + deep(n - 1) end return 0 end deep(8)\n"
     "print(xpcall(function() while true do end end, function(e) while true do end end))",
     "The talk talk/s.lua ends: its script ran past its budget of 3000 instructions without waiting at "
     "talk/s.lua:2."},
    {"a string past the string cap", "local s = 'x'\nfor i = 1, 16 do s = s .. s end",
     "The talk talk/s.lua ends: its script made a string past the cap of 65536 bytes at talk/s.lua:2."},
    {"long strings given to a call", "local s = 'x' for i = 1, 15 do s = s .. s end\ng_ADVObject:messageNoName(s, nil)",
     "The talk talk/s.lua ends: its script ran past its budget of 3000 instructions without waiting, on the bytes "
     "of the strings given to its calls at talk/s.lua:2."},
    {"a picture file larger than a resume may read", "g_ADVObject:CreateImage('talk/large.png')",
     "The talk talk/s.lua ends: its script ran past its budget of 3000 instructions without waiting, on the bytes "
     "its calls read from files at talk/s.lua:1."},
    {"reads that spent most of the budget, then a print past its end",
     "g_ADVObject:CreateImage('talk/most.png')\nlocal s = 'x' for i = 1, 11 do s = s .. s end print(s)",
     "The talk talk/s.lua ends: its script ran past its budget of 3000 instructions without waiting, on the bytes "
     "its calls read from files at talk/s.lua:2."},
    {"a character folder longer than the file layer opens",
     "local p = 'talk/' for i = 1, 10 do p = p .. p end g_ADVObject:regChara('who', p, 'Who')",
     "ERROR: c-string: 'the character path refused (it is longer than the file layer opens: 5120 UTF-16 units, "
     "its longest part 4 bytes; at most 1023, and 255 a part): talk/talk/talk/talk/talk/talk/talk/talk/talk/tal...'"},
    {"an image path with a NUL byte", "g_ADVObject:CreateImage('talk/x.png\\0' .. 'tail')",
     "ERROR: c-string: 'the image path refused (it holds a NUL byte): talk/x.png...'"},
    {"draw objects never deleted",
     "for i = 1, 2000 do\n"
     "  g_ADVObject:drawImage(0, 'talk/x.png', CADVPoint(0, 0), CADVRect(), false)\n"
     "  if i % 50 == 0 then g_ADVObject:wait(0) end\n"
     "end",
     "ERROR: c-string: 'drawImage refused: the talk already shows 1024 objects, its most'"},
};

// The talk ends with one line naming the script and place, the memory it held is released, and the next
// talk runs.
TEST_F(TalkInterfaceTest, AScriptPastTheGamesLimitsEndsTheTalk) {
  // Pictures whose headers read well, with more bytes behind them than a resume may read, and with most of it.
  std::vector<uint8_t> large = fixtures::FlatRgbaPng(4, 4, 200);
  // Both pictures start from the same 4×4 PNG, so their headers read the same.
  std::vector<uint8_t> most = large;
  // Adds 4,194,304 bytes, past what a resume may read.
  large.resize(large.size() + (4u << 20));
  // Adds 2,867,200 bytes. Reading it spends most of the budget, so the 2,048-byte print that
  // follows goes past the end.
  most.resize(most.size() + (2800u << 10));
  files_.Add("talk/large.png", std::string(large.begin(), large.end()));
  files_.Add("talk/most.png", std::string(most.begin(), most.end()));
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(c.name);
    NextCase();
    testsupport::StdoutCapture out;
    Start(c.scenario);
    // Gives slowly failing cases, such as the memory one, up to 1,000 frames to end.
    for (int frame = 0; frame < 1000 && !layer_.IsFinished(); ++frame) driver_.Frame();
    // Reads the capture only to empty it; the checks use the log.
    out.Text();
    EXPECT_TRUE(layer_.IsFinished());
    // Under 1 MiB left allocated shows that the memory the ending script held was given back.
    EXPECT_LT(layer_.GetHost().AllocatedBytes(), 1u << 20);
    EXPECT_NE(Log().find(c.logLine), std::string::npos) << Log();
    // Replaces the scenario with one message, so a working follow-up talk shows exactly one known
    // call.
    files_.Add(kScenario, testsupport::WithBom("g_ADVObject:messageNoName('after', nil)"));
    layer_.Reset();
    layer_.RequestScenario(kScenario);
    driver_.Frame();
    EXPECT_FALSE(layer_.IsFinished());
    // The next talk's message is the last layout call. That proves the layer runs again after a
    // limit ended the talk before it.
    EXPECT_EQ(Layout().calls.back(), "ShowMessage(0, after, 0, 0)");
  }
}

// A path of exactly `bytes` bytes under talk/ ending in `name`, its parts 99 bytes long at most before the last.
std::string PathOf(size_t bytes, const std::string& name) {
  // Each loop step adds 100 bytes: 99 'a' and a '/'. It runs while one more full part still leaves
  // room for the name. For 300 bytes with name "c", two parts bring the path to 205 bytes, then 94
  // 'b' and "c" make 300. bytes must be at least 5 plus the name's length.
  std::string path = "talk/";
  while (path.size() + 100 + name.size() <= bytes) path.append(99, 'a').push_back('/');
  path.append(bytes - path.size() - name.size(), 'b');
  return path.append(name);
}

// Every kind of call that hands the engine a path, and the start of what looking the missing file up leaves
// in its results or in the log (whose lines are cut before a long path ends).
struct PathEntry {
  // Builds each case's call as before + path + after.
  const char* name;
  const char* before;  // the call around the path
  const char* after;
  const char* file;   // the path's last part
  // The path plus these bytes is what must fit the file layer's limit, so they are taken off the
  // units a case may use.
  const char* added;  // what the engine puts after the path before it looks it up
  // Text that shows the missing file was really looked up, found in the pcall results or in the
  // new log text.
  const char* lookup;
};

const PathEntry kPathEntries[] = {
    {"regChara", "g_ADVObject:regChara('who', '", "', 'Who')", "c", "/old_setting.xml",
     "The character who is not registered"},
    {"CreateImage", "g_ADVObject:CreateImage('", "')", "x.png", "", "The talk image talk/"},
    {"drawImage", "g_ADVObject:drawImage(0, '", "', CADVPoint(0, 0), CADVRect(), false)", "x.png", "",
     "The talk image talk/"},
    {"createCache", "g_ADVObject:createCache('", "')", "x.png", "", "The talk image talk/"},
    {"loadfile", "loadfile('", "')", "x.lua", "", "Error: cannot fopen talk/"},
};

// A path of `units` UTF-16 units: PathOf's with 78 letters of each of its first `wide` parts three-byte
// characters (one unit each; a part stays within 255 bytes) and, when `astral` is set, its first letter one
// past U+FFFF (two units, so one letter fewer).
std::string WidePathOf(size_t units, const std::string& name, int wide, bool astral) {
  // With astral set, PathOf is asked for one unit fewer, and the two-unit character at the end
  // makes up that unit.
  std::string path = PathOf(units - (astral ? 1 : 0), name);
  std::string out = "talk/";
  size_t at = out.size();
  // Stops at `wide` parts, or earlier when the parts of 'a' run out and only the 'b' filler is
  // left.
  for (int part = 0; part < wide && path[at] == 'a'; ++part) {
    // 78 three-byte letters plus 21 single bytes make a 99-letter part of 234 + 21 = 255 bytes.
    // That is still one UTF-16 unit per letter.
    for (int letter = 0; letter < 78; ++letter, ++at) out += "\u3042";
    for (; path[at] == 'a'; ++at) out += 'a';
    // Copies the '/' that ends the part.
    out += path[at++];
  }
  out += path.substr(at);
  // Replaces the first letter after "talk/": 3 bytes when it is U+3042, otherwise 1. U+1F600 takes
  // 4 bytes and two UTF-16 units.
  if (astral) out.replace(5, out.compare(5, 3, "\u3042") == 0 ? 3 : 1, "\U0001F600");
  return out;
}

// The file layer opens 1,023 UTF-16 units of path (kMaxFilePathUnits), and a file system holds 255 bytes in
// one part: anything longer is refused with the script's error before any lookup (cut to 1,023 units, a
// longer path could name another file), and anything within is looked up as usual.
TEST_F(TalkInterfaceTest, PathsTheFileLayerCannotOpenAreRefusedBeforeAnyLookup) {
  for (const PathEntry& e : kPathEntries) {
    // For regChara this is 1,023 - 16 = 1,007, since "/old_setting.xml" has 16 bytes.
    const size_t units = kMaxFilePathUnits - std::strlen(e.added);
    const struct {
      const char* name;
      std::string path;
      bool fits;
    } cases[] = {
        {"1023 units", PathOf(units, e.file), true},
        {"1024 units", PathOf(units + 1, e.file), false},
        {"1023 units of three-byte characters", WidePathOf(units, e.file, 10, false), true},
        {"1024 units of three-byte characters", WidePathOf(units + 1, e.file, 10, false), false},
        {"1023 characters, one past U+FFFF", WidePathOf(units + 1, e.file, 0, true), false},
        {"a part of 255 bytes", "talk/" + std::string(255, 'p') + "/" + e.file, true},
        {"a part of 256 bytes", "talk/" + std::string(256, 'p') + "/" + e.file, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(e.name) + ", " + c.name);
      NextCase();
      layer_.ReleaseImages();
      // Only log text written after this point belongs to the case.
      const size_t logBefore = Log().size();
      // pcall catches the refusal, so ok is false and r1 holds the message. Without it the error
      // would end the talk.
      Start(std::string("ok, r1, r2 = pcall(function() return ") + e.before + c.path + e.after + " end)");
      const std::string results = Global("ok") + " " + Global("r1") + " " + Global("r2") + "\n" +
                                  Log().substr(logBefore);
      // Output is cut to 2,000 characters because the paths in it run past 1,000 bytes.
      EXPECT_EQ(Global("ok"), c.fits ? "true" : "false") << results.substr(0, 2000);
      // A path that fits must leave the lookup text, and a refused one must not: the refusal comes
      // before any lookup.
      EXPECT_EQ(results.find(e.lookup) != std::string::npos, c.fits) << results.substr(0, 2000);
      if (!c.fits) {
        EXPECT_NE(Global("r1").find("refused (it is longer than the file layer opens"), std::string::npos)
            << Global("r1");
      }
    }
  }
}

TEST_F(TalkInterfaceTest, FailuresDuringSkipToEndAndReloadEndTheTalk) {
  testsupport::StdoutCapture out;
  Start("g_ADVObject:wait(5) g_ADVObject:wait(5) error('late')");
  // Skipping to the end runs through both waits to the error. Its report must still end the talk.
  driver_.Frame({kTalkSkipToEnd});
  EXPECT_TRUE(layer_.IsFinished());
  EXPECT_NE(out.Text().find("ERROR: talk/s.lua:1: late"), std::string::npos);

  NextCase();
  Start("g_ADVObject:wait(1000)");
  // Replaces the library with text lacking the byte-order mark, so the reload that follows cannot
  // build a state.
  files_.Add(ScriptHost::kLibraryScript, "no mark");
  testsupport::StdoutCapture reload;
  driver_.Frame({kTalkReload});
  EXPECT_TRUE(layer_.IsFinished());
  // After the failed rebuild the host holds no state at all.
  EXPECT_EQ(layer_.GetHost().State(), nullptr);
  EXPECT_NE(reload.Text().find("is not UTF-8(BOM)"), std::string::npos);
  EXPECT_NE(Log().find("its script state could not be rebuilt"), std::string::npos);
}

TEST_F(TalkInterfaceTest, AReloadRestartsTheScenario) {
  // count is a global of the script state. A run in the same state would pass 2, so a reload that
  // started a fresh state plays 1 again.
  Start("count = (count or 0) + 1 g_ADVObject:playSE(count) g_ADVObject:wait(1000)");
  Calls();
  driver_.Frame({kTalkReload});
  EXPECT_FALSE(layer_.IsFinished());
  EXPECT_TRUE(Called("PlaySoundEffect(1)"));  // a fresh state ran the scenario once more
  // The restarted scenario is paused in its wait, so a script thread is still held.
  EXPECT_TRUE(layer_.GetHost().HasThread());
}

TEST_F(TalkInterfaceTest, ScriptsSeeExactlyTheRegisteredNames) {
  // Any global outside this list, or one missing from it, fails the test.
  const std::string names =
      "_G _VERSION assert collectgarbage error getmetatable ipairs load loadfile next pairs pcall "
      "print rawequal rawget rawlen rawset select setmetatable tonumber tostring type xpcall math table eDir "
      "CADVPoint CADVRect DrawEffect IDrawObject ImageDrawObject ADV g_ADVObject";
  std::istringstream words(names);
  std::set<std::string> expected((std::istream_iterator<std::string>(words)), std::istream_iterator<std::string>());
  files_.Add(kScenario, testsupport::WithBom(
                            "local names = {} for k in pairs(_G) do names[#names + 1] = k end\n"
                            "table.sort(names) g_ADVObject:messageNoName('[' .. table.concat(names, ' ') .. ']', nil)"));
  ASSERT_TRUE(layer_.Setup());
  layer_.RequestScenario(kScenario);
  driver_.Frame();
  // The listing message is the last layout call, the ShowMessage of the scenario's last line.
  const std::string shown = Layout().calls.back();  // ShowMessage(0, [names], 0, 0)
  ASSERT_NE(shown.find(']'), std::string::npos) << shown;
  // Takes the text between the first '[' and the first ']' and splits it into words.
  std::istringstream shownWords(shown.substr(shown.find('[') + 1, shown.find(']') - shown.find('[') - 1));
  std::set<std::string> globals((std::istream_iterator<std::string>(shownWords)), std::istream_iterator<std::string>());
  EXPECT_EQ(globals, expected);

  const std::vector<std::string> kMethods = {
      "message", "messageMulti", "messageWithVoice", "messageWithVoiceMulti", "messageNoName", "active",
      "inactive", "deleteChara", "deleteAllChara", "regChara", "drawBG", "wait", "waitMust", "stopFast",
      "drawImage", "setSelectMessage", "getSelectResult", "clearSelectMessage", "CHANGESPIRITBGM", "playSE",
      "CreateImage", "ReleaseImage", "createCache", "getCharDrawObjByPos", "setMirror", "setAutoMode"};
  const std::set<std::string> kYielding = {"message", "messageMulti", "messageWithVoice",
                                           "messageWithVoiceMulti", "messageNoName", "wait", "waitMust",
                                           "setSelectMessage"};
  std::vector<std::string> methods;
  std::set<std::string> yielding;
  // The vector comparison checks the binder's method order as well as its names.
  for (const LuaMethod& m : kADVClass.methods) {
    methods.push_back(m.name);
    // Only the methods flagged to yield may pause the script, and they must be exactly kYielding.
    if (m.fn.yields) yielding.insert(m.name);
  }
  EXPECT_EQ(methods, kMethods);
  EXPECT_EQ(yielding, kYielding);
}

// The talk classes reach their C++ methods: an effect built by the script, a listed object's colour.
TEST_F(TalkInterfaceTest, TalkObjectsWorkFromScripts) {
  // Each value reaches the layout as a playSE number. Color '0x80FF0000' gives alpha 128, the top
  // byte. GetColor equals the number, giving 1. SetAlpha(3) gives 3. CreateImage returns userdata,
  // giving 1. No character stands at 0, giving 0.
  Start(
      "local e = DrawEffect(4) e:move(0, 10, 5, 5, 0) e:alphaPersistent(0, 1, 10, 0)\n"
      "local o = g_ADVObject:drawImage(0, 'x.png', CADVPoint(1, 2), CADVRect(0, 0, 4, 4), false)\n"
      "o:SetDrawEffect(e) o:SetColor('0x80FF0000') g_ADVObject:playSE(o:GetAlpha())\n"
      "g_ADVObject:playSE(o:GetColor() == 0x80FF0000 and 1 or 0) o:SetAlpha(3) g_ADVObject:playSE(o:GetAlpha())\n"
      "g_ADVObject:playSE(type(g_ADVObject:CreateImage('x.png')) == 'userdata' and 1 or 0)\n"
      "g_ADVObject:playSE(g_ADVObject:getCharDrawObjByPos(0) and 1 or 0) g_ADVObject:wait(10)");
  // wait(10) keeps the talk running, so it is not finished.
  EXPECT_FALSE(layer_.IsFinished());
  EXPECT_EQ(Without(Layout().Take(), "OnScriptStart"),
            (CallList{"PlaySoundEffect(128)", "PlaySoundEffect(1)", "PlaySoundEffect(3)", "PlaySoundEffect(1)",
                      "PlaySoundEffect(0)"}));
}

TEST_F(TalkInterfaceTest, MessageObjectsAreParsedAndLaidOut) {
  SetUpLayer();
  const CADVRect bounds(0, 0, 600, 200);
  // Creates a message object directly, outside any script, to check what it is built as.
  DrawObjectPtr message = layer_.CreateMessageObject(CADVPoint(10, 20), "ab<tume>cd</tume>", 30, 0xFFFFFFFF, bounds);
  auto* sentence = dynamic_cast<SentStringDrawObject*>(message.get());
  ASSERT_NE(sentence, nullptr);
  EXPECT_EQ(sentence->Setting(), &layer_.GetSetting());
  // The reveal countdown starts at 30 frames or more for the 30 passed in.
  EXPECT_GE(sentence->GetRevealCountdown(), 30);
  EXPECT_NE(dynamic_cast<StringDrawObject*>(
                layer_.CreateStringObject("line", CADVPoint(), &bounds, layer_.GetSetting()).get()),
            nullptr);
  // An unclosed <tume> throws LuaMessageError and writes "Bad markup at byte" to the log.
  EXPECT_THROW(layer_.CreateMessageObject(CADVPoint(), "<tume>open", 0, 0, bounds), LuaMessageError);
  EXPECT_NE(Log().find("Bad markup at byte"), std::string::npos);

  testsupport::StdoutCapture out;
  // From here the layout builds each shown message through CreateMessageObject, so the script's
  // text gets parsed.
  Layout().buildMessage = [this](std::string_view text, int frames) {
    layer_.CreateMessageObject(CADVPoint(), text, frames, 0xFFFFFFFF, CADVRect(0, 0, 600, 200));
  };
  Start("g_ADVObject:messageNoName('fine', nil) g_ADVObject:messageNoName('<rubi>', nil)");
  // Decide moves past 'fine'. The bare '<rubi>' then fails to parse, which ends the talk.
  driver_.Frame({kTalkDecide});
  EXPECT_TRUE(layer_.IsFinished());
  // The report printed for the failure starts with an empty c-string error.
  EXPECT_EQ(out.Text().rfind("ERROR: c-string: ''\n", 0), 0u);
}

// Many talks through the frame driver with skips, the backlog, Reset and starts that drop a waiting
// script: for the sanitizers, and every pooled object back at the end.
TEST_F(TalkInterfaceTest, ManyTalksRunClean) {
  files_.Add(kScenario, testsupport::WithBom(
                            "g_ADVObject:active('alpha', 0, nil)\n"
                            "for i = 1, 100 do\n"
                            "  local k = i % 4\n"
                            "  if k == 0 then g_ADVObject:message('alpha', 'm<tume>' .. i .. '</tume>', nil)\n"
                            "  elseif k == 1 then g_ADVObject:wait(3)\n"
                            "  elseif k == 2 then g_ADVObject:setSelectMessage({'a', 'b'})\n"
                            "    g_ADVObject:clearSelectMessage()\n"
                            "  else g_ADVObject:messageNoName('n', nil) end\n"
                            "end"));
  SetUpLayer();
  // Turns off call recording, so a hundred long talks do not pile up a record of calls.
  Layout().record = false;
  Layout().nextCountdown = 6;
  int ended = 0;
  for (int talk = 0; talk < 100; ++talk) {
    layer_.RequestScenario(kScenario);
    // Every fifth talk gets only 40 frames and is still waiting when the next RequestScenario
    // starts.
    const int frames = talk % 5 == 4 ? 40 : 1000;  // then the next start drops the script mid-wait
    for (int f = 0; f < frames && !layer_.IsFinished(); ++f) {
      std::vector<int> down;
      // Every fourth frame presses decide, or down on frames where f % 16 is 1.
      if (f % 4 == 1) down.push_back(f % 16 == 1 ? kTalkDown : kTalkDecide);
      if (talk % 3 == 1 && f > 20) down.push_back(kTalkSkip);
      if (talk % 7 == 2 && f % 50 == 10) down.push_back(kTalkBacklog);
      if (talk % 7 == 3 && f == 30) down.push_back(kTalkSkipToEnd);
      driver_.Frame(down);
    }
    // A bool adds 0 or 1.
    ended += layer_.IsFinished();
    if (talk % 2) layer_.Reset();
  }
  // The 20 talks cut at 40 frames stay unfinished, so fewer than 100 end. More than 50 must reach
  // their end.
  EXPECT_GT(ended, 50);
  EXPECT_LT(ended, 100);
  layer_.Reset();
  // Resets the layer and drops any thread still held, so nothing the talks used stays behind.
  layer_.GetHost().DropThread();
}

}  // namespace
