// A class bound only in tests, with one method per parameter kind, a yielding method, throwing methods, an
// overload pair, a property, a member by reference, a derived class, and a live-object counter that every
// probe object and every local token of a body counts in.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "advtalk/draw/CADVRect.h"
#include "advtalk/script/lua_binder.h"

namespace testsupport {

inline int liveProbeObjects = 0;

// Counts itself alive; bodies hold one to show their locals are destroyed on a throw or a yield.
struct LiveToken {
  LiveToken() { ++liveProbeObjects; }
  LiveToken(const LiveToken&) { ++liveProbeObjects; }
  ~LiveToken() { --liveProbeObjects; }
};

class ProbeBase {
 public:
  virtual ~ProbeBase() = default;
  int Base() const { return 1; }

 private:
  LiveToken token_;
};

class ProbeDerived : public ProbeBase {
 public:
  int Derived() const { return 2; }
};

class Probe {
 public:
  int Int(int v) { return v; }
  unsigned Unsigned(unsigned v) { return v; }
  int Byte(uint8_t v) { return v; }
  double Float(float v) { return v; }
  bool Bool(bool v) { return v; }
  std::string Text(std::string_view v) { return std::string(v); }
  // -1000 stands for no value.
  int Optional(std::optional<int> v) { return v.value_or(-1000); }
  int Sum3(int a, int b, int c) { return a + b + c; }
  int Concat2(std::string_view a, std::string_view b) { return static_cast<int>(a.size() + b.size()); }
  std::string Over(int) { return "int"; }
  std::string Over(std::string_view) { return "string"; }

  // Yields after the body; the locals are destroyed by then.
  void Pause() {
    LiveToken token;
    auto shared = std::make_shared<LiveToken>();
    std::string text(64, 'x');
    ++pauses;
  }
  // Yields after a body that allocates nothing.
  void Wait() { ++pauses; }
  void Fail(std::string_view text) {
    LiveToken token;
    auto shared = std::make_shared<LiveToken>();
    throw LuaMessageError("%.*s", static_cast<int>(text.size()), text.data());
  }
  void FailRuntime(std::string_view text) { throw std::runtime_error(std::string(text)); }
  void FailAlloc() { throw std::bad_alloc(); }
  // Sums elements 1..n of a faces-like table: nil and false count 0.
  int Faces(LuaValue table, int n) {
    int sum = 0;
    for (int i = 1; i <= n; ++i) sum += table.OptionalIntAt(i).value_or(0);
    return sum;
  }
  CADVRect& RectRef() { return rect; }
  std::shared_ptr<ProbeBase> MakeDerived() { return std::make_shared<ProbeDerived>(); }
  int TakeDerived(const ProbeDerived& d) { return d.Derived(); }
  int TakeBase(std::shared_ptr<ProbeBase> b) { return b->Base(); }

  int value = 0;
  CADVRect rect;
  int pauses = 0;

 private:
  LiveToken token_;
};

inline const LuaMethod kProbeMethods[] = {
    {"int", Method<&Probe::Int>()},
    {"unsigned", Method<&Probe::Unsigned>()},
    {"byte", Method<&Probe::Byte>()},
    {"float", Method<&Probe::Float>()},
    {"bool", Method<&Probe::Bool>()},
    {"text", Method<&Probe::Text>()},
    {"optional", Method<&Probe::Optional>()},
    {"sum3", Method<&Probe::Sum3>()},
    {"concat2", Method<&Probe::Concat2>()},
    {"over", Method<static_cast<std::string (Probe::*)(int)>(&Probe::Over)>()},
    {"over", Method<static_cast<std::string (Probe::*)(std::string_view)>(&Probe::Over)>()},
    {"pause", YieldingMethod<&Probe::Pause>()},
    {"wait", YieldingMethod<&Probe::Wait>()},
    {"fail", Method<&Probe::Fail>()},
    {"failRuntime", Method<&Probe::FailRuntime>()},
    {"failAlloc", Method<&Probe::FailAlloc>()},
    {"faces", Method<&Probe::Faces>()},
    {"rectRef", Method<&Probe::RectRef>()},
    {"makeDerived", Method<&Probe::MakeDerived>()},
    {"takeDerived", Method<&Probe::TakeDerived>()},
    {"takeBase", Method<&Probe::TakeBase>()},
};
inline const LuaProperty kProbeProps[] = {{"value", Field<&Probe::value>()}, {"rect", Field<&Probe::rect>()}};
inline const LuaFunction kProbeCtors[] = {Ctor<Probe>()};
inline const LuaClass kProbeClass = {"Probe", LuaType<Probe>(), nullptr, kProbeCtors, kProbeMethods, kProbeProps};

inline const LuaMethod kProbeBaseMethods[] = {{"base", Method<&ProbeBase::Base>()}};
inline const LuaClass kProbeBaseClass = {"ProbeBase", LuaType<ProbeBase>(), nullptr, {}, kProbeBaseMethods, {}};
inline const LuaMethod kProbeDerivedMethods[] = {{"derived", Method<&ProbeDerived::Derived>()}};
inline const LuaClass kProbeDerivedClass = {"ProbeDerived", LuaType<ProbeDerived, ProbeBase>(), &kProbeBaseClass,
                                            {}, kProbeDerivedMethods, {}};

// Registers the probe classes and sets testProbe to a borrowed probe.
inline void RegisterProbe(lua_State* L, Probe* borrowed) {
  RegisterLuaClass(L, kProbeClass);
  RegisterLuaClass(L, kProbeBaseClass);
  RegisterLuaClass(L, kProbeDerivedClass);
  SetLuaGlobal(L, "testProbe", borrowed);
}

}  // namespace testsupport
