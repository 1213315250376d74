// BasicADVLayer's character tables at work: where a character stands, placing, dimming and lighting it, and
// the script calls that do so.
#include <algorithm>

#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/script/lua_binder.h"
#include "kit/dx_log.h"

namespace {

bool Holds(const stCharaSlot& slot, std::string_view name) { return slot.used && slot.name == name; }

}  // namespace

stCharaInfo BasicADVLayer::FindChara(std::string_view name) const {
  auto it = registered_.find(std::string(name));
  if (it == registered_.end()) {
    throw LuaMessageError("キャラが登録されていません: %.*s", static_cast<int>(name.size()), name.data());
  }
  return it->second;
}

bool BasicADVLayer::GetMirror(int position) { return mirrors_[position]; }

void BasicADVLayer::StoreCharaInfo(const stCharaInfo& info) {
  registered_[info.name] = info;
  if (host_.State() && !host_.SetGlobalString(info.name.c_str(), info.name.c_str())) {
    kit::LogAddUtf8("The script global of the character " + info.name + " could not be set.");
  }
}

// The first used slot holding the name; -1 when it stands nowhere.
int BasicADVLayer::FindPosition(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (Holds(slots_[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// The given position, or where the character stands; throws when neither exists or it is out of range.
int BasicADVLayer::CheckedPosition(std::string_view name, std::optional<int> position) const {
  const int found = position ? *position : FindPosition(name);
  if (!position && found < 0) {
    throw LuaMessageError("キャラが設置されていません: %.*s", static_cast<int>(name.size()), name.data());
  }
  if (found < 0 || found >= static_cast<int>(slots_.size())) throw LuaMessageError("ポジション番号が不正です: %d", found);
  return found;
}

void BasicADVLayer::EmptySlot(stCharaSlot& slot) {
  slot.used = false;
  slot.name.clear();
  slot.face = -1;
}

// Places the character dimmed at the position, or dims it where it stands. A change of place, face or
// (with the mirror check) mirror flag removes and places it again; otherwise it is only dimmed.
void BasicADVLayer::Placement(std::string_view nameView, std::optional<int> position, std::optional<int> face,
                              bool mirrorCheck) {
  const std::string name(nameView);  // the slots' own names are removed below
  const int pos = CheckedPosition(name, position);
  stCharaSlot& slot = slots_[static_cast<size_t>(pos)];
  const int wantFace = face ? *face : (slot.used ? slot.face : 0);
  const bool mirror = GetMirror(pos);
  const stCharaSlot before = slot;
  bool changed = false;
  const int where = FindPosition(name);
  if (where < 0) {
    changed = true;
  } else {
    const stCharaSlot& standing = slots_[static_cast<size_t>(where)];
    if (where != pos || standing.face != wantFace || (mirrorCheck && standing.mirror != mirror)) {
      deleteChara(name);
      changed = true;
    }
  }
  if (slot.used && slot.name != name) {
    deleteChara(std::string(slot.name));
    changed = true;
  }
  if (!changed && !(slot.used && slot.lit)) return;
  const bool same = Holds(before, name);
  slot = {true, pos, name, face ? *face : (same ? before.face : 0), mirror, false};
  if (same && !changed) {
    drawLayer_->DimChara(pos);
  } else {
    drawLayer_->PlaceChara(pos, false);
  }
}

// Lights every speaker (placing the ones that do not yet stand where they should) and dims every other lit
// character.
void BasicADVLayer::Activation(std::optional<int> position) {
  for (const stCharaSlot& slot : slots_) {
    if (!slot.used || !slot.lit) continue;
    if (std::find(speakers_.begin(), speakers_.end(), slot.name) != speakers_.end()) continue;
    Placement(std::string(slot.name), std::nullopt, std::nullopt, false);
  }
  for (size_t i = 0; i < speakers_.size(); ++i) ActivateOne(speakers_[i], position, faces_[i]);
}

void BasicADVLayer::ActivateOne(std::string_view nameView, std::optional<int> position, std::optional<int> face) {
  const std::string name(nameView);
  const int pos = CheckedPosition(name, position);
  stCharaSlot& slot = slots_[static_cast<size_t>(pos)];
  const int wantFace = face ? *face : (slot.used ? slot.face : 0);
  const bool mirror = GetMirror(pos);
  const stCharaSlot before = slot;
  const bool same = Holds(before, name);
  const int where = FindPosition(name);
  bool removed = where < 0;
  bool needsUpdate = removed || (same && !before.lit);
  if (where >= 0) {
    const stCharaSlot& standing = slots_[static_cast<size_t>(where)];
    if (where != pos || standing.face != wantFace || standing.mirror != mirror) {
      deleteChara(name);
      needsUpdate = removed = true;
    }
  }
  if (slot.used && slot.name != name) {
    deleteChara(std::string(slot.name));
    needsUpdate = true;
  }
  if (!needsUpdate) return;
  slot = {true, pos, name, face ? *face : (same ? before.face : 0), mirror, true};
  if (same && !removed) {
    drawLayer_->LightChara(pos);
  } else {
    drawLayer_->PlaceChara(pos, true);
  }
}

void BasicADVLayer::active(std::string_view name, std::optional<int> position, std::optional<int> face) {
  if (control_.skipToEnd) return;
  speakers_.resize(1);
  speakers_[0].assign(name);
  faces_.assign(1, face);
  Activation(position);
}

void BasicADVLayer::inactive(std::string_view name, std::optional<int> position, std::optional<int> face) {
  if (control_.skipToEnd) return;
  Placement(name, position, face, true);
}

void BasicADVLayer::deleteChara(std::string_view name) {
  if (control_.skipToEnd) return;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!Holds(slots_[i], name)) continue;
    drawLayer_->RemoveChara(static_cast<int>(i), slots_[i].lit);
    EmptySlot(slots_[i]);
  }
}

void BasicADVLayer::deleteAllChara() {
  if (control_.skipToEnd) return;
  for (size_t i = 0; i < slots_.size(); ++i) {
    drawLayer_->RemoveChara(static_cast<int>(i), slots_[i].lit);
    EmptySlot(slots_[i]);
  }
}

// Takes effect when a character is next placed at the position.
void BasicADVLayer::setMirror(std::optional<int> position, bool mirror) {
  if (control_.skipToEnd || !position) return;
  mirrors_[*position] = mirror;
}
