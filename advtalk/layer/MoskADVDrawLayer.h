// MoskADVDrawLayer: this game's talk screen. It places the message window, the message, the speakers' name
// plates, four character positions, the backgrounds, the auto indicator and the backlog on the talk draw
// list, at fixed priorities (a smaller one in front):
//   -12 backlog lines, -10 backlog panel and arrows, -4 auto indicator, 0 name plates, 1 message,
//   3 message window, 5 lit characters, 7 dimmed characters, 12 backgrounds.
//
// Coordinates are the talk's 1280 x 720 ones, drawn unscaled on the virtual screen: the window, characters
// and backlog occupy its upper-left part, as scripts' own drawImage and message positions do.
//
// Invariants: a position outside 0..3 touches no array (the object is skipped); the lit count never goes
// below 0; every object the layout forgets is either flagged deleted or no longer listed, except across a
// mode switch, which keeps the auto indicator and an open backlog (listed behind negative priorities) so
// that they can still be hidden and closed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "advtalk/layer/ADVDrawLayer.h"

class BasicADVLayer;
class SentStringDrawObject;
struct stImageSet;

class MoskADVDrawLayer : public ADVDrawLayer {
 public:
  static constexpr int kPositions = 4;
  // Priorities on the talk draw list.
  static constexpr int32_t kBacklogLinePriority = -12;
  static constexpr int32_t kBacklogPanelPriority = -10;
  static constexpr int32_t kAutoIndicatorPriority = -4;
  static constexpr int32_t kNamePlatePriority = 0;
  static constexpr int32_t kMessagePriority = 1;
  static constexpr int32_t kWindowPriority = 3;
  static constexpr int32_t kLitCharaPriority = 5;
  static constexpr int32_t kDimCharaPriority = 7;
  static constexpr int32_t kBackgroundPriority = 12;
  static constexpr uint32_t kLitColor = 0xFFFFFFFF;
  static constexpr uint32_t kDimColor = 0xFFAAAAAA;
  // Modes: the message, character and scene-start operations work only in these two.
  static constexpr int32_t kModeDefault = 0;
  static constexpr int32_t kModeEnding = 1;
  // Where messages are set until a script moves them.
  static constexpr float kMessageX = 318, kMessageY = 516;

  // The talk layer owns this layout and outlives it; the draw list is the talk layer's.
  MoskADVDrawLayer(std::shared_ptr<ADVDrawList> drawList, BasicADVLayer* talk);
  ~MoskADVDrawLayer() override;

  void Init() override;
  void Reset() override;
  void OnScriptStart() override;
  void ShowAutoIndicator(bool on) override;
  void HideWindow() override;
  void ShowWindow() override;
  int GetCharaSlotCount() override { return kPositions - 1; }
  void ShowMessage(int position, std::string_view text, int face, int voiceFrames) override;
  void PlaceChara(int position, bool lit) override;
  void RemoveChara(int position, bool wasLit) override;
  void LightChara(int position) override;
  void DimChara(int position) override;
  void ShowChoices(const std::vector<std::string_view>& choices) override { (void)choices; }
  void HighlightChoice(int index) override;
  void UnhighlightChoice(int index) override;
  void HideChoices() override {}
  bool IsRightSide(int position) override { return position > 1; }
  void ScrollBacklog(bool towardsFirst) override;
  void RefreshBacklog() override;
  void OpenBacklog() override;
  void CloseBacklog() override;
  void ShowBackground(int index) override;
  int GetMessageWait() override;
  DrawObjectPtr GetCharaObject(int position) override;

  void ShowCharaName(int position);
  void HideCharaName(int position);
  void ShowCharaObject(int position);

  // The layout side of the talk's mode switch (kModeDefault or kModeEnding): clears the talk's screen
  // (priorities 0..12), makes the window of that mode, fading in over `frames` frames when frames > 0, and
  // lists it.
  void SwitchMode(int32_t mode, int frames);
  // Where the next message is set (the message's top-left with its ruby line above it).
  void SetMessagePos(float x, float y) { messagePos_ = CADVPoint(x, y); }

  // Read-outs for the talk layer's tests and the demo tools.
  int32_t GetMode() const { return mode_; }
  int32_t GetLitCount() const { return litCount_; }
  CADVPoint GetMessagePos() const { return messagePos_; }
  int32_t GetBacklogScroll() const { return backlogScroll_; }
  const DrawObjectPtr& GetWindow() const { return window_; }
  const DrawObjectPtr& GetAutoIndicator() const { return autoIndicator_; }
  const DrawObjectPtr& GetNamePlate(int position) const;

 private:
  bool Drawing() const { return mode_ == kModeDefault || mode_ == kModeEnding; }
  static bool IsPosition(int position) { return position >= 0 && position < kPositions; }
  void AddLit(int delta);
  void DropObjects();
  void MakeWindow(const CADVRect& source, float y);
  void ListBacklogRow(int index, float y);
  void Forget(DrawObjectPtr& object);

  BasicADVLayer* talk_;
  int32_t mode_ = kModeDefault;
  // The window sheet, auto image, backlog sheet, then the six backgrounds in index order.
  std::array<stImageSet*, 9> images_{};
  DrawObjectPtr window_;
  DrawObjectPtr backlogPanel_;
  DrawObjectPtr olderArrow_;  // towards older entries (up)
  DrawObjectPtr newerArrow_;  // towards newer entries (down)
  DrawObjectPtr autoIndicator_;
  std::shared_ptr<SentStringDrawObject> currentMessage_;
  std::array<DrawObjectPtr, kPositions> namePlates_;
  std::vector<std::pair<DrawObjectPtr, DrawObjectPtr>> choices_;
  std::array<DrawObjectPtr, kPositions> charas_;
  int32_t backlogScroll_ = 0;
  int32_t backlogFirst_ = 0;
  CADVPoint messagePos_{kMessageX, kMessageY};
  int32_t litCount_ = 0;
};
