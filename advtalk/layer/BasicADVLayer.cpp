// BasicADVLayer: set-up, the per-frame update with its modes and the player's controls, skip to the end,
// the script start and resume, and Reset.
#include "advtalk/layer/BasicADVLayer.h"

#include <algorithm>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "kit/dx_log.h"

BasicADVLayer::BasicADVLayer(std::shared_ptr<IDrawPhysicalLayer> drawLayer,
                             std::shared_ptr<IFontPhysicalLayer> fontLayer,
                             std::shared_ptr<InputFunctionLayer> buttons)
    : ADVLayer(std::move(drawLayer), std::move(fontLayer), std::move(buttons)) {
  host_.SetLimits(kTalkScriptLimits);
}

BasicADVLayer::~BasicADVLayer() {
  // The state first: a script object it still holds may reach the layer while the state collects it.
  host_.Close();
}

bool BasicADVLayer::Setup() {
  drawLayer_ = GetDrawLayer();
  if (!drawLayer_) {
    kit::LogAddUtf8("The talk layer has no screen layout.");
    return false;
  }
  drawLayer_->Init();
  const int n = std::max(drawLayer_->GetCharaSlotCount(), 0);
  slots_.assign(static_cast<size_t>(n) + 1, stCharaSlot{});
  return InitLua();
}

bool BasicADVLayer::InitLua() {
  // The library scripts may already call the interface, which shows things through the layout.
  if (!drawLayer_) {
    kit::LogAddUtf8("The talk scripts need the talk layer set up first.");
    return false;
  }
  return host_.Init([this](lua_State* L) { RegisterTalkInterface(L, this); },
                    [this](lua_State* L) { RegisterLuaExtension(L); });
}

// The talk screen's pictures load here, not at set-up: the game sets the layer up before its first frame,
// and a talk is the first thing to show them.
void BasicADVLayer::RequestScenario(std::string_view path) {
  LoadDeferredImages();
  scriptPath_.assign(path);
  control_.startRequest = true;
  control_.finished = false;
}

void BasicADVLayer::Draw() { drawList_->Draw(); }

void BasicADVLayer::CHANGESPIRITBGM(int id) {
  if (!control_.skipToEnd) return;
  control_.musicPending = true;
  control_.pendingMusicId = id;
}

bool BasicADVLayer::Pressed(int button) const { return buttons_->TestState(button, kTalkStatePressed); }
bool BasicADVLayer::Held(int button) const { return buttons_->TestState(button, kTalkStateHeld); }
bool BasicADVLayer::Repeating(int button) const { return buttons_->TestState(button, kTalkStateRepeat); }
bool BasicADVLayer::IsUp(int button) const { return buttons_->TestState(button, kTalkStateUp); }

// A C++ exception never leaves the frame (the binder turns those of the interface into script errors; what
// is left is the layer's own work running out of memory): the talk ends instead.
void BasicADVLayer::Update() {
  try {
    UpdateFrame();
  } catch (const std::exception&) {
    control_.skipToEnd = false;
    host_.DropThread();
    EndFailedTalk("the game ran out of memory while running it");
  }
}

void BasicADVLayer::UpdateFrame() {
  buttons_->Update();
  if (!drawLayer_) return;  // never set up: nothing to show or run
  TalkControl& c = control_;
  bool finish = false;
  bool advance = false;
  if (!c.finished) {
    // While the window is hidden, busy keeps its value and the wait stands still.
    if (!c.windowHidden) {
      c.busy = drawLayer_->GetMessageWait() != 0;
      if (c.waitCounter != 0) {
        --c.waitCounter;
        c.busy = true;
      }
    }
    // A wait that ran out resumes the script, but not behind the backlog (the choice it may set would be
    // lost when the backlog restores its mode) and not while stopFast holds the skip button (the advance
    // would be cancelled below and the wait never resume).
    const bool stopped = c.stopFast && Held(kTalkSkip);
    if (!c.busy && c.waitPending && c.mode != kTalkModeBacklog && !stopped) {
      advance = true;
      c.waitPending = false;
      c.firmWait = false;
    }
    c.skipHeld = false;
    if (Pressed(kTalkReload)) {
      c.startRequest = InitLua();
      if (!c.startRequest) EndFailedTalk("its script state could not be rebuilt");
    } else if (c.mode == kTalkModeNormal) {
      HandleInput(finish, advance);
    } else if (c.mode == kTalkModeScriptAuto) {
      TickWarmUp();
      if (setting_.AutoFlag && !c.busy) advance = true;
    } else if (c.mode == kTalkModeChoice) {
      HandleChoiceInput(advance);
    } else if (c.mode == kTalkModeBacklog) {
      HandleBacklogInput();
    }
    if (c.stopFast) {
      if (IsUp(kTalkSkip)) {
        c.stopFast = false;
      } else if (Held(kTalkSkip)) {
        finish = false;
        advance = false;
      }
    }
    if (c.startRequest) StartScript(advance);
    ResumeStep(finish, advance);
  }
  OnUpdate();
  if (!c.windowHidden) drawList_->StepObjects(finish);
}

void BasicADVLayer::ResumeStep(bool& finish, bool advance) {
  TalkControl& c = control_;
  if (c.firmWait) {
    finish = false;
  } else if (finish && c.waitCounter != 0) {
    // Cut short: the script goes on at the next frame on which nothing is busy.
    c.waitCounter = 0;
    c.waitPending = true;
    return;
  }
  if (advance && host_.HasThread()) {
    if (c.busy) OnAdvance();
    Resume();
  }
}

void BasicADVLayer::TickWarmUp() {
  if (control_.warmUpDone) return;
  if (control_.warmUpCounter == kWarmUpFrames) {
    control_.warmUpDone = true;
  } else {
    ++control_.warmUpCounter;
  }
}

void BasicADVLayer::SwitchAutoOff() {
  setting_.AutoFlag = false;
  control_.autoSwitchedOn = false;
  drawLayer_->ShowAutoIndicator(false);
}

// The normal-mode controls: only the first step whose button test holds acts. While the window is hidden
// only decide and hide act (skip to the end and auto advance included: nothing of the talk would be seen).
void BasicADVLayer::HandleInput(bool& finish, bool& advance) {
  TalkControl& c = control_;
  TickWarmUp();
  if (Pressed(kTalkDecide)) {
    if (c.windowHidden) {
      drawLayer_->ShowWindow();
      c.windowHidden = false;
    } else if (c.busy) {
      SwitchAutoOff();
      finish = true;
    } else {
      advance = true;
    }
  } else if (Pressed(kTalkHide) && !c.startRequest && c.warmUpDone) {
    if (c.windowHidden) {
      drawLayer_->ShowWindow();
    } else {
      drawLayer_->HideWindow();
    }
    c.windowHidden = !c.windowHidden;
  } else if (Held(kTalkSkip)) {
    if (c.windowHidden) return;
    c.skipHeld = true;
    if (c.busy) {
      finish = true;
    } else if (Repeating(kTalkSkip)) {
      advance = true;
    }
  } else if (Pressed(kTalkSkipToEnd)) {
    if (!c.windowHidden) SkipToEnd();
  } else if (Pressed(kTalkAuto)) {
    if (c.windowHidden) return;
    setting_.AutoFlag = !setting_.AutoFlag;
    c.autoSwitchedOn = setting_.AutoFlag;
    drawLayer_->ShowAutoIndicator(setting_.AutoFlag);
  } else if (Pressed(kTalkBacklog)) {
    if (c.windowHidden) return;
    finish = true;
    OpenBacklog();
  } else if (!c.windowHidden && setting_.AutoFlag && !c.busy) {
    advance = true;
  }
}

void BasicADVLayer::HandleChoiceInput(bool& advance) {
  if (Repeating(kTalkUp)) {
    MoveSelection(false);
    PlaySoundEffect(control_.cursorSoundId);
  } else if (Repeating(kTalkDown)) {
    MoveSelection(true);
    PlaySoundEffect(control_.cursorSoundId);
  } else if (Pressed(kTalkDecide)) {
    if (HasSelection()) {
      PlaySoundEffect(control_.decideSoundId);
      advance = true;
    }
  } else if (Pressed(kTalkHide)) {
    // Hide has no effect while a choice is open.
  } else if (Pressed(kTalkBacklog)) {
    OpenBacklog();
  }
}

void BasicADVLayer::HandleBacklogInput() {
  if (Repeating(kTalkUp)) {
    drawLayer_->ScrollBacklog(false);
    drawLayer_->RefreshBacklog();
  } else if (Repeating(kTalkDown)) {
    drawLayer_->ScrollBacklog(true);
    drawLayer_->RefreshBacklog();
  } else if (Pressed(kTalkDecide) || Pressed(kTalkCancel) || Pressed(kTalkBacklog)) {
    drawLayer_->CloseBacklog();
    OnAdvance();
    control_.mode = control_.savedMode;
  }
}

void BasicADVLayer::OpenBacklog() {
  control_.savedMode = control_.mode;
  control_.mode = kTalkModeBacklog;
  drawLayer_->OpenBacklog();
  drawLayer_->RefreshBacklog();
}

void BasicADVLayer::ClearSelection() {
  control_.selected = -1;
  drawLayer_->HideChoices();
}

bool BasicADVLayer::HasSelection() { return control_.selected != -1; }

void BasicADVLayer::MoveSelection(bool down) {
  const int32_t count = control_.choiceCount;
  if (count <= 0) return;
  int32_t& selected = control_.selected;
  if (selected < 0 || selected >= count) {
    selected = down ? 0 : count - 1;
    drawLayer_->HighlightChoice(selected);
    return;
  }
  const int32_t next = down ? (selected + 1) % count : (selected + count - 1) % count;
  if (next == selected) return;
  drawLayer_->UnhighlightChoice(selected);
  drawLayer_->HighlightChoice(next);
  selected = next;
}

// Runs the script to its end inside this frame: every interface call does nothing and every wait yields
// straight back. A script that waits for ever in a loop would freeze the game here, so past
// kMaxSkipResumes it is reported as stuck and the talk ends.
void BasicADVLayer::SkipToEnd() {
  if (!host_.HasThread()) return;
  TalkControl& c = control_;
  c.skipToEnd = true;
  c.musicPending = false;
  if (c.busy) OnAdvance();
  for (int resumes = 0; host_.HasThread(); ++resumes) {
    if (resumes == kMaxSkipResumes) {
      host_.FailThread("skip to end stopped after 100000 resumes");
      EndFailedTalk("it did not end while skipped to its end");
      break;
    }
    Resume();
  }
  c.skipToEnd = false;
  if (c.musicPending) CHANGESPIRITBGM(c.pendingMusicId);
}

void BasicADVLayer::StartScript(bool& advance) {
  TalkControl& c = control_;
  if (c.busy) OnAdvance();
  if (!host_.State()) {
    EndFailedTalk("there is no script state");
  } else if (host_.Start(scriptPath_.c_str())) {
    c.finished = false;
    c.warmUpCounter = 0;
    c.warmUpDone = false;
  } else {
    EndFailedTalk("its script could not be loaded");
  }
  drawLayer_->OnScriptStart();
  c.startRequest = false;
  advance = true;
}

void BasicADVLayer::Resume() {
  switch (host_.Resume()) {
    case ScriptHost::ResumeResult::kReturned:
      control_.finished = true;
      break;
    case ScriptHost::ResumeResult::kFailed:
      EndFailedTalk(FailureReason().c_str());
      break;
    default:
      break;
  }
}

namespace {

// What spent the most of the budget, when more than instructions did.
const char* BudgetChargeWords(BudgetCharge charge) {
  switch (charge) {
    case BudgetCharge::kStrings:
      return ", on the bytes of the strings given to its calls";
    case BudgetCharge::kReads:
      return ", on the bytes its calls read from files";
    case BudgetCharge::kWork:
      break;
  }
  return "";
}

}  // namespace

// Why the script's last resume failed, with where it stopped for a limit.
std::string BasicADVLayer::FailureReason() const {
  const std::string& place = host_.FailurePlace();
  const std::string at = place.empty() ? std::string() : " at " + place;
  switch (host_.LastFailure()) {
    case ScriptFailure::kBudget:
      return "its script ran past its budget of " + std::to_string(host_.Limits().instructionsPerResume) +
             " instructions without waiting" + BudgetChargeWords(host_.LastBudgetCharge()) + at;
    case ScriptFailure::kMemory:
      return "its script ran out of memory" +
             (host_.Limits().allocationCap ? " (" + std::to_string(host_.Limits().allocationCap) + " bytes)" : "") +
             at;
    case ScriptFailure::kLongString:
      return "its script made a string past the cap of " + std::to_string(ScriptHost::kMaxStringBytes) +
             " bytes" + at;
    default:
      return "its script failed";
  }
}

// A failed script would otherwise leave the scene waiting in its talk for ever. Never throws: it is the way
// out of a talk whose failure may have been running out of memory.
void BasicADVLayer::EndFailedTalk(const char* reason) noexcept {
  control_.finished = true;
  try {
    kit::LogAddUtf8("The talk " + scriptPath_ + " ends: " + reason + ".");
  } catch (const std::exception&) {
    // The talk still ends; only its log line is lost.
  }
}

void BasicADVLayer::RestoreScriptTimings() {
  setting_.FramesPerChar = control_.savedFramesPerChar;
  setting_.PauseFrames = control_.savedPauseFrames;
  setting_.AutoWait = control_.savedAutoWait;
}

// The suspended script stays: the next start drops it. The choice count keeps its value.
void BasicADVLayer::Reset() {
  TalkControl& c = control_;
  if (drawLayer_) drawLayer_->Reset();
  c.waitCounter = 0;
  c.finished = true;
  c.busy = false;
  c.startRequest = c.waitPending = c.stopFast = c.skipHeld = false;
  c.selected = -1;
  c.mode = c.savedMode = kTalkModeNormal;
  c.windowHidden = false;
  // A waitMust cut off by a skip to the end would otherwise hold every reveal of the next talk.
  c.firmWait = false;
  if (c.autoSwitchedOn) {
    setting_.AutoFlag = false;
    if (drawLayer_) drawLayer_->ShowAutoIndicator(false);
  }
  if (c.scriptAuto) RestoreScriptTimings();
  c.autoSwitchedOn = c.scriptAuto = false;
  log_.Clear();
  for (stCharaSlot& slot : slots_) EmptySlot(slot);
  mirrors_.clear();
}

void BasicADVLayer::RemoveLayer(int priority) { drawList_->RemovePriority(priority); }

void BasicADVLayer::ClearLayers() { drawList_->Clear(); }
