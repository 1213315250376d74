// ADVDrawLayer: the talk screen layout as the talk layer and its script calls see it. They say what happens
// (a message, a character lit or dimmed, a backlog opened); the layout decides where and how it is shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "advtalk/draw/IDrawObject.h"

class ADVDrawList;

class ADVDrawLayer {
 public:
  explicit ADVDrawLayer(std::shared_ptr<ADVDrawList> drawList) : drawList_(std::move(drawList)) {}
  ADVDrawLayer(const ADVDrawLayer&) = delete;
  ADVDrawLayer& operator=(const ADVDrawLayer&) = delete;
  virtual ~ADVDrawLayer() = default;

  virtual void Init() {}
  // Removes whatever the layout put on screen for the talk that ended.
  virtual void Reset() {}
  virtual void OnScriptStart() {}
  virtual void ShowAutoIndicator(bool on) { (void)on; }
  virtual void HideWindow() = 0;
  virtual void ShowWindow() = 0;
  // The highest character position n: positions 0..n exist.
  virtual int GetCharaSlotCount() = 0;
  // The text is the script's (markup, UTF-8); it lives only for the call.
  virtual void ShowMessage(int position, std::string_view text, int face, int voiceFrames) = 0;
  virtual void PlaceChara(int position, bool lit) = 0;
  virtual void RemoveChara(int position, bool wasLit) = 0;
  virtual void LightChara(int position) = 0;
  virtual void DimChara(int position) = 0;
  virtual void ShowChoices(const std::vector<std::string_view>& choices) = 0;
  virtual void HighlightChoice(int index) = 0;
  virtual void UnhighlightChoice(int index) = 0;
  virtual void HideChoices() = 0;
  virtual bool IsRightSide(int position) = 0;
  virtual void ScrollBacklog(bool towardsFirst) = 0;
  virtual void RefreshBacklog() = 0;
  virtual void OpenBacklog() = 0;
  virtual void CloseBacklog() = 0;
  virtual void ShowBackground(int index) = 0;
  // Frames until the shown message may be left (still revealing, or waiting out its auto time); 0 when
  // nothing holds the talk.
  virtual int GetMessageWait() = 0;
  // The object standing at the position; empty when none does.
  virtual DrawObjectPtr GetCharaObject(int position) = 0;

 protected:
  std::shared_ptr<ADVDrawList> drawList_;
};
