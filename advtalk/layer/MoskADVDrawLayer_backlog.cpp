// The talk screen's backlog (three rows of the message log, newest at the bottom, with arrows) and the
// layout side of the talk's mode switch.
#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/script/lua_binder.h"

namespace {

constexpr int kBacklogSheet = 2;
constexpr int kRows = 3;
// The y of the k-th shown entry: the first shown (newest) at the bottom, rows 208 apart, the outer two
// nudged 10 pixels towards the middle one.
constexpr float kRowY[kRows] = {489, 291, 93};
constexpr float kNameCentreX = 161;
constexpr float kTextX = 298;
// Relative to the text's build origin (0, 0): a backlog text wraps at 830 pixels of width.
const CADVRect kTextWrap(0, 0, 830, 180);
constexpr uint32_t kNewestName = 0xFFFFF0F0;
constexpr uint32_t kNewestText = 0xFFF0F0F0;
constexpr uint32_t kOldestColor = 0xFFF0F0F0;
constexpr uint32_t kOtherColor = 0xFFFFFFFF;

const CADVRect kEndingWindowSource(0, 1444, 1280, 261);
constexpr float kEndingWindowY = 445;

}  // namespace

void MoskADVDrawLayer::ScrollBacklog(bool towardsFirst) {
  const int32_t count = int32_t(talk_->GetLog().Count());
  if (towardsFirst) {
    if (backlogScroll_ > 0) --backlogScroll_;
  } else if (backlogScroll_ + 1 < count - 2) {
    ++backlogScroll_;
  }
  backlogFirst_ = backlogScroll_;
}

void MoskADVDrawLayer::RefreshBacklog() {
  const int32_t count = int32_t(talk_->GetLog().Count());
  if (backlogFirst_ < 0 || backlogFirst_ > count) return;
  drawList_->RemovePriority(kBacklogLinePriority);
  for (int32_t i = backlogFirst_; i < count && i < backlogFirst_ + kRows; ++i) {
    ListBacklogRow(i, kRowY[i - backlogFirst_]);
  }
  if (olderArrow_) {
    if (backlogScroll_ < count - 3) {
      drawList_->Add(kBacklogPanelPriority, olderArrow_);
    } else {
      drawList_->Remove(olderArrow_);
    }
  }
  if (newerArrow_) {
    if (backlogScroll_ > 0) {
      drawList_->Add(kBacklogPanelPriority, newerArrow_);
    } else {
      drawList_->Remove(newerArrow_);
    }
  }
}

// One log entry (index 0 the newest) as a name and a text row at y. An entry whose markup does not parse
// (logged by the parse) is left out rather than ending the backlog.
void MoskADVDrawLayer::ListBacklogRow(int index, float y) {
  const MessageLog& log = talk_->GetLog();
  const stMessageLogEntry* entry = log.Entry(size_t(index));
  if (!entry) return;
  uint32_t nameColor = kOtherColor, textColor = kOtherColor;
  if (index == 0) {
    nameColor = kNewestName;
    textColor = kNewestText;
  } else if (size_t(index) + 1 == log.Count()) {
    nameColor = textColor = kOldestColor;
  }
  const stMessageWindowSetting& setting = talk_->GetSetting();
  try {
    if (!entry->SpeakerName.empty()) {
      CADVRect size;
      DrawObjectPtr name = talk_->CreateStringObject(entry->SpeakerName, CADVPoint(), nullptr, setting, &size);
      name->SetColorValue(nameColor);
      name->SetPos(CADVPoint(kNameCentreX - float(int(size.Sx * 0.5f)), y));
      drawList_->Add(kBacklogLinePriority, name);
    }
    if (!entry->Text.empty()) {
      DrawObjectPtr text = talk_->CreateStringObject(entry->Text, CADVPoint(), &kTextWrap, setting);
      text->SetColorValue(textColor);
      text->SetPos(CADVPoint(kTextX, y));
      drawList_->Add(kBacklogLinePriority, text);
    }
  } catch (const LuaMessageError&) {
  }
}

void MoskADVDrawLayer::OpenBacklog() {
  backlogPanel_ = MakeImageDrawObject(CADVPoint(0, 26), images_[kBacklogSheet], CADVRect(5, 0, 1280, 677),
                                      kLitColor, false);
  drawList_->Add(kBacklogPanelPriority, backlogPanel_);
  backlogScroll_ = backlogFirst_ = 0;
  olderArrow_ = MakeImageDrawObject(CADVPoint(600, 35), images_[kBacklogSheet], CADVRect(0, 677, 84, 57),
                                    kLitColor, false);
  newerArrow_ = MakeImageDrawObject(CADVPoint(600, 658), images_[kBacklogSheet], CADVRect(84, 677, 84, 57),
                                    kLitColor, false);
}

void MoskADVDrawLayer::CloseBacklog() {
  drawList_->RemovePriority(kBacklogLinePriority);
  Forget(backlogPanel_);
  Forget(olderArrow_);
  Forget(newerArrow_);
}

// The auto indicator and an open backlog, listed behind negative priorities, stay listed and are kept, so
// the indicator can still be hidden and the backlog closed after the switch.
void MoskADVDrawLayer::SwitchMode(int32_t mode, int frames) {
  mode_ = mode;
  for (int32_t p = 0; p <= kBackgroundPriority; ++p) drawList_->RemovePriority(p);
  ShowWindow();
  DropObjects();
  // Both modes switch to the ending sheet's window.
  MakeWindow(kEndingWindowSource, kEndingWindowY);
  messagePos_ = CADVPoint(kMessageX, kMessageY);
  if (frames > 0) {
    DrawEffect fadeIn;  // fresh per switch: effect lists are shared with whoever holds them
    fadeIn.alpha(0, 0, -255, 0);
    fadeIn.alpha(0, uint32_t(frames), 255, 0);
    window_->SetDrawEffect(fadeIn);
  }
  if (mode == kModeEnding) {
    drawList_->SetPriority(kWindowPriority, window_);
  } else {
    OnScriptStart();
  }
}
