// The talk screen: window, message, name plates, characters, backgrounds and the auto indicator. The
// backlog and the mode switch are in MoskADVDrawLayer_backlog.cpp.
#include "advtalk/layer/MoskADVDrawLayer.h"

#include <algorithm>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "stageworld/character_manager.h"

namespace {

constexpr const char* kImagePaths[9] = {
    "talk/talksystem.png",  "talk/auto.png",       "talk/backlog.png",
    "talk/bg/cutin01.png",  "talk/bg/cutin02.png", "talk/bg/ed03.png",
    "talk/bg/bg01.png",     "talk/bg/bg02.png",    "img/bg/BG_01_b.png"};
constexpr int kWindowSheet = 0;
constexpr int kAutoImage = 1;
constexpr int kFirstBackground = 3;
constexpr int kBackgroundCount = 6;
// Background 3 is drawn from a 1280 x 720 picture, the others from full 1920 x 1080 ones.
constexpr int kSmallBackground = 3;

constexpr float kCharaAnchorX[MoskADVDrawLayer::kPositions] = {284, 500, 701, 958};
constexpr float kCharaAnchorY = 720;
// Name-plate centre by lit count; a third lit speaker's plate takes the last entry.
constexpr float kPlateX[2] = {153, 153};
constexpr float kPlateY[2] = {513, 513};

const CADVRect kMessageWrap(320, 520, 655, 160);
const CADVRect kWindowSource(0, 0, 1280, 224);
constexpr float kWindowY = 471;

constexpr uint32_t kChoiceLit = 0xFFFFFFFF;
constexpr uint32_t kChoiceDim = 0xC8AAAAAA;

}  // namespace

MoskADVDrawLayer::MoskADVDrawLayer(std::shared_ptr<ADVDrawList> drawList, BasicADVLayer* talk)
    : ADVDrawLayer(std::move(drawList)), talk_(talk) {}

MoskADVDrawLayer::~MoskADVDrawLayer() = default;

// The pictures load when the first talk is requested (BasicADVLayer::CreateDeferredImage).
void MoskADVDrawLayer::Init() {
  for (size_t i = 0; i < images_.size(); ++i)
    images_[i] = static_cast<stImageSet*>(talk_->CreateDeferredImage(kImagePaths[i]));
  Reset();
}

// Empties the whole list, not only the layout's priorities: a script's drawImage at any priority must not
// outlive the talk (the stage draws this list during its clear sequence and later talks).
void MoskADVDrawLayer::Reset() {
  drawList_->Clear();
  ShowWindow();
  DropObjects();
  backlogPanel_ = olderArrow_ = newerArrow_ = autoIndicator_ = nullptr;
  mode_ = kModeDefault;
  MakeWindow(kWindowSource, kWindowY);
  autoIndicator_ =
      MakeImageDrawObject(CADVPoint(1210, 406), images_[kAutoImage], CADVRect(0, 0, 64, 55), kLitColor, false);
  messagePos_ = CADVPoint(kMessageX, kMessageY);
  litCount_ = 0;
}

// Everything but the auto indicator and the backlog, which a mode switch keeps.
void MoskADVDrawLayer::DropObjects() {
  charas_ = {};
  namePlates_ = {};
  window_ = nullptr;
  currentMessage_ = nullptr;
  choices_.clear();
  backlogScroll_ = backlogFirst_ = 0;
}

void MoskADVDrawLayer::MakeWindow(const CADVRect& source, float y) {
  window_ = MakeImageDrawObject(CADVPoint(0, y), images_[kWindowSheet], source, kLitColor, false);
}

void MoskADVDrawLayer::OnScriptStart() {
  if (mode_ == kModeDefault) {
    drawList_->SetPriority(kWindowPriority, window_);
    ClearEffects();
    messagePos_ = CADVPoint(kMessageX, kMessageY);
  } else if (mode_ == kModeEnding) {
    drawList_->SetPriority(kWindowPriority, window_);
  }
  litCount_ = 0;
}

void MoskADVDrawLayer::ShowAutoIndicator(bool on) {
  if (!autoIndicator_) return;
  if (on) {
    drawList_->SetPriority(kAutoIndicatorPriority, autoIndicator_);
  } else {
    drawList_->Remove(autoIndicator_);
  }
}

void MoskADVDrawLayer::HideWindow() {
  for (int32_t p = kNamePlatePriority; p <= 4; ++p) drawList_->HidePriority(p);
}

void MoskADVDrawLayer::ShowWindow() {
  for (int32_t p = kNamePlatePriority; p <= 4; ++p) drawList_->ShowPriority(p);
}

// The position and face are the talk layer's; this game sets every message at the one message position.
void MoskADVDrawLayer::ShowMessage(int, std::string_view text, int, int voiceFrames) {
  if (currentMessage_) currentMessage_->SetDelete(0);
  currentMessage_ = nullptr;
  if (!Drawing()) return;
  const stMessageWindowSetting& setting = talk_->GetSetting();
  const CADVPoint at(messagePos_.x, messagePos_.y - float(setting.RubySize));
  currentMessage_ = std::static_pointer_cast<SentStringDrawObject>(
      talk_->CreateMessageObject(at, text, voiceFrames, setting.TextColor, kMessageWrap));
  drawList_->Add(kMessagePriority, currentMessage_);
}

void MoskADVDrawLayer::AddLit(int delta) { litCount_ = std::max(litCount_ + delta, 0); }

void MoskADVDrawLayer::PlaceChara(int position, bool lit) {
  if (lit) {
    ShowCharaName(position);
    AddLit(1);
  }
  ShowCharaObject(position);
  if (lit || !IsPosition(position) || !charas_[position]) return;
  charas_[position]->SetColorValue(kDimColor);
  drawList_->SetPriority(kDimCharaPriority, charas_[position]);
}

void MoskADVDrawLayer::RemoveChara(int position, bool wasLit) {
  HideCharaName(position);
  if (IsPosition(position)) Forget(charas_[position]);
  if (wasLit) AddLit(-1);
}

void MoskADVDrawLayer::LightChara(int position) {
  ShowCharaName(position);
  if (IsPosition(position) && charas_[position]) {
    charas_[position]->SetColorValue(kLitColor);
    drawList_->SetPriority(kLitCharaPriority, charas_[position]);
  }
  AddLit(1);
}

void MoskADVDrawLayer::DimChara(int position) {
  HideCharaName(position);
  if (IsPosition(position) && charas_[position]) {
    charas_[position]->SetColorValue(kDimColor);
    drawList_->SetPriority(kDimCharaPriority, charas_[position]);
  }
  AddLit(-1);
}

void MoskADVDrawLayer::Forget(DrawObjectPtr& object) {
  if (object) object->SetDelete(0);
  object = nullptr;
}

void MoskADVDrawLayer::HighlightChoice(int index) {
  if (index < 0 || size_t(index) >= choices_.size()) return;
  choices_[size_t(index)].first->SetColorValue(kChoiceLit);
  choices_[size_t(index)].second->SetColorValue(kChoiceLit);
}

void MoskADVDrawLayer::UnhighlightChoice(int index) {
  if (index < 0 || size_t(index) >= choices_.size()) return;
  choices_[size_t(index)].first->SetColorValue(kChoiceDim);
  choices_[size_t(index)].second->SetColorValue(kChoiceDim);
}

void MoskADVDrawLayer::ShowBackground(int index) {
  if (index < 0 || index >= kBackgroundCount) return;
  const CADVRect source = index == kSmallBackground ? CADVRect(0, 0, 1280, 720) : CADVRect(0, 0, 1920, 1080);
  drawList_->Add(kBackgroundPriority, MakeImageDrawObject(CADVPoint(0, 0), images_[size_t(kFirstBackground + index)],
                                                          source, kLitColor, false));
}

// With auto mode off a message holds the talk only while more than the auto wait is left of its countdown,
// that is while it still reveals (or its voice still plays).
int MoskADVDrawLayer::GetMessageWait() {
  if (!currentMessage_) return 0;
  const stMessageWindowSetting& setting = talk_->GetSetting();
  const int32_t countdown = currentMessage_->GetRevealCountdown();
  return setting.AutoFlag || countdown >= setting.AutoWait ? countdown : 0;
}

// A script's position is checked here: outside 0..3 there is no object (nil in the script).
DrawObjectPtr MoskADVDrawLayer::GetCharaObject(int position) {
  if (talk_->GetControl().skipToEnd) return MakeNullDrawObject();
  return IsPosition(position) ? charas_[size_t(position)] : nullptr;
}

const DrawObjectPtr& MoskADVDrawLayer::GetNamePlate(int position) const {
  static const DrawObjectPtr kNone;
  return IsPosition(position) ? namePlates_[size_t(position)] : kNone;
}

// The plate of the character standing at the position, centred on the plate place of the current lit
// count. A position whose slot holds no character shows no plate.
void MoskADVDrawLayer::ShowCharaName(int position) {
  if (!IsPosition(position)) return;
  const std::vector<stCharaSlot>& slots = talk_->GetSlots();
  if (size_t(position) >= slots.size() || !slots[size_t(position)].used) return;
  const stCharaInfo info = talk_->FindChara(slots[size_t(position)].name);
  CADVRect size;
  DrawObjectPtr plate = talk_->CreateStringObject(info.displayName, CADVPoint(), nullptr, talk_->GetSetting(), &size);
  const size_t entry = size_t(std::clamp(litCount_, 0, 1));
  plate->SetPos(CADVPoint(kPlateX[entry] - float(int(size.Sx) / 2), kPlateY[entry]));
  // A replaced plate would stay listed with nothing left to remove it.
  HideCharaName(position);
  namePlates_[size_t(position)] = plate;
  drawList_->Add(kNamePlatePriority, plate);
}

void MoskADVDrawLayer::HideCharaName(int position) {
  if (IsPosition(position)) Forget(namePlates_[size_t(position)]);
}

// Every character fades in over 10 frames while sliding 20 pixels in from its outer side. The effect set is
// made fresh each time: effect lists are shared with whoever holds them, so a shared set would carry a
// script's later additions to one character over to every other.
void MoskADVDrawLayer::ShowCharaObject(int position) {
  if (!Drawing() || !IsPosition(position)) return;
  const CADVPoint anchor(kCharaAnchorX[position], kCharaAnchorY);
  DrawObjectPtr chara = talk_->CreateCharaObject(position, anchor, talk_->GetMirror(position));
  if (!chara) return;
  const int32_t slide = IsRightSide(position) ? 20 : -20;
  DrawEffect entrance;
  entrance.alpha(0, 0, -255, 0);
  entrance.alpha(0, 10, 255, 0);
  entrance.move(0, 0, slide, 0, 0);
  entrance.move(0, 10, -slide, 0, 0);
  chara->AddDrawEffect(entrance);
  drawList_->Add(kLitCharaPriority, chara);
  charas_[size_t(position)] = chara;
}
