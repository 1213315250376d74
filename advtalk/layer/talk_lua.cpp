// Registration tables of the talk classes: one row per script name, each calling one C++ method.
#include "advtalk/layer/talk_lua.h"

#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/draw/CADVRect_lua.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"

namespace {

// DrawEffect lists two constructor rows, one taking nothing and one taking a single uint32_t; it
// is the only class here with constructors, so the other three classes register with an empty
// list.
const LuaFunction kEffectCtors[] = {Ctor<DrawEffect>(), Ctor<DrawEffect, uint32_t>()};
// Each effect operation has a plain row and a "Persistent" row, and every row binds the script
// name to the C++ method of the same name.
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

// These are the rows of the base class. ImageDrawObject names kIDrawObjectClass as its parent, so
// its own table holds only SetSrcRect.
const LuaMethod kObjectMethods[] = {
    {"ClearEffect", Method<&IDrawObject::ClearEffect>()},
    {"SetDrawEffect", Method<&IDrawObject::SetDrawEffect>()},
    {"AddDrawEffect", Method<&IDrawObject::AddDrawEffect>()},
    {"SetFinal", Method<&IDrawObject::SetFinal>()},
    {"SetDelete", Method<&IDrawObject::SetDelete>()},
    {"GetCount", Method<&IDrawObject::GetCount>()},
    {"GetAlpha", Method<&IDrawObject::GetAlpha>()},
    {"SetAlpha", Method<&IDrawObject::SetAlpha>()},
    {"GetColor", Method<&IDrawObject::GetColor>()},
    {"SetColor", Method<&IDrawObject::SetColor>()},
};

// SetSrcRect is the one method ImageDrawObject adds over IDrawObject.
const LuaMethod kImageMethods[] = {{"SetSrcRect", Method<&ImageDrawObject::SetSrcRect>()}};

// regChara, drawBG, drawImage, CreateImage, ReleaseImage, createCache and getCharDrawObjByPos are filled by
// the character calls (BasicADVLayer_characters.cpp).
const LuaMethod kADVMethods[] = {
    {"message", YieldingMethod<&BasicADVLayer::message>()},
    {"messageMulti", YieldingMethod<&BasicADVLayer::messageMulti>()},
    {"messageWithVoice", YieldingMethod<&BasicADVLayer::messageWithVoice>()},
    {"messageWithVoiceMulti", YieldingMethod<&BasicADVLayer::messageWithVoiceMulti>()},
    {"messageNoName", YieldingMethod<&BasicADVLayer::messageNoName>()},
    {"active", Method<&BasicADVLayer::active>()},
    {"inactive", Method<&BasicADVLayer::inactive>()},
    {"deleteChara", Method<&BasicADVLayer::deleteChara>()},
    {"deleteAllChara", Method<&BasicADVLayer::deleteAllChara>()},
    {"regChara", Method<&BasicADVLayer::regChara>()},
    {"drawBG", Method<&BasicADVLayer::drawBG>()},
    {"wait", YieldingMethod<&BasicADVLayer::wait>()},
    {"waitMust", YieldingMethod<&BasicADVLayer::waitMust>()},
    {"stopFast", Method<&BasicADVLayer::stopFast>()},
    {"drawImage", Method<&BasicADVLayer::drawImage>()},
    {"setSelectMessage", YieldingMethod<&BasicADVLayer::setSelectMessage>()},
    {"getSelectResult", Method<&BasicADVLayer::getSelectResult>()},
    {"clearSelectMessage", Method<&BasicADVLayer::clearSelectMessage>()},
    {"CHANGESPIRITBGM", Method<&BasicADVLayer::CHANGESPIRITBGM>()},
    {"playSE", Method<&BasicADVLayer::playSE>()},
    {"CreateImage", Method<&BasicADVLayer::CreateImage>()},
    {"ReleaseImage", Method<&BasicADVLayer::ReleaseImage>()},
    {"createCache", Method<&BasicADVLayer::createCache>()},
    {"getCharDrawObjByPos", Method<&BasicADVLayer::getCharDrawObjByPos>()},
    {"setMirror", Method<&BasicADVLayer::setMirror>()},
    {"setAutoMode", Method<&BasicADVLayer::setAutoMode>()},
};

}  // namespace

// The class rows hold, in order: the script name, the bound type, the parent class (nullptr for
// none), the constructors, the methods, and a last list that every class here leaves empty.
const LuaClass kDrawEffectClass = {"DrawEffect", LuaType<DrawEffect>(), nullptr, kEffectCtors, kEffectMethods, {}};
const LuaClass kIDrawObjectClass = {"IDrawObject", LuaType<IDrawObject>(), nullptr, {}, kObjectMethods, {}};
// ImageDrawObject is tied to its base in two places: LuaType also takes IDrawObject, and the
// parent entry points at kIDrawObjectClass.
const LuaClass kImageDrawObjectClass = {"ImageDrawObject", LuaType<ImageDrawObject, IDrawObject>(),
                                        &kIDrawObjectClass, {}, kImageMethods, {}};
// Scripts see the layer class under the name "ADV".
const LuaClass kADVClass = {"ADV", LuaType<BasicADVLayer>(), nullptr, {}, kADVMethods, {}};

// The value types go in first, then the four classes. kIDrawObjectClass is registered before
// kImageDrawObjectClass, which refers to it as its parent.
void RegisterTalkInterface(lua_State* L, BasicADVLayer* layer) {
  RegisterTalkValueTypes(L);
  RegisterLuaClass(L, kDrawEffectClass);
  RegisterLuaClass(L, kIDrawObjectClass);
  RegisterLuaClass(L, kImageDrawObjectClass);
  RegisterLuaClass(L, kADVClass);
  // The global is set last, after the ADV class that its type belongs to has been registered; it
  // holds the raw layer pointer.
  SetLuaGlobal(L, "g_ADVObject", layer);
}
