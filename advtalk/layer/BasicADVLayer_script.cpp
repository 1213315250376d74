// BasicADVLayer's script calls for messages, waits, choices and auto mode, the message core they share,
// and the two message-object factories of the screen layout.
#include <lua.hpp>

#include <algorithm>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/markup/MessageMarkupError.h"
#include "advtalk/markup/MessageParser.h"
#include "advtalk/script/lua_binder.h"
#include "engine/encoding.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"

void BasicADVLayer::message(std::string_view name, std::string_view text, std::optional<int> face) {
  messageWithVoice(name, text, -1, face);
}

void BasicADVLayer::messageMulti(std::string_view names, std::string_view text, LuaValue faces) {
  messageWithVoiceMulti(names, text, -1, faces);
}

void BasicADVLayer::messageWithVoice(std::string_view name, std::string_view text, int voice,
                                     std::optional<int> face) {
  if (control_.skipToEnd) return;
  speakers_.resize(1);
  speakers_[0].assign(name);
  faces_.assign(1, face);
  MessageCore(text, voice);
}

void BasicADVLayer::messageWithVoiceMulti(std::string_view names, std::string_view text, int voice,
                                          LuaValue faces) {
  if (control_.skipToEnd) return;
  SplitSpeakers(names);
  ReadFaces(faces);
  MessageCore(text, voice);
}

// Empty pieces stay: they then fail as names that stand nowhere.
void BasicADVLayer::SplitSpeakers(std::string_view names) {
  size_t count = 0;
  for (size_t start = 0;;) {
    const size_t end = std::min(names.find(';', start), names.size());
    if (speakers_.size() <= count) speakers_.emplace_back();
    speakers_[count++].assign(names.substr(start, end - start));
    if (end == names.size()) break;
    start = end + 1;
  }
  speakers_.resize(count);
}

// Nil or false: no faces. Otherwise element i of the table is speaker i's face; a table is required.
void BasicADVLayer::ReadFaces(const LuaValue& faces) {
  faces_.assign(speakers_.size(), std::nullopt);
  const int type = faces.Type();
  if (type == LUA_TNIL || (type == LUA_TBOOLEAN && !lua_toboolean(faces.L, faces.index))) return;
  for (size_t i = 0; i < speakers_.size(); ++i) faces_[i] = faces.OptionalIntAt(static_cast<lua_Integer>(i) + 1);
}

void BasicADVLayer::MessageCore(std::string_view text, int voice) {
  const std::string& first = speakers_[0];
  const int position = FindPosition(first);
  if (position < 0) throw LuaMessageError("キャラが設置されていません: %s", first.c_str());
  Activation(std::nullopt);
  speakerName_.clear();
  for (size_t i = 0; i < speakers_.size(); ++i) {
    if (i > 0) speakerName_ += "<tume>&</tume>";
    auto it = registered_.find(speakers_[i]);
    if (it == registered_.end()) throw LuaMessageError("キャラが登録されていません: %s", speakers_[i].c_str());
    speakerName_ += it->second.displayName;
  }
  log_.Append(speakerName_, first, text);
  const int frames = VoiceFrames(first, voice);
  drawLayer_->ShowMessage(position, text, slots_[static_cast<size_t>(position)].face, frames);
}

// A missing voice (-1) still gives the margin less one frame.
int BasicADVLayer::VoiceFrames(std::string_view speaker, int voice) {
  if (control_.skipHeld || voice < 0) return 0;
  speakerName_.assign(speaker);
  Utf8ToWide(speakerName_, wideSpeaker_);
  const int64_t frames = int64_t{PlayVoice(wideSpeaker_, voice)} + setting_.VoiceMargin;
  return frames > 0 ? static_cast<int>(std::min<int64_t>(frames, INT32_MAX)) : 0;
}

void BasicADVLayer::messageNoName(std::string_view text, std::optional<int> n) {
  if (control_.skipToEnd) return;
  for (const stCharaSlot& slot : slots_) {
    if (!slot.used || !slot.lit) continue;
    const std::string name = slot.name;
    Placement(name, std::nullopt, std::nullopt, true);
    break;
  }
  log_.Append({}, {}, text);
  drawLayer_->ShowMessage(n.value_or(0), text, 0, 0);
}

// A negative count would never run out (and waitMust would hold the talk for ever): it counts as 0.
void BasicADVLayer::wait(int frames) {
  if (control_.skipToEnd) return;
  control_.waitCounter = std::max(frames, 0);
  control_.waitPending = true;
}

void BasicADVLayer::waitMust(int frames) {
  if (control_.skipToEnd) return;
  wait(frames);
  control_.firmWait = true;
}

void BasicADVLayer::stopFast() {
  if (control_.skipToEnd) return;
  control_.stopFast = true;
}

void BasicADVLayer::playSE(int id) {
  if (control_.skipToEnd) return;
  PlaySoundEffect(id);
}

// Anything but a table, or a table holding anything but strings, offers no choice (the call still yields).
void BasicADVLayer::setSelectMessage(LuaValue choices) {
  if (control_.skipToEnd || choices.Type() != LUA_TTABLE) return;
  ClearSelection();
  lua_State* L = choices.L;
  std::vector<std::string_view> texts;
  lua_pushnil(L);
  while (lua_next(L, choices.index) != 0) {
    if (lua_type(L, -1) != LUA_TSTRING) {
      lua_pop(L, 2);
      return;
    }
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    texts.emplace_back(text, size);  // the table keeps the string alive for this call
    lua_pop(L, 1);
  }
  control_.choiceCount = static_cast<int32_t>(texts.size());
  control_.selected = -1;
  control_.mode = kTalkModeChoice;
  drawLayer_->ShowChoices(texts);
}

// A talk skipped to its end takes the first choice.
int BasicADVLayer::getSelectResult() { return control_.skipToEnd ? 0 : control_.selected; }

void BasicADVLayer::clearSelectMessage() {
  if (control_.skipToEnd) return;
  ClearSelection();
  control_.mode = kTalkModeNormal;
}

void BasicADVLayer::setAutoMode(bool on, std::optional<int> charFrames, std::optional<int> pauseFrames,
                                std::optional<int> autoFrames) {
  TalkControl& c = control_;
  if (!on) {
    if (c.autoSwitchedOn) {
      setting_.AutoFlag = false;
      drawLayer_->ShowAutoIndicator(false);
    } else {
      drawLayer_->ShowAutoIndicator(setting_.AutoFlag);
    }
    if (c.scriptAuto) RestoreScriptTimings();
    c.scriptAuto = false;
    c.mode = kTalkModeNormal;
    return;
  }
  if (!setting_.AutoFlag) c.autoSwitchedOn = true;
  // Saved once: a second call would save the script's own timings, and switching off would keep them.
  if (!c.scriptAuto) {
    c.savedFramesPerChar = setting_.FramesPerChar;
    c.savedPauseFrames = setting_.PauseFrames;
    c.savedAutoWait = setting_.AutoWait;
  }
  setting_.AutoFlag = true;
  c.scriptAuto = true;
  if (charFrames) setting_.FramesPerChar = *charFrames;
  if (pauseFrames) setting_.PauseFrames = *pauseFrames;
  if (autoFrames) setting_.AutoWait = *autoFrames;
  drawLayer_->ShowAutoIndicator(true);
  c.mode = kTalkModeScriptAuto;
}

// Bad markup is logged with its reason and place, and thrown on as an empty text message: the script that
// asked for the message then ends with an empty error, as scripts expect.
static void ParseMessage(std::string_view text, MessageStructureList& nodes) {
  try {
    MessageParser(std::string(text)).ParseAll(nodes);
  } catch (const MessageMarkupError& e) {
    kit::LogAddUtf8("Bad markup at byte " + std::to_string(e.Offset()) + " of a talk message: " + e.Reason());
    throw LuaMessageError("%s", "");
  }
}

DrawObjectPtr BasicADVLayer::CreateMessageObject(const CADVPoint& position, std::string_view text, int voiceFrames,
                                                 uint32_t color, const CADVRect& bounds) {
  auto object = MakeSentStringDrawObject(position, &setting_);
  MessageStructureList nodes;
  ParseMessage(text, nodes);
  CADVRect laidOut;
  object->Build(nodes, *drawList_, color, voiceFrames, &bounds, laidOut);
  return object;
}

DrawObjectPtr BasicADVLayer::CreateStringObject(std::string_view text, const CADVPoint& position,
                                                const CADVRect* bounds, const stMessageWindowSetting& setting,
                                                CADVRect* laidOut) {
  auto object = MakeStringDrawObject(position);
  MessageStructureList nodes;
  ParseMessage(text, nodes);
  CADVRect size;
  object->Build(nodes, *drawList_, setting, bounds, size);
  if (laidOut) *laidOut = size;
  return object;
}
