// Registration tables of the game's script names: cinderADV (MoskADV's own calls), and the game services
// talk scripts reach: the screen wipe with its patterns, and the object world's effect spawner.
#include "advtalk/layer/MoskADV.h"

#include "advtalk/script/lua_binder.h"
#include "engine/wipe.h"
#include "stageworld/character_manager.h"

namespace {

const LuaMethod kCinderADVMethods[] = {
    {"setMessagePos", Method<&MoskADV::setMessagePos>()},
    {"resetMessagePos", Method<&MoskADV::resetMessagePos>()},
    {"setEndingMode", Method<&MoskADV::setEndingMode>()},
    {"setDefaultMode", Method<&MoskADV::setDefaultMode>()},
};

const LuaEnumValue kWipePatterns[] = {
    {"None", None},       {"NoneWhite", NoneWhite},           {"Normal", Normal},
    {"LeftSide", LeftSide}, {"Check", Check},                 {"LeftFeed", LeftFeed},
    {"LeftBlind", LeftBlind}, {"LeftFeed_white", LeftFeed_white}, {"LeftBlind_White", LeftBlind_White},
    {"Blank", Blank},
};

const LuaMethod kWipeMethods[] = {{"WipeSet", Method<&cWipeManager::WipeSet>()}};
const LuaMethod kWorldMethods[] = {{"CreateEffect", Method<&CharacterManager::CreateEffect>()}};

// cinderADV declares no base: its objects have these four methods only (messages go through g_ADVObject).
const LuaClass kCinderADVClass = {"cinderADV", LuaType<MoskADV>(), nullptr, {}, kCinderADVMethods, {}};
const LuaEnum kWipePaternNum = {"WipePaternNum", kWipePatterns};
const LuaClass kWipeManagerClass = {"cWipeManager", LuaType<cWipeManager>(), nullptr, {}, kWipeMethods, {}};
const LuaClass kCharacterManagerClass = {"CharacterManager", LuaType<CharacterManager>(), nullptr, {},
                                         kWorldMethods, {}};

}  // namespace

void MoskADV::RegisterLuaExtension(lua_State* L) {
  RegisterLuaClass(L, kCinderADVClass);
  SetLuaGlobal(L, "g_CinderkeepADVObject", this);
  RegisterLuaEnum(L, kWipePaternNum);
  RegisterLuaClass(L, kWipeManagerClass);
  SetLuaGlobal(L, "cWipeManagerObj", &cWipeManagerObj);
  RegisterLuaClass(L, kCharacterManagerClass);
  SetLuaGlobal(L, "cCharacterManagerObj", &cCharacterManagerObj);
}
