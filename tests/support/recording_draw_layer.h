// A screen layout for tests: it records every call with its arguments, in order, and shows each message as
// a listed test object whose reveal countdown the test chooses. The countdown runs down one per step and
// drops to 0 on a step with finish set; GetMessageWait reads it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/layer/ADVDrawLayer.h"

namespace testsupport {

class RevealTestObject : public IDrawObject {
 public:
  explicit RevealTestObject(int countdown) : countdown(countdown) {}
  void Draw(IDrawPhysicalLayer&, IFontPhysicalLayer&, const CADVRect&, int, uint32_t, double) override {}
  void Step(bool skip) override {
    IDrawObject::Step(skip);
    if (skip) {
      countdown = 0;
    } else if (countdown > 0) {
      --countdown;
    }
  }
  int countdown;
};

class RecordingDrawLayer : public ADVDrawLayer {
 public:
  static constexpr int kMessagePriority = 1;

  explicit RecordingDrawLayer(std::shared_ptr<ADVDrawList> drawList) : ADVDrawLayer(std::move(drawList)) {}

  void Record(std::string call) {
    if (record) calls.push_back(std::move(call));
  }
  // The calls recorded since the last Take, which forgets them.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  void Init() override { Record("Init"); }
  void Reset() override {
    Record("Reset");
    if (message) message->SetDelete(0);
    message = nullptr;
  }
  void OnScriptStart() override { Record("OnScriptStart"); }
  void ShowAutoIndicator(bool on) override { Record(std::string("ShowAutoIndicator(") + Bool(on) + ")"); }
  void HideWindow() override { Record("HideWindow"); }
  void ShowWindow() override { Record("ShowWindow"); }
  int GetCharaSlotCount() override { return slotCount; }
  void ShowMessage(int position, std::string_view text, int face, int voiceFrames) override {
    if (record) {
      Record("ShowMessage(" + std::to_string(position) + ", " + std::string(text) + ", " + std::to_string(face) +
             ", " + std::to_string(voiceFrames) + ")");
    }
    if (buildMessage) buildMessage(text, voiceFrames);
    if (message) message->SetDelete(0);
    message = std::make_shared<RevealTestObject>(nextCountdown);
    drawList_->Add(kMessagePriority, message);
  }
  void PlaceChara(int position, bool lit) override { Record(Call("PlaceChara", position, Bool(lit))); }
  void RemoveChara(int position, bool wasLit) override { Record(Call("RemoveChara", position, Bool(wasLit))); }
  void LightChara(int position) override { Record(Call("LightChara", position)); }
  void DimChara(int position) override { Record(Call("DimChara", position)); }
  void ShowChoices(const std::vector<std::string_view>& choices) override {
    std::string call = "ShowChoices(";
    for (size_t i = 0; i < choices.size(); ++i) call += (i ? ", " : "") + std::string(choices[i]);
    Record(call + ")");
  }
  void HighlightChoice(int index) override { Record(Call("HighlightChoice", index)); }
  void UnhighlightChoice(int index) override { Record(Call("UnhighlightChoice", index)); }
  void HideChoices() override { Record("HideChoices"); }
  bool IsRightSide(int position) override { return position >= 2; }
  void ScrollBacklog(bool towardsFirst) override { Record(std::string("ScrollBacklog(") + Bool(towardsFirst) + ")"); }
  void RefreshBacklog() override { Record("RefreshBacklog"); }
  void OpenBacklog() override { Record("OpenBacklog"); }
  void CloseBacklog() override { Record("CloseBacklog"); }
  void ShowBackground(int index) override { Record(Call("ShowBackground", index)); }
  int GetMessageWait() override { return message && !message->IsDeleted() ? message->countdown : 0; }
  DrawObjectPtr GetCharaObject(int) override { return nullptr; }

  std::vector<std::string> calls;
  bool record = true;
  int nextCountdown = 0;  // the reveal countdown of the next message shown
  int slotCount = 3;
  // When set, ShowMessage also builds the real message object through it (its errors pass on).
  std::function<void(std::string_view text, int voiceFrames)> buildMessage;
  std::shared_ptr<RevealTestObject> message;

 private:
  static const char* Bool(bool b) { return b ? "true" : "false"; }
  static std::string Call(const char* name, int value, const char* more = nullptr) {
    std::string call = std::string(name) + "(" + std::to_string(value);
    if (more) call += std::string(", ") + more;
    return call + ")";
  }
};

}  // namespace testsupport
