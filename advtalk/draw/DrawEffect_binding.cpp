// Registration table of DrawEffect: one row per script name, each calling one builder.
#include "advtalk/draw/DrawEffect.h"

#include "advtalk/script/lua_binder.h"

namespace {

// The default constructor and the reserve-taking one are both offered to scripts; the reserve only
// sizes the timed list and changes nothing about the effects built.
const LuaFunction kEffectCtors[] = {Ctor<DrawEffect>(), Ctor<DrawEffect, uint32_t>()};
// loop and loopPersistent take another script-held DrawEffect and use only its timed list; a
// refused loop throws LoopRefusedError and leaves this set unchanged.
const LuaMethod kEffectMethods[] = {
    {"move", Method<&DrawEffect::move>()},
    {"movePersistent", Method<&DrawEffect::movePersistent>()},
    {"alpha", Method<&DrawEffect::alpha>()},
    {"alphaPersistent", Method<&DrawEffect::alphaPersistent>()},
    {"color", Method<&DrawEffect::color>()},
    {"colorPersistent", Method<&DrawEffect::colorPersistent>()},
    {"loop", Method<&DrawEffect::loop>()},
    {"loopPersistent", Method<&DrawEffect::loopPersistent>()},
    {"rotate", Method<&DrawEffect::rotate>()},
    {"rotatePersistent", Method<&DrawEffect::rotatePersistent>()},
};

}  // namespace

const LuaClass kDrawEffectClass = {"DrawEffect", LuaType<DrawEffect>(), nullptr, kEffectCtors, kEffectMethods, {}};
