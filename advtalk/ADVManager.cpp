// The talk front end: the scenario table's use, the talk buttons' bindings, Init and Release.
#include "advtalk/ADVManager.h"

#include "advtalk/layer/InputFunctionLayer.h"
#include "advtalk/layer/MoskADV.h"
#include "advtalk/markup/message_tags.h"
#include "advtalk/script/scenario_table.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/input.h"
#include "engine/key_bindings.h"

ADVManager* g_ADVManager = nullptr;

namespace {

constexpr uint16_t kMainFontSize = 26;
constexpr uint16_t kRubyFontSize = 12;
constexpr uint8_t kSkipRepeatFrames = 5;  // the skip button's repeat delay and interval

struct SlotBinding {
  int button;
  int slot;
};

// In the order they are added; the order within a button's list does not change what it reads.
constexpr SlotBinding kKeySlotBindings[] = {
    {kTalkUp, kButtonIndexUp},
    {kTalkDown, kButtonIndexDown},
    {2, kButtonIndexRight},
    {3, kButtonIndexLeft},
    {kTalkDecide, kButtonIndexDecide},
    {kTalkCancel, kButtonIndexCancel},
    {kTalkSkip, kButtonIndexChangeMagic},
    {kTalkHide, kButtonIndexCancel},
    {kTalkBacklog, kButtonIndexUp},
    {kTalkSkipToEnd, kButtonIndexMenu},
    {kTalkAuto, kButtonIndexChangeSpirit},
};
constexpr SlotBinding kPadSlotBindings[] = {
    {kTalkDecide, kButtonIndexDecide},    {kTalkCancel, kButtonIndexCancel}, {kTalkSkip, kButtonIndexChangeMagic},
    {kTalkHide, kButtonIndexCancel},      {kTalkSkipToEnd, kButtonIndexMenu}, {kTalkAuto, kButtonIndexChangeSpirit},
};
struct FixedKey {
  int button;
  int scanCode;
};
// I, left and right Ctrl, Esc, Space.
constexpr FixedKey kFixedKeys[] = {
    {kTalkHide, 0x17}, {kTalkSkip, 0x1D}, {kTalkSkip, 0x9D}, {kTalkSkipToEnd, 0x01}, {kTalkAuto, 0x39},
};

}  // namespace

ADVManager::ADVManager() = default;

// A layer still here also has its cached images freed (as Release does), or they would outlive it.
ADVManager::~ADVManager() {
  if (layer_) layer_->Reset();
  Release();
  fontLayer_.reset();
  drawLayer_.reset();
  buttons_.reset();
}

ADVManager* ADVManager::GetInstance() {
  if (!g_ADVManager) {
    g_ADVManager = new ADVManager();
    g_ADVManager->Init();
  }
  return g_ADVManager;
}

void ADVManager::StartScenario(int id) {
  const char* path = ScenarioScriptPath(id);
  if (path) Start(path);
}

void ADVManager::StartScript(const char* path) {
  if (path) Start(path);
}

void ADVManager::Start(const char* path) {
  if (!layer_) return;
  // The fonts' sheets, like the talk pictures, have been loading since the set-up; the talk shows them.
  if (fontLayer_) fontLayer_->FinishSheetLoads();
  layer_->RequestScenario(path);
  buttons_->Update();
}

void ADVManager::Reset() {
  if (layer_) layer_->Reset();
}

bool ADVManager::IsFinished() const { return layer_ && layer_->IsFinished(); }

void ADVManager::Update() {
  if (layer_) layer_->Update();
}

void ADVManager::Draw() {
  if (layer_) layer_->Draw();
}

void ADVManager::Release() {
  if (!layer_) return;
  layer_->ReleaseCharacters();
  layer_->ReleaseImages();
  layer_.reset();
}

bool ADVManager::Init() {
  fontLayer_ = std::make_shared<FontPhysicalLayer>();
  fontLayer_->RegisterFont(u"font.lfw", kMainFontSize);
  fontLayer_->RegisterFont(u"font_rubi.lfw", kRubyFontSize);
  fontLayer_->SelectFont(kMainFontSize, 0);
  drawLayer_ = std::make_shared<DrawPhysicalLayer>();
  buttons_ = MakeInputFunctionLayer();
  buttons_->SetRepeat(kTalkSkip, kSkipRepeatFrames, kSkipRepeatFrames);
  layer_.reset();  // the old layer goes before the new one takes the services
  layer_ = std::make_unique<MoskADV>(drawLayer_, fontLayer_, buttons_);
  BindKeys();
  SetGameMessageWindowValues(layer_->GetSetting());
  return layer_->Setup();
}

void ADVManager::BindKeys() {
  if (!buttons_) return;
  InputFunctionLayer& buttons = *buttons_;
  buttons.ClearPadCodes();
  buttons.ClearKeyCodes();
  buttons.ClearAliases();
  for (const SlotBinding& b : kKeySlotBindings) buttons.AddKeyCode(b.button, g_KeyBindings[0][b.slot]);
  for (const SlotBinding& b : kPadSlotBindings) buttons.AddPadCode(b.button, g_PadBindings[0][b.slot]);
  buttons.AddAlias(kTalkBacklog, kTalkUp);
  for (const FixedKey& k : kFixedKeys) buttons.AddKeyCode(k.button, k.scanCode);
}

void ResetTalkState() {
  if (!g_ADVManager) return;
  g_ADVManager->Reset();
  if (g_ADVManager->GetButtons()) g_ADVManager->GetButtons()->ResetStates();
}
