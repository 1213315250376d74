// Registration table of ADV, the talk layer's script interface: one row per script name, each calling one
// method; and the order in which the talk interface is registered.
#include "advtalk/layer/BasicADVLayer.h"

#include "advtalk/draw/CADVRect.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/IDrawObject.h"
#include "advtalk/draw/ImageDrawObject.h"
#include "advtalk/script/lua_binder.h"

namespace {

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

// Rows built with YieldingMethod (messages, waits, setSelectMessage) suspend the script's
// coroutine after their call, so the script goes on only when the layer's update resumes it; the
// other rows return to the script at once.
const LuaClass kADVClass = {"ADV", LuaType<BasicADVLayer>(), nullptr, {}, kADVMethods, {}};

// Fills a fresh script state with the talk interface; called whenever the state is remade, since a
// new state holds none of these names.
void RegisterTalkInterface(lua_State* L, BasicADVLayer* layer) {
  // eDir, CADVPoint and CADVRect, the value types that drawImage and the draw objects take.
  RegisterTalkValueTypes(L);
  RegisterLuaClass(L, kDrawEffectClass);
  RegisterLuaClass(L, kIDrawObjectClass);
  RegisterLuaClass(L, kImageDrawObjectClass);
  RegisterLuaClass(L, kADVClass);
  // Scripts reach the layer only through this global, which holds the pointer itself, so the layer
  // must outlive the state.
  SetLuaGlobal(L, "g_ADVObject", layer);
}
