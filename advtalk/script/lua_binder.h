// Our Lua binder: registration tables for C++ classes, enumerations and globals, and the templates that turn a
// C++ signature into one short entry function. Scripts see exactly what is registered and nothing else.
//
// A bound object is a userdata holding the object's pointer, its registered class and, for owned objects, the
// shared_ptr that keeps it alive (borrowed objects, which outlive the state, have none). Methods are plain C
// functions found through the metatable's __index (the method table itself, or for a class with properties a
// lookup of that table, then of the getters); the script then calls the entry with no C function between, so
// a yielding entry can suspend the coroutine. Entries catch std::exception only and raise the Lua error after
// the handler has ended: this Lua is built as C++, its errors and yields are C++ throws that must pass by.
// A call of a method or constructor is charged to the run's work budget (ScriptHost::ChargeWork) by the
// bytes of the strings it is given, before any overload reads them.
#pragma once

#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

/// A text message of the script interface: ends the script with the error "c-string: '<text>'". The text is
/// formatted printf-style into at most kMaxBytes bytes, never cutting a UTF-8 character in two.
class LuaMessageError : public std::exception {
 public:
  static constexpr size_t kMaxBytes = 1024;
  explicit LuaMessageError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const char* what() const noexcept override { return text_; }

 private:
  char text_[kMaxBytes + 1];
};

/// A script value of the wrong kind found inside a table argument; its text is the Lua error as it stands.
class LuaCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Any script value, as an argument: the state and the stack index it stays at during the call.
struct LuaValue {
  lua_State* L = nullptr;
  int index = 0;
  int Type() const { return lua_type(L, index); }
  /// Element i of a table argument as an optional integer: nil or false give no value, a number its value
  /// truncated toward zero; anything else (or a number out of int's range), or a value that is no table,
  /// throws LuaCastError.
  std::optional<int> OptionalIntAt(lua_Integer i) const;
};

// ---- Registration tables -------------------------------------------------------------------------------

/// The C++ type behind one registered class; its address is the type's identity.
struct LuaTypeOps {
  const std::type_info* type;
  // typeid of the most-derived object for polymorphic types; null otherwise.
  const std::type_info* (*dynamicType)(const void* object);
};

/// A registered class's C++ type and the casts to and from its declared base.
struct LuaClassType {
  const LuaTypeOps* self;
  const LuaTypeOps* base;
  void* (*toBase)(void* object);    // static upcast; null without a base
  void* (*fromBase)(void* object);  // dynamic_cast downcast; null without a polymorphic base
};

// How one overload went: its arguments did not convert, its body ran, or its body threw.
enum class LuaTry { kNoMatch, kDone, kFailed };

/// What one overload left: its result count, or the error text of a failed body (fixed storage, so copying
/// it out in a handler cannot throw).
struct LuaCallOut {
  int results = 0;
  char error[LuaMessageError::kMaxBytes + 256];
  void SetError(const char* prefix, const char* text, const char* suffix);
};

/// One overload: converts the arguments from stack index `first` on, runs the C++ body, pushes its result.
struct LuaFunction {
  LuaTry (*thunk)(lua_State* L, int first, LuaCallOut& out);
  void (*describe)(lua_State* L, std::string& out);  // appends the parameter types, ", "-separated
  int arity;                                          // parameter count, self included
  bool yields;
};

/// A method: overloads of one name are consecutive entries of the same name.
struct LuaMethod {
  const char* name;
  LuaFunction fn;
};

/// A property's accessors: the getter pushes the value of the object at stack index 1; the setter (null for a
/// read-only property) stores the value at valueIndex and answers false when it does not convert.
struct LuaAccessor {
  int (*get)(lua_State* L);
  bool (*set)(lua_State* L, int valueIndex);
};
struct LuaProperty {
  const char* name;
  LuaAccessor access;
};

/// One bound class. Its base, when declared, is registered first; methods and properties are inherited.
struct LuaClass {
  const char* name;
  LuaClassType type;
  const LuaClass* base;
  std::span<const LuaFunction> ctors;
  std::span<const LuaMethod> methods;
  std::span<const LuaProperty> properties;
};

struct LuaEnumValue {
  const char* name;
  lua_Integer value;
};
struct LuaEnum {
  const char* name;
  std::span<const LuaEnumValue> values;
};

/// Everything registered into one state so far, in registration order: what its scripts can name.
struct LuaRegisteredNames {
  std::vector<const LuaClass*> classes;
  std::vector<const LuaEnum*> enums;
  std::vector<std::string> globals;  // set by SetLuaGlobal
};

/// Prepares a state for the calls below (once, before any registration).
void OpenLuaBinder(lua_State* L);
/// Registers a class: its global constructor table and the metatable of its objects. Raises a Lua error for a
/// table that cannot be registered (base not registered or of another type, a type registered twice,
/// overloads of one name not consecutive).
void RegisterLuaClass(lua_State* L, const LuaClass& cls);
/// Sets the global table name -> integer of an enumeration.
void RegisterLuaEnum(lua_State* L, const LuaEnum& e);
/// The state's registrations, read-only (valid while the state lives).
const LuaRegisteredNames& RegisteredLuaNames(lua_State* L);

// ---- Internals the templates use ---------------------------------------------------------------------

namespace lua_bind {

template <class T>
const std::type_info* DynamicTypeOf(const void* object) {
  if constexpr (std::is_polymorphic_v<T>) {
    return &typeid(*static_cast<const T*>(object));
  } else {
    return nullptr;
  }
}

template <class T>
inline constexpr LuaTypeOps kTypeOps = {&typeid(T), std::is_polymorphic_v<T> ? &DynamicTypeOf<T> : nullptr};

// A bound object found on the stack: its pointer as the asked type, and its owner (empty when borrowed).
struct ObjectRef {
  void* object = nullptr;
  const std::shared_ptr<void>* owner = nullptr;
};

// The object at idx as the type `want` (exact, an ancestor of its class, or a descendant it really is).
bool GetObject(lua_State* L, int idx, const LuaTypeOps& want, ObjectRef& out);
// Pushes an object of static type `type` as its most-derived registered class; owner empty for borrowed.
void PushObject(lua_State* L, const LuaTypeOps& type, void* object, std::shared_ptr<void> owner);
void AppendClassName(lua_State* L, const LuaTypeOps& type, std::string& out);
bool ToNumber(lua_State* L, int idx, double& out);
// Records a global set by SetLuaGlobal in the state's registered names.
void NoteGlobal(lua_State* L, const char* name);

template <class T>
bool ToInteger(lua_State* L, int idx, T& out) {
  static_assert(sizeof(T) <= 4, "integers wider than 32 bits are not bound");
  using Limits = std::numeric_limits<T>;
  if (lua_type(L, idx) != LUA_TNUMBER) return false;
  int isInteger = 0;
  const lua_Integer i = lua_tointegerx(L, idx, &isInteger);
  if (isInteger) {
    if (i < lua_Integer(Limits::min()) || i > lua_Integer(Limits::max())) return false;
    out = static_cast<T>(i);
    return true;
  }
  // Converting a value that does not fit is undefined, so NaN, infinities and out-of-range numbers fail.
  const double d = std::trunc(lua_tonumber(L, idx));
  if (!(d >= double(Limits::min()) && d <= double(Limits::max()))) return false;
  out = static_cast<T>(d);
  return true;
}

template <class T>
struct Unqualified {
  using type = std::remove_cv_t<std::remove_reference_t<T>>;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
inline constexpr bool kIsBoundClass = std::is_class_v<T> && !std::is_same_v<T, std::string_view> &&
                                      !std::is_same_v<T, LuaValue> && !std::is_same_v<T, std::string> &&
                                      !IsSharedPtr<T>::value;

// ---- Arguments: Held is what the conversion stores, Pass what the body receives ----

template <class P, class = void>
struct Arg;

template <class P>
struct Arg<P, std::enable_if_t<std::is_integral_v<P> && !std::is_same_v<P, bool>>> {
  using Held = P;
  static bool Get(lua_State* L, int idx, Held& h) { return ToInteger(L, idx, h); }
  static P Pass(Held& h) { return h; }
  static void Name(lua_State*, std::string& out) {
    if constexpr (std::is_signed_v<P>) out += "int";
    else if constexpr (sizeof(P) == 1) out += "uint8";
    else if constexpr (sizeof(P) == 2) out += "uint16";
    else out += "unsigned";
  }
};

template <class I>
struct Arg<std::optional<I>> {
  using Held = std::optional<I>;
  static bool Get(lua_State* L, int idx, Held& h) {
    if (lua_isnil(L, idx)) return true;
    I value{};
    if (!ToInteger(L, idx, value)) return false;
    h = value;
    return true;
  }
  static Held Pass(Held& h) { return h; }
  static void Name(lua_State* L, std::string& out) {
    Arg<I>::Name(L, out);
    out += "|nil";
  }
};

template <class P>
struct Arg<P, std::enable_if_t<std::is_floating_point_v<P>>> {
  using Held = P;
  static bool Get(lua_State* L, int idx, Held& h) {
    double d;
    if (!ToNumber(L, idx, d)) return false;
    // A double beyond float's range has no float value: converting it is undefined.
    if (std::fabs(d) > double(std::numeric_limits<P>::max())) return false;
    h = static_cast<P>(d);
    return true;
  }
  static P Pass(Held& h) { return h; }
  static void Name(lua_State*, std::string& out) { out += "number"; }
};

template <>
struct Arg<bool> {
  using Held = bool;
  static bool Get(lua_State* L, int idx, Held& h) {
    if (lua_type(L, idx) != LUA_TBOOLEAN) return false;
    h = lua_toboolean(L, idx) != 0;
    return true;
  }
  static bool Pass(Held& h) { return h; }
  static void Name(lua_State*, std::string& out) { out += "boolean"; }
};

// Text is a view into the Lua string, which stays on the stack for the call. Nil is empty text, never null.
template <>
struct Arg<std::string_view> {
  using Held = std::string_view;
  static bool Get(lua_State* L, int idx, Held& h) {
    const int type = lua_type(L, idx);
    if (type == LUA_TNIL) return true;
    if (type != LUA_TSTRING) return false;
    size_t size = 0;
    const char* text = lua_tolstring(L, idx, &size);
    h = std::string_view(text, size);
    return true;
  }
  static std::string_view Pass(Held& h) { return h; }
  static void Name(lua_State*, std::string& out) { out += "string"; }
};

template <>
struct Arg<const char*> {
  using Held = const char*;
  static bool Get(lua_State* L, int idx, Held& h) {
    const int type = lua_type(L, idx);
    if (type == LUA_TNIL) {
      h = "";
      return true;
    }
    if (type != LUA_TSTRING) return false;
    h = lua_tostring(L, idx);
    return true;
  }
  static const char* Pass(Held& h) { return h; }
  static void Name(lua_State*, std::string& out) { out += "string"; }
};

template <>
struct Arg<LuaValue> {
  using Held = LuaValue;
  static bool Get(lua_State* L, int idx, Held& h) {
    h = LuaValue{L, idx};
    return true;
  }
  static LuaValue Pass(Held& h) { return h; }
  static void Name(lua_State*, std::string& out) { out += "any"; }
};

template <>
struct Arg<void*> {
  using Held = void*;
  static bool Get(lua_State* L, int idx, Held& h) {
    if (lua_type(L, idx) != LUA_TLIGHTUSERDATA) return false;
    h = lua_touserdata(L, idx);
    return true;
  }
  static void* Pass(Held& h) { return h; }
  static void Name(lua_State*, std::string& out) { out += "lightuserdata"; }
};

// Bound classes: by reference, pointer or shared_ptr; never nil.
template <class T>
struct ObjectArg {
  using Held = ObjectRef;
  static bool Get(lua_State* L, int idx, Held& h) {
    return GetObject(L, idx, kTypeOps<std::remove_cv_t<T>>, h);
  }
  static void Name(lua_State* L, std::string& out) { AppendClassName(L, kTypeOps<std::remove_cv_t<T>>, out); }
  static T* Pointer(Held& h) { return static_cast<T*>(h.object); }
};

template <class T>
struct Arg<T&, std::enable_if_t<kIsBoundClass<std::remove_cv_t<T>>>> : ObjectArg<T> {
  static T& Pass(ObjectRef& h) { return *ObjectArg<T>::Pointer(h); }
};
template <class T>
struct Arg<T*, std::enable_if_t<kIsBoundClass<std::remove_cv_t<T>>>> : ObjectArg<T> {
  static T* Pass(ObjectRef& h) { return ObjectArg<T>::Pointer(h); }
};
template <class T>
struct Arg<std::shared_ptr<T>> : ObjectArg<T> {
  // Shares the box's ownership (an aliasing pointer); a borrowed object gives a non-owning pointer.
  static std::shared_ptr<T> Pass(ObjectRef& h) { return std::shared_ptr<T>(*h.owner, ObjectArg<T>::Pointer(h)); }
};
template <class T>
struct Arg<const std::shared_ptr<T>&> : Arg<std::shared_ptr<T>> {};
template <>
struct Arg<const std::string_view&> : Arg<std::string_view> {};

// ---- Results ----

template <class R>
int PushResult(lua_State* L, R&& value) {
  using V = typename Unqualified<R>::type;
  if constexpr (std::is_same_v<V, bool>) {
    lua_pushboolean(L, value ? 1 : 0);
  } else if constexpr (std::is_integral_v<V>) {
    lua_pushinteger(L, static_cast<lua_Integer>(value));
  } else if constexpr (std::is_floating_point_v<V>) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
  } else if constexpr (std::is_same_v<V, void*>) {
    lua_pushlightuserdata(L, value);
  } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
    lua_pushlstring(L, value.data(), value.size());
  } else if constexpr (IsSharedPtr<V>::value) {
    using T = std::remove_cv_t<typename V::element_type>;
    if (!value) {
      lua_pushnil(L);
    } else {
      T* object = const_cast<T*>(value.get());
      PushObject(L, kTypeOps<T>, object, std::shared_ptr<void>(value, object));
    }
  } else {
    static_assert(kIsBoundClass<V>, "this result type is not bound");
    auto copy = std::make_shared<V>(std::forward<R>(value));
    V* object = copy.get();
    PushObject(L, kTypeOps<V>, object, std::move(copy));
  }
  return 1;
}

// ---- Calls ----

void SetFailure(LuaCallOut& out, const std::exception& e);

template <class R, class Fn, class... P, size_t... I>
LuaTry Call(lua_State* L, int first, LuaCallOut& out, Fn&& fn, std::tuple<P...>*, std::index_sequence<I...>) {
  std::tuple<typename Arg<P>::Held...> held;
  if (!(Arg<P>::Get(L, first + static_cast<int>(I), std::get<I>(held)) && ...)) return LuaTry::kNoMatch;
  try {
    if constexpr (std::is_void_v<R>) {
      fn(Arg<P>::Pass(std::get<I>(held))...);
      out.results = 0;
    } else if constexpr (std::is_lvalue_reference_v<R> && kIsBoundClass<typename Unqualified<R>::type>) {
      // A member returned by reference shares its owner: the script's writes reach the owner, and the
      // reference keeps the owner alive.
      using T = typename Unqualified<R>::type;
      T* member = const_cast<T*>(&fn(Arg<P>::Pass(std::get<I>(held))...));
      const ObjectRef& self = std::get<0>(held);
      static_assert(std::is_same_v<std::tuple_element_t<0, std::tuple<typename Arg<P>::Held...>>, ObjectRef>,
                    "a reference result needs an object as the first parameter");
      PushObject(L, kTypeOps<T>, member, std::shared_ptr<void>(*self.owner, member));
      out.results = 1;
    } else {
      out.results = PushResult<R>(L, fn(Arg<P>::Pass(std::get<I>(held))...));
    }
  } catch (const std::exception& e) {
    SetFailure(out, e);
    return LuaTry::kFailed;
  }
  return LuaTry::kDone;
}

template <class... P, size_t... I>
void Describe(lua_State* L, std::string& out, std::tuple<P...>*, std::index_sequence<I...>) {
  (void)L;  // unused by a function of no parameters
  ((out += (I == 0 ? "" : ", "), Arg<P>::Name(L, out)), ...);
}

template <class F>
struct Signature;
template <class R, class C, class... P>
struct Signature<R (C::*)(P...)> {
  using Result = R;
  using Params = std::tuple<C&, P...>;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const> {
  using Result = R;
  using Params = std::tuple<const C&, P...>;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) noexcept> : Signature<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const noexcept> : Signature<R (C::*)(P...) const> {};
template <class R, class... P>
struct Signature<R (*)(P...)> {
  using Result = R;
  using Params = std::tuple<P...>;
};
template <class R, class... P>
struct Signature<R (*)(P...) noexcept> : Signature<R (*)(P...)> {};

template <auto F>
LuaTry MethodThunk(lua_State* L, int first, LuaCallOut& out) {
  using S = Signature<decltype(F)>;
  constexpr size_t n = std::tuple_size_v<typename S::Params>;
  return Call<typename S::Result>(
      L, first, out, [](auto&&... a) -> decltype(auto) { return std::invoke(F, std::forward<decltype(a)>(a)...); },
      static_cast<typename S::Params*>(nullptr), std::make_index_sequence<n>());
}

template <auto F>
void MethodDescribe(lua_State* L, std::string& out) {
  using S = Signature<decltype(F)>;
  Describe(L, out, static_cast<typename S::Params*>(nullptr),
           std::make_index_sequence<std::tuple_size_v<typename S::Params>>());
}

template <class T, class... P>
LuaTry CtorThunk(lua_State* L, int first, LuaCallOut& out) {
  return Call<std::shared_ptr<T>>(
      L, first, out, [](auto&&... a) { return std::make_shared<T>(std::forward<decltype(a)>(a)...); },
      static_cast<std::tuple<P...>*>(nullptr), std::index_sequence_for<P...>());
}

template <class... P>
void CtorDescribe(lua_State* L, std::string& out) {
  Describe(L, out, static_cast<std::tuple<P...>*>(nullptr), std::index_sequence_for<P...>());
}

template <class T>
struct MemberTraits;
template <class C, class M>
struct MemberTraits<M C::*> {
  using Class = C;
  using Member = M;
};

template <auto Member>
int FieldGet(lua_State* L) {
  using C = typename MemberTraits<decltype(Member)>::Class;
  using M = typename MemberTraits<decltype(Member)>::Member;
  ObjectRef self;
  if (!GetObject(L, 1, kTypeOps<C>, self)) return 0;
  M& field = static_cast<C*>(self.object)->*Member;
  if constexpr (kIsBoundClass<M>) {
    PushObject(L, kTypeOps<M>, &field, std::shared_ptr<void>(*self.owner, &field));
    return 1;
  } else {
    return PushResult<M&>(L, field);
  }
}

template <auto Member>
bool FieldSet(lua_State* L, int valueIndex) {
  using C = typename MemberTraits<decltype(Member)>::Class;
  using M = typename MemberTraits<decltype(Member)>::Member;
  ObjectRef self;
  if (!GetObject(L, 1, kTypeOps<C>, self)) return false;
  using A = std::conditional_t<kIsBoundClass<M>, const M&, M>;
  typename Arg<A>::Held held{};
  if (!Arg<A>::Get(L, valueIndex, held)) return false;
  static_cast<C*>(self.object)->*Member = Arg<A>::Pass(held);
  return true;
}

template <class Derived, class Base>
void* UpCast(void* object) {
  return static_cast<Base*>(static_cast<Derived*>(object));
}
template <class Derived, class Base>
void* DownCast(void* object) {
  return dynamic_cast<Derived*>(static_cast<Base*>(object));
}

}  // namespace lua_bind

// ---- Entry generators for the tables ----

/// The class's C++ type, with its declared base when it has one.
template <class T, class Base = void>
constexpr LuaClassType LuaType() {
  if constexpr (std::is_void_v<Base>) {
    return {&lua_bind::kTypeOps<T>, nullptr, nullptr, nullptr};
  } else {
    static_assert(std::is_base_of_v<Base, T>);
    void* (*down)(void*) = nullptr;
    if constexpr (std::is_polymorphic_v<Base>) down = &lua_bind::DownCast<T, Base>;
    return {&lua_bind::kTypeOps<T>, &lua_bind::kTypeOps<Base>, &lua_bind::UpCast<T, Base>, down};
  }
}

/// A constructor making a shared T from the parameter types P.
template <class T, class... P>
constexpr LuaFunction Ctor() {
  return {&lua_bind::CtorThunk<T, P...>, &lua_bind::CtorDescribe<P...>, static_cast<int>(sizeof...(P)), false};
}

/// A method from a member function, or from a free function taking the object first.
template <auto F>
constexpr LuaFunction Method() {
  using S = lua_bind::Signature<decltype(F)>;
  return {&lua_bind::MethodThunk<F>, &lua_bind::MethodDescribe<F>,
          static_cast<int>(std::tuple_size_v<typename S::Params>), false};
}

/// A method after whose successful body the script is suspended until resumed.
template <auto F>
constexpr LuaFunction YieldingMethod() {
  LuaFunction f = Method<F>();
  f.yields = true;
  return f;
}

/// A data member as a read-write property: numbers and booleans by value, bound classes by reference.
template <auto Member>
constexpr LuaAccessor Field() {
  return {&lua_bind::FieldGet<Member>, &lua_bind::FieldSet<Member>};
}

/// Sets a global to an object the state does not own (it outlives the state).
template <class T>
void SetLuaGlobal(lua_State* L, const char* name, T* borrowed) {
  lua_bind::PushObject(L, lua_bind::kTypeOps<T>, borrowed, nullptr);
  lua_setglobal(L, name);
  lua_bind::NoteGlobal(L, name);
}

/// Sets a global to an object the state shares.
template <class T>
void SetLuaGlobal(lua_State* L, const char* name, std::shared_ptr<T> owned) {
  T* object = owned.get();
  lua_bind::PushObject(L, lua_bind::kTypeOps<T>, object, std::move(owned));
  lua_setglobal(L, name);
  lua_bind::NoteGlobal(L, name);
}
