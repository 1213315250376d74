// Our Lua binder's runtime: object boxes and their metatables, overload dispatch with its error text, class
// and enumeration registration, and the message and cast errors. See lua_binder.h.
#include "advtalk/script/lua_binder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "advtalk/script/script_host.h"

namespace {

// The userdata of a bound object. cls is null once the object was released by __gc (a finaliser of the
// script's may still reach the userdata afterwards): every access then fails as a wrong type would.
struct LuaBox {
  const LuaClass* cls;
  void* object;
  std::shared_ptr<void> owner;  // empty for a borrowed object
};

// Per-state lookups, kept in a userdata in the registry: the class of each C++ type and the registered
// descendants of each class (for pushing an object as its most-derived registered class).
struct BinderRegistry {
  std::unordered_map<const LuaTypeOps*, const LuaClass*> classes;
  std::unordered_map<const LuaClass*, std::vector<const LuaClass*>> children;
  LuaRegisteredNames names;  // what scripts can name, in registration order
};

// Registry and metatable keys: addresses, so no script-visible name can collide with them.
const char kRegistryKey = 0;
const char kBoxMarker = 0;
const char kMethodsKey = 0;
const char kPropertiesKey = 0;

constexpr int kMaxClassDepth = 32;
// A bound call counts as a few instructions while its body works on every byte of its strings (copies, paths
// built, folded, converted and looked up, log lines). Ordinary calls (names, short paths, a line of a message)
// stay within the free bytes, so their cost is as it was; past them a call pays a unit every
// kStringBytesPerUnit bytes. At that rate a call given more than about 24 KiB never runs (its charge alone
// passes kTalkScriptLimits' budget), and a resume spent on calls with long strings ends within a few
// milliseconds (bench/script_host_bench.cpp).
constexpr uint64_t kFreeStringBytes = 256;
constexpr uint64_t kStringBytesPerUnit = 8;
constexpr const char* kOverloadHeader = "No matching overload found, candidates:";

BinderRegistry& Registry(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kRegistryKey);
  auto* registry = static_cast<BinderRegistry*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (!registry) {
    lua_pushstring(L, "the binder is not open on this state");
    lua_error(L);
  }
  return *registry;
}

const LuaClass* FindClass(BinderRegistry& registry, const LuaTypeOps* type) {
  auto it = registry.classes.find(type);
  return it == registry.classes.end() ? nullptr : it->second;
}

// The box at idx, or null when idx holds anything but a live bound object.
LuaBox* ToBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
  lua_rawgetp(L, -1, &kBoxMarker);
  const bool ours = lua_touserdata(L, -1) != nullptr;
  lua_pop(L, 2);
  auto* box = ours ? static_cast<LuaBox*>(lua_touserdata(L, idx)) : nullptr;
  return box && box->cls ? box : nullptr;
}

// The longest prefix of text[0, size) of at most max bytes that ends on a UTF-8 character boundary.
size_t Utf8Prefix(const char* text, size_t size, size_t max) {
  if (size <= max) return size;
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// Walks from the registered descendants of cls down to the most-derived class the object really is.
const LuaClass* MostDerived(BinderRegistry& registry, const LuaClass* cls, void*& object) {
  const LuaTypeOps* type = cls->type.self;
  if (!type->dynamicType) return cls;
  const std::type_info& dynamic = *type->dynamicType(object);
  for (int depth = 0; depth < kMaxClassDepth && dynamic != *cls->type.self->type; ++depth) {
    auto it = registry.children.find(cls);
    if (it == registry.children.end()) break;
    const LuaClass* next = nullptr;
    for (const LuaClass* child : it->second) {
      void* derived = child->type.fromBase ? child->type.fromBase(object) : nullptr;
      if (derived) {
        next = child;
        object = derived;
        break;
      }
    }
    if (!next) break;
    cls = next;
  }
  return cls;
}

// A base-typed box whose object really is of the wanted descendant class.
bool DownCastBox(lua_State* L, const LuaBox& box, const LuaTypeOps& want, lua_bind::ObjectRef& out) {
  const LuaClass* target = FindClass(Registry(L), &want);
  const LuaClass* chain[kMaxClassDepth];
  int depth = 0;
  for (const LuaClass* c = target; c && c != box.cls; c = c->base) {
    if (depth == kMaxClassDepth) return false;
    chain[depth++] = c;
  }
  if (!target || depth == 0 || chain[depth - 1]->base != box.cls) return false;
  void* object = box.object;
  for (int i = depth - 1; i >= 0 && object; --i) {
    object = chain[i]->type.fromBase ? chain[i]->type.fromBase(object) : nullptr;
  }
  if (!object) return false;
  out.object = object;
  out.owner = &box.owner;
  return true;
}

// Pushes the overload error: the header, then name(types) for each overload. The text is built in C++, so
// a failed allocation is caught here and the header alone is raised.
template <class Pick>
void PushOverloadError(lua_State* L, const char* name, int count, Pick pick) {
  std::string text;
  bool built = true;
  try {
    text = kOverloadHeader;
    for (int i = 0; i < count; ++i) {
      text += '\n';
      text += name;
      text += '(';
      pick(i).describe(L, text);
      text += ')';
    }
  } catch (const std::exception&) {
    built = false;
  }
  lua_pushstring(L, built ? text.c_str() : kOverloadHeader);
}

// Charges the run in progress for the bytes of the string arguments from index first on, before any overload
// reads them; past the budget this raises the budget's error and nothing is called.
void ChargeStrings(lua_State* L, int first) {
  uint64_t bytes = 0;
  for (int i = first, top = lua_gettop(L); i <= top; ++i) {
    if (lua_type(L, i) == LUA_TSTRING) bytes += lua_rawlen(L, i);
  }
  if (bytes > kFreeStringBytes) {
    ScriptHost::ChargeWork(L, (bytes - kFreeStringBytes) / kStringBytesPerUnit, BudgetCharge::kStrings);
  }
}

// Calls the first overload whose parameter count is the argument count and whose arguments all convert.
template <class Pick>
int RunOverloads(lua_State* L, const char* name, int count, int first, Pick pick) {
  ChargeStrings(L, first);
  const int argc = lua_gettop(L) - first + 1;
  LuaCallOut out;
  for (int i = 0; i < count; ++i) {
    const LuaFunction& f = pick(i);
    if (f.arity != argc) continue;
    const LuaTry result = f.thunk(L, first, out);
    if (result == LuaTry::kNoMatch) continue;
    if (result == LuaTry::kFailed) {
      lua_pushstring(L, out.error);
      return lua_error(L);
    }
    return f.yields ? lua_yield(L, 0) : out.results;
  }
  PushOverloadError(L, name, count, pick);
  return lua_error(L);
}

// Upvalues: the first LuaMethod of the name's overloads, their count.
int MethodDispatch(lua_State* L) {
  const auto* methods = static_cast<const LuaMethod*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int count = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
  return RunOverloads(L, methods[0].name, count, 1,
                      [methods](int i) -> const LuaFunction& { return methods[i].fn; });
}

// __call of a class table: arguments from index 2 (the table itself is first). Upvalue: the LuaClass.
int CtorDispatch(lua_State* L) {
  const auto* cls = static_cast<const LuaClass*>(lua_touserdata(L, lua_upvalueindex(1)));
  return RunOverloads(L, cls->name, static_cast<int>(cls->ctors.size()), 2,
                      [cls](int i) -> const LuaFunction& { return cls->ctors[i]; });
}

int BoxGc(lua_State* L) {
  auto* box = static_cast<LuaBox*>(lua_touserdata(L, 1));
  if (box && box->cls) {
    box->cls = nullptr;
    box->object = nullptr;
    box->owner.reset();  // never deletes a borrowed object: it has no owner
  }
  return 0;
}

const char* KeyText(lua_State* L, int idx) {
  return lua_type(L, idx) == LUA_TSTRING ? lua_tostring(L, idx) : lua_typename(L, lua_type(L, idx));
}

// __index with properties: the methods (upvalue 1), then the property getters (upvalue 2); else nil.
int IndexWithProperties(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  const auto* property = static_cast<const LuaProperty*>(lua_touserdata(L, -1));
  if (!property) return 0;
  lua_settop(L, 1);
  return property->access.get(L) > 0 ? 1 : 0;
}

// __newindex: the property setters (upvalue 1); any other name is an error naming it. Upvalue 2: class name.
int NewIndex(lua_State* L) {
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  const auto* property = static_cast<const LuaProperty*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (!property || !property->access.set) {
    lua_pushfstring(L, "no writable property '%s' in %s", KeyText(L, 2), lua_tostring(L, lua_upvalueindex(2)));
    return lua_error(L);
  }
  if (!property->access.set(L, 3)) {
    lua_pushfstring(L, "property '%s' of %s cannot take a %s", property->name, lua_tostring(L, lua_upvalueindex(2)),
                    luaL_typename(L, 3));
    return lua_error(L);
  }
  return 0;
}

int RegistryGc(lua_State* L) {
  static_cast<BinderRegistry*>(lua_touserdata(L, 1))->~BinderRegistry();
  return 0;
}

// Copies the base's table stored in its metatable under key into the table on top.
void InheritTable(lua_State* L, const LuaClass* base, const void* key) {
  if (!base) return;
  lua_rawgetp(L, LUA_REGISTRYINDEX, base);
  lua_rawgetp(L, -1, key);
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -6);
  }
  lua_pop(L, 2);
}

// Pushes the class's method table: inherited methods, then its own (hiding a base's of the same name).
void PushMethods(lua_State* L, const LuaClass& cls) {
  lua_newtable(L);
  InheritTable(L, cls.base, &kMethodsKey);
  const size_t n = cls.methods.size();
  for (size_t i = 0; i < n;) {
    size_t end = i + 1;
    while (end < n && std::strcmp(cls.methods[end].name, cls.methods[i].name) == 0) ++end;
    lua_pushlightuserdata(L, const_cast<LuaMethod*>(&cls.methods[i]));
    lua_pushinteger(L, static_cast<lua_Integer>(end - i));
    lua_pushcclosure(L, MethodDispatch, 2);
    lua_setfield(L, -2, cls.methods[i].name);
    i = end;
  }
}

void PushProperties(lua_State* L, const LuaClass& cls) {
  lua_newtable(L);
  InheritTable(L, cls.base, &kPropertiesKey);
  for (const LuaProperty& property : cls.properties) {
    lua_pushlightuserdata(L, const_cast<LuaProperty*>(&property));
    lua_setfield(L, -2, property.name);
  }
}

// Refuses tables the runtime would get wrong: a base not registered or of another type, a type registered
// twice, overloads of one name apart (the dispatcher reads consecutive entries).
const char* CheckClass(BinderRegistry& registry, const LuaClass& cls) {
  if (FindClass(registry, cls.type.self)) return "its C++ type is registered already";
  if ((cls.base == nullptr) != (cls.type.base == nullptr)) return "its base does not match its type";
  if (cls.base && (FindClass(registry, cls.type.base) != cls.base)) return "its base is not registered";
  for (size_t i = 1; i < cls.methods.size(); ++i) {
    if (std::strcmp(cls.methods[i].name, cls.methods[i - 1].name) == 0) continue;
    for (size_t j = 0; j + 1 < i; ++j) {
      if (std::strcmp(cls.methods[j].name, cls.methods[i].name) == 0) return "overloads of a name are apart";
    }
  }
  return nullptr;
}

void PushObjectMetatable(lua_State* L, const LuaClass& cls) {
  lua_newtable(L);
  lua_pushstring(L, cls.name);
  lua_setfield(L, -2, "__name");
  lua_pushstring(L, cls.name);  // hides the metatable (and __gc) from getmetatable
  lua_setfield(L, -2, "__metatable");
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushlightuserdata(L, const_cast<LuaClass*>(&cls));
  lua_rawsetp(L, -2, &kBoxMarker);
  PushMethods(L, cls);
  PushProperties(L, cls);
  const bool hasProperties = [&] {
    lua_pushnil(L);
    if (!lua_next(L, -2)) return false;
    lua_pop(L, 2);
    return true;
  }();
  lua_pushvalue(L, -2);
  lua_rawsetp(L, -4, &kMethodsKey);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -4, &kPropertiesKey);
  lua_pushvalue(L, -1);
  lua_pushstring(L, cls.name);
  lua_pushcclosure(L, NewIndex, 2);
  lua_setfield(L, -4, "__newindex");
  if (hasProperties) {
    lua_pushcclosure(L, IndexWithProperties, 2);  // takes the methods and properties tables
  } else {
    lua_pop(L, 1);  // a plain table lookup, no call at all
  }
  lua_setfield(L, -2, "__index");
}

}  // namespace

LuaMessageError::LuaMessageError(const char* format, ...) {
  // A few bytes past the limit show whether the character at the limit goes on.
  char formatted[kMaxBytes + 8];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(formatted, sizeof formatted, format, args);
  va_end(args);
  const size_t size = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof formatted - 1);
  const size_t kept = Utf8Prefix(formatted, size, kMaxBytes);
  std::memcpy(text_, formatted, kept);
  text_[kept] = '\0';
}

void LuaCallOut::SetError(const char* prefix, const char* text, const char* suffix) {
  const size_t prefixSize = std::strlen(prefix);
  const size_t suffixSize = std::strlen(suffix);
  const size_t room = sizeof error - 1 - prefixSize - suffixSize;
  const size_t textSize = Utf8Prefix(text, std::strlen(text), room);
  std::memcpy(error, prefix, prefixSize);
  std::memcpy(error + prefixSize, text, textSize);
  std::memcpy(error + prefixSize + textSize, suffix, suffixSize);
  error[prefixSize + textSize + suffixSize] = '\0';
}

std::optional<int> LuaValue::OptionalIntAt(lua_Integer i) const {
  // Reading an element of anything but a table would read memory that is no table.
  if (lua_type(L, index) != LUA_TTABLE) {
    throw LuaCastError("cannot read element " + std::to_string(i) + " of a " + luaL_typename(L, index));
  }
  const int type = lua_rawgeti(L, index, i);
  int value = 0;
  const bool given = type != LUA_TNIL && !(type == LUA_TBOOLEAN && !lua_toboolean(L, -1));
  const bool converts = !given || lua_bind::ToInteger(L, -1, value);
  lua_pop(L, 1);
  if (!converts) {
    throw LuaCastError("cannot convert element " + std::to_string(i) + " of the table (a " +
                       lua_typename(L, type) + ") to int|nil");
  }
  if (!given) return std::nullopt;
  return value;
}

namespace lua_bind {

void SetFailure(LuaCallOut& out, const std::exception& e) {
  if (dynamic_cast<const LuaMessageError*>(&e)) {
    out.SetError("c-string: '", e.what(), "'");
  } else if (dynamic_cast<const LuaCastError*>(&e)) {
    out.SetError("", e.what(), "");
  } else {
    out.SetError("std::exception: '", e.what(), "'");
  }
}

bool ToNumber(lua_State* L, int idx, double& out) {
  if (lua_type(L, idx) != LUA_TNUMBER) return false;
  out = lua_tonumber(L, idx);
  return std::isfinite(out);
}

bool GetObject(lua_State* L, int idx, const LuaTypeOps& want, ObjectRef& out) {
  LuaBox* box = ToBox(L, idx);
  if (!box) return false;
  void* object = box->object;
  for (const LuaClass* c = box->cls; c; c = c->base) {
    if (c->type.self == &want) {
      out.object = object;
      out.owner = &box->owner;
      return true;
    }
    if (c->base) object = c->type.toBase(object);
  }
  return DownCastBox(L, *box, want, out);
}

void PushObject(lua_State* L, const LuaTypeOps& type, void* object, std::shared_ptr<void> owner) {
  BinderRegistry& registry = Registry(L);
  const LuaClass* cls = FindClass(registry, &type);
  if (!cls) {
    lua_pushstring(L, "an object of a class that is not registered");
    lua_error(L);
  }
  cls = MostDerived(registry, cls, object);
  auto* box = static_cast<LuaBox*>(lua_newuserdata(L, sizeof(LuaBox)));
  new (box) LuaBox{cls, object, std::move(owner)};
  lua_rawgetp(L, LUA_REGISTRYINDEX, cls);
  lua_setmetatable(L, -2);
}

void AppendClassName(lua_State* L, const LuaTypeOps& type, std::string& out) {
  const LuaClass* cls = FindClass(Registry(L), &type);
  out += cls ? cls->name : "?";
}

}  // namespace lua_bind

namespace lua_bind {

void NoteGlobal(lua_State* L, const char* name) { Registry(L).names.globals.emplace_back(name); }

}  // namespace lua_bind

const LuaRegisteredNames& RegisteredLuaNames(lua_State* L) { return Registry(L).names; }

void OpenLuaBinder(lua_State* L) {
  auto* registry = static_cast<BinderRegistry*>(lua_newuserdata(L, sizeof(BinderRegistry)));
  new (registry) BinderRegistry();
  lua_newtable(L);
  lua_pushcfunction(L, RegistryGc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kRegistryKey);
}

void RegisterLuaClass(lua_State* L, const LuaClass& cls) {
  BinderRegistry& registry = Registry(L);
  if (const char* problem = CheckClass(registry, cls)) {
    lua_pushfstring(L, "class %s cannot be registered: %s", cls.name, problem);
    lua_error(L);
  }
  // The C++ lookups first: should they throw, nothing of the class is in the state yet.
  registry.classes.emplace(cls.type.self, &cls);
  if (cls.base) registry.children[cls.base].push_back(&cls);
  registry.names.classes.push_back(&cls);

  PushObjectMetatable(L, cls);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &cls);

  lua_newtable(L);
  lua_newtable(L);
  if (!cls.ctors.empty()) {
    lua_pushlightuserdata(L, const_cast<LuaClass*>(&cls));
    lua_pushcclosure(L, CtorDispatch, 1);
    lua_setfield(L, -2, "__call");
  }
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, -2);
  lua_setglobal(L, cls.name);
}

void RegisterLuaEnum(lua_State* L, const LuaEnum& e) {
  Registry(L).names.enums.push_back(&e);
  lua_createtable(L, 0, static_cast<int>(e.values.size()));
  for (const LuaEnumValue& value : e.values) {
    lua_pushinteger(L, value.value);
    lua_setfield(L, -2, value.name);
  }
  lua_setglobal(L, e.name);
}
