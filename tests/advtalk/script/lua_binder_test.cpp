// The binder through the probe class: the calling rules by parameter type, overloads and their error text,
// exceptions of bodies, dynamic types, properties and members by reference, and object lifetimes.
#include "advtalk/script/lua_binder.h"

#include <gtest/gtest.h>

#include <string>

#include "advtalk/draw/CADVRect.h"
#include "support/script_probe.h"

namespace {

using testsupport::liveProbeObjects;
using testsupport::Probe;

// Runs inside lua_pcall, so an error raised while registering comes back as a status with its
// message on the stack; only the base and math libraries are opened.
int RegisterAll(lua_State* L) {
  luaL_requiref(L, "_G", luaopen_base, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  // Each luaL_requiref leaves its module on the stack, so both are popped before the binder
  // registers.
  lua_pop(L, 2);
  OpenLuaBinder(L);
  RegisterTalkValueTypes(L);
  // Index 1 holds the light userdata that the caller pushed as the single pcall argument: the
  // probe that scripts reach as testProbe.
  testsupport::RegisterProbe(L, static_cast<Probe*>(lua_touserdata(L, 1)));
  return 0;
}

class BinderTest : public ::testing::Test {
 protected:
  // liveBefore_ counts probe_ itself.
  void SetUp() override {
    // Taken while probe_ is already alive, so the TearDown check includes it.
    liveBefore_ = liveProbeObjects;
    L_ = luaL_newstate();
    lua_pushcfunction(L_, RegisterAll);
    lua_pushlightuserdata(L_, &probe_);
    // On failure the error message sits at the top of the stack and is shown with the assertion.
    ASSERT_EQ(lua_pcall(L_, 1, 0, 0), LUA_OK) << lua_tostring(L_, -1);
  }
  void TearDown() override {
    // Closing the state destroys every object it owns, so the count compared next no longer
    // includes them.
    if (L_) lua_close(L_);
    EXPECT_EQ(liveProbeObjects, liveBefore_) << "objects outlived the state or leaked";
  }

  // "ok:" and the first result as text, or "error:" and the message.
  std::string Run(const std::string& code) {
    const int top = lua_gettop(L_);
    // One result is kept, so "return a, b" reports only a.
    if (luaL_loadstring(L_, code.c_str()) != LUA_OK || lua_pcall(L_, 0, 1, 0) != LUA_OK) {
      // The error object need not be a string (error({}) for instance), in which case lua_tostring
      // gives null.
      std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(not a string)";
      // Both paths reset the stack to its entry height, so repeated Runs leave nothing behind on
      // L_.
      lua_settop(L_, top);
      return "error:" + message;
    }
    // luaL_tolstring pushes its text, which the following settop removes along with the result;
    // floats print with a fraction, as in "ok:5.0".
    std::string result = luaL_tolstring(L_, -1, nullptr);
    lua_settop(L_, top);
    return "ok:" + result;
  }

  Probe probe_;
  lua_State* L_ = nullptr;
  int liveBefore_ = 0;
};

struct Case {
  const char* name;
  const char* code;
  const char* expected;
};

const Case kConversionCases[] = {
    {"int from 2.0", "return testProbe:int(2.0)", "ok:2"},
    {"int truncates 2.7", "return testProbe:int(2.7)", "ok:2"},
    {"int truncates -2.7 toward zero", "return testProbe:int(-2.7)", "ok:-2"},
    {"int at its top", "return testProbe:int(2^31 - 1)", "ok:2147483647"},
    {"unsigned at its top", "return testProbe:unsigned(4294967295)", "ok:4294967295"},
    {"8-bit 255", "return testProbe:byte(255.9)", "ok:255"},
    {"float", "return testProbe:float(1.5)", "ok:1.5"},
    {"bool false", "return testProbe:bool(false)", "ok:false"},
    {"text nil is empty", "return '[' .. testProbe:text(nil) .. ']'", "ok:[]"},
    {"text", "return testProbe:text('abc')", "ok:abc"},
    {"optional nil is no value", "return testProbe:optional(nil)", "ok:-1000"},
    {"optional number", "return testProbe:optional(3.9)", "ok:3"},
    {"overload by int", "return testProbe:over(1)", "ok:int"},
    {"overload by string", "return testProbe:over('a')", "ok:string"},
    {"faces: nil and false give no value", "return testProbe:faces({1, nil, 3, false}, 4)", "ok:4"},
};

TEST_F(BinderTest, ArgumentsConvertByTheCallingRules) {
  for (const Case& c : kConversionCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.code), c.expected);
  }
}

// The exact message with no "chunk:line:" prefix, so the binder raises it without a position.
const char* const kIntCandidates = "error:No matching overload found, candidates:\nint(Probe, int)";

// Every value outside int's range, non-finite or of another type, a numeric string included, fails
// to match and lists the same single candidate.
const Case kRefusedCases[] = {
    {"numeric string for int", "return testProbe:int('2')", kIntCandidates},
    {"nil for int", "return testProbe:int(nil)", kIntCandidates},
    {"true for int", "return testProbe:int(true)", kIntCandidates},
    {"2^31 for int", "return testProbe:int(2^31)", kIntCandidates},
    {"NaN for int", "return testProbe:int(0/0)", kIntCandidates},
    {"infinity for int", "return testProbe:int(math.huge)", kIntCandidates},
    {"-infinity for int", "return testProbe:int(-math.huge)", kIntCandidates},
    {"missing argument", "return testProbe:int()", kIntCandidates},
    {"extra argument", "return testProbe:int(1, 2)", kIntCandidates},
    {"wrong self", "return testProbe.int(CADVPoint(), 1)", kIntCandidates},
    {"nil self", "return testProbe.int(nil, 1)", kIntCandidates},
    {"unsigned -1", "return testProbe:unsigned(-1)",
     "error:No matching overload found, candidates:\nunsigned(Probe, unsigned)"},
    {"8-bit 256", "return testProbe:byte(256)", "error:No matching overload found, candidates:\nbyte(Probe, uint8)"},
    {"float NaN", "return testProbe:float(0/0)", "error:No matching overload found, candidates:\nfloat(Probe, number)"},
    {"float beyond float's range", "return testProbe:float(1e300)",
     "error:No matching overload found, candidates:\nfloat(Probe, number)"},
    {"bool nil", "return testProbe:bool(nil)", "error:No matching overload found, candidates:\nbool(Probe, boolean)"},
    {"text 5", "return testProbe:text(5)", "error:No matching overload found, candidates:\ntext(Probe, string)"},
    {"optional string", "return testProbe:optional('1')",
     "error:No matching overload found, candidates:\noptional(Probe, int|nil)"},
    {"overload pair lists both", "return testProbe:over(true)",
     "error:No matching overload found, candidates:\nover(Probe, int)\nover(Probe, string)"},
    {"a method on a class with no base", "local p = CADVPoint(); return p.set(testProbe, 1, 2)",
     "error:No matching overload found, candidates:\nset(CADVPoint, number, number)"},
    {"constructors", "return CADVPoint(1)",
     "error:No matching overload found, candidates:\nCADVPoint()\nCADVPoint(number, number)"},
    {"text message", "testProbe:fail('boom')", "error:c-string: 'boom'"},
    {"runtime error", "testProbe:failRuntime('x')", "error:std::exception: 'x'"},
    {"bad_alloc", "testProbe:failAlloc()", "error:std::exception: 'std::bad_alloc'"},
    {"faces element of another kind", "return testProbe:faces({1, 'x'}, 2)",
     "error:cannot convert element 2 of the table (a string) to int|nil"},
    {"faces that are no table", "return testProbe:faces(nil, 1)", "error:cannot read element 1 of a nil"},
    {"faces element out of range", "return testProbe:faces({2^40}, 1)",
     "error:cannot convert element 1 of the table (a number) to int|nil"},
    {"writing an unknown name", "testProbe.nope = 1", "error:no writable property 'nope' in Probe"},
    {"property of the wrong type", "testProbe.value = 'x'", "error:property 'value' of Probe cannot take a string"},
    {"yield outside a coroutine", "testProbe:pause()", "error:attempt to yield from outside a coroutine"},
};

TEST_F(BinderTest, RefusedCallsRaiseExactTextWithoutPosition) {
  for (const Case& c : kRefusedCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.code), c.expected);
  }
  // Bodies that threw must have destroyed their Probe locals, so the live count is back at its
  // baseline.
  EXPECT_EQ(liveProbeObjects, liveBefore_) << "the throwing bodies' locals were not destroyed";
}

TEST_F(BinderTest, ObjectsKeepTheirDynamicTypeBothWays) {
  EXPECT_EQ(Run("return testProbe:makeDerived():derived()"), "ok:2");
  EXPECT_EQ(Run("return testProbe:makeDerived():base()"), "ok:1");
  EXPECT_EQ(Run("return testProbe:takeDerived(testProbe:makeDerived())"), "ok:2");
  EXPECT_EQ(Run("return testProbe:takeBase(testProbe:makeDerived())"), "ok:1");
  EXPECT_EQ(Run("return testProbe:takeDerived(CADVPoint())"),
            "error:No matching overload found, candidates:\ntakeDerived(Probe, ProbeDerived)");
}

TEST_F(BinderTest, MembersByReferenceShareTheirOwner) {
  // r.p refers into r itself, so the write through it shows on the next read.
  EXPECT_EQ(Run("local r = CADVRect(1, 2, 3, 4); r.p.Px = 5; return r.p.Px"), "ok:5.0");
  // The sum 862 reads back as Py 2, Sx 6 and Sy 8.
  EXPECT_EQ(Run("local r = CADVRect(); r:set(1, 2, 3, 4, 2); return r.p.Py + r.Sx * 10 + r.Sy * 100"), "ok:862.0");
  // p keeps its rect alive after r is dropped and collected: Py becomes 2 + 1 = 3, and with Px 1
  // the sum is 4.
  EXPECT_EQ(Run("local r = CADVRect(1, 2, 3, 4); local p = r.p; r = nil; collectgarbage(); collectgarbage();"
                "p.Py = p.Py + 1; return p.Px + p.Py"),
            "ok:4.0");
  // value is an int property, so 3.9 is stored as 3; the writes land in probe_ itself because
  // testProbe is that very object.
  EXPECT_EQ(Run("testProbe.rect.p.Px = 7; testProbe.value = 3.9; return testProbe.value"), "ok:3");
  EXPECT_EQ(probe_.rect.p.x, 7.0f);
  EXPECT_EQ(probe_.value, 3);
  EXPECT_EQ(Run("testProbe:rectRef().Sx = 9; return testProbe.rect.Sx"), "ok:9.0");
  // The reference from rectRef keeps its script-owned Probe alive after owner is dropped and
  // collected.
  EXPECT_EQ(Run("local owner = Probe(); local r = owner:rectRef(); owner = nil; collectgarbage(); collectgarbage();"
                "r.Sy = 2; return r.Sy"),
            "ok:2.0");
}

TEST_F(BinderTest, ScriptsCannotReachTheMetatables) {
  // getmetatable yields the text "CADVPoint" for an instance and false for the class, never the
  // table.
  EXPECT_EQ(Run("return getmetatable(CADVPoint())"), "ok:CADVPoint");
  EXPECT_EQ(Run("return getmetatable(CADVPoint)"), "ok:false");
  EXPECT_EQ(Run("return eDir.right + eDir.left * 10"), "ok:10");
}

TEST_F(BinderTest, LocalsOfAYieldingBodyAreGoneWhileSuspended) {
  // lua_newthread pushes the new thread onto L_, which the pop at the end removes.
  lua_State* co = lua_newthread(L_);
  ASSERT_EQ(luaL_loadstring(co, "testProbe:pause() return 'done'"), LUA_OK);
  ASSERT_EQ(lua_resume(co, L_, 0), LUA_YIELD);
  EXPECT_EQ(probe_.pauses, 1);
  // While the coroutine is suspended inside pause, the body's Probe locals are already gone.
  EXPECT_EQ(liveProbeObjects, liveBefore_);
  ASSERT_EQ(lua_resume(co, L_, 0), LUA_OK);
  EXPECT_STREQ(lua_tostring(co, -1), "done");
  lua_pop(L_, 1);
}

TEST(BinderLifetime, BorrowedGlobalOutlivesTheStateAndOwnedObjectsDoNot) {
  const int before = liveProbeObjects;
  Probe probe;
  lua_State* L = luaL_newstate();
  lua_pushcfunction(L, RegisterAll);
  lua_pushlightuserdata(L, &probe);
  ASSERT_EQ(lua_pcall(L, 1, 0, 0), LUA_OK);
  // Two owned probes and the borrowed testProbe; with the local probe counted in the + 3, closing
  // leaves only that local.
  ASSERT_EQ(luaL_dostring(L, "kept = { Probe(), testProbe:makeDerived(), testProbe }"), LUA_OK);
  EXPECT_EQ(liveProbeObjects, before + 3);
  lua_close(L);
  EXPECT_EQ(liveProbeObjects, before + 1);
  // The borrowed probe stays usable after its state is closed.
  EXPECT_EQ(probe.Int(4), 4);
}

TEST(LuaMessageErrorText, IsBoundedWithoutCuttingACharacter) {
  const std::string name(1022, 'a');
  // "あ" is three bytes: 1,022 + 3 passes the limit, so the whole character goes.
  LuaMessageError cut("%s\xE3\x81\x82", name.c_str());
  EXPECT_EQ(std::string(cut.what()), name);
  // The two-byte character makes 1,024 bytes and is kept whole, while 1,025 bytes above dropped
  // the whole three-byte character.
  LuaMessageError fits("%s\xC3\xA9", name.c_str());
  EXPECT_EQ(std::string(fits.what()), name + "\xC3\xA9");
}

}  // namespace
