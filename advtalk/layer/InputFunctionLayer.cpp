// The talk buttons: bindings, and the per-frame setting of each button's edge, hold and repeat bits.
#include "advtalk/layer/InputFunctionLayer.h"

#include <string>

#include "engine/input.h"
#include "kit/dx_log.h"

namespace {

constexpr uint8_t kDefaultRepeatDelay = 30;
constexpr uint8_t kDefaultRepeatInterval = 10;

bool IsButton(int button) { return button >= 0 && button < kTalkButtonCount; }

// Player 1's logical direction for buttons 0..3 (up, down, right, left), as bits of the pressed word.
constexpr uint32_t kDirectionOfButton[4] = {kButtonUp, kButtonDown, kButtonRight, kButtonLeft};

}  // namespace

InputFunctionLayer::InputFunctionLayer() {
  for (stButtonState& state : buttons_) {
    state.RepeatDelay = kDefaultRepeatDelay;
    state.RepeatInterval = kDefaultRepeatInterval;
  }
}

InputFunctionLayer::~InputFunctionLayer() = default;

void InputFunctionLayer::AddPadCode(int button, int padButtonIndex) {
  if (IsButton(button)) padCodes_[button].push_back(padButtonIndex);
}

void InputFunctionLayer::AddKeyCode(int button, int scanCode) {
  if (!IsButton(button) || scanCode == 0) return;  // 0 is how the bindings say "no key"
  // A code outside the keyboard array would be read past its end on every update.
  if (scanCode < 0 || scanCode > 255) {
    kit::LogAddUtf8("Talk buttons: scan code " + std::to_string(scanCode) + " for button " +
                 std::to_string(button) + " is outside 0..255 and is not bound");
    return;
  }
  keyCodes_[button].push_back(scanCode);
}

void InputFunctionLayer::AddAlias(int button, int otherButton) {
  if (!IsButton(button)) return;
  if (!IsButton(otherButton)) {
    kit::LogAddUtf8("Talk buttons: alias " + std::to_string(otherButton) + " for button " +
                 std::to_string(button) + " names no button and is not bound");
    return;
  }
  aliases_[button].push_back(otherButton);
}

void InputFunctionLayer::ClearPadCodes() {
  for (std::vector<int>& codes : padCodes_) codes.clear();
}

void InputFunctionLayer::ClearKeyCodes() {
  for (std::vector<int>& codes : keyCodes_) codes.clear();
}

void InputFunctionLayer::ClearAliases() {
  for (std::vector<int>& aliases : aliases_) aliases.clear();
}

// Buttons 0..3 last, as the talk has always sampled them. An alias reads the named button's inputs
// directly, so button 11 follows button 0 in the same update even though button 0 is set after it.
void InputFunctionLayer::Update() {
  for (int button = 4; button < kTalkButtonCount; ++button) {
    bool down = OwnRawInput(button);
    for (int other : aliases_[button]) down = down || OwnRawInput(other);
    SetFromRaw(buttons_[button], down);
  }
  for (int button = 0; button < 4; ++button) SetFromRaw(buttons_[button], OwnRawInput(button));
}

void InputFunctionLayer::ResetStates() {
  for (stButtonState& state : buttons_) state.State = state.Current = state.Previous = state.HoldCount = 0;
}

namespace {
const std::vector<int> kNoCodes;
}  // namespace

const std::vector<int>& InputFunctionLayer::PadCodes(int button) const {
  return IsButton(button) ? padCodes_[button] : kNoCodes;
}

const std::vector<int>& InputFunctionLayer::KeyCodes(int button) const {
  return IsButton(button) ? keyCodes_[button] : kNoCodes;
}

const std::vector<int>& InputFunctionLayer::Aliases(int button) const {
  return IsButton(button) ? aliases_[button] : kNoCodes;
}

uint8_t InputFunctionLayer::GetState(int button) const { return IsButton(button) ? buttons_[button].State : 0; }

bool InputFunctionLayer::TestState(int button, int bit) const {
  if (bit < 0 || bit >= 8) return false;
  return (GetState(button) >> bit) & 1;
}

void InputFunctionLayer::SetRepeat(int button, uint8_t delay, uint8_t interval) {
  if (!IsButton(button)) return;
  buttons_[button].RepeatDelay = delay;
  buttons_[button].RepeatInterval = interval;
}

// A button's pad, key and (for 0..3) direction inputs, never its aliases: an alias cycle cannot recurse.
bool InputFunctionLayer::OwnRawInput(int button) const {
  for (int index : padCodes_[button])
    if (TestPadButton(0, index)) return true;
  for (int code : keyCodes_[button])
    if (g_KeyState[code]) return true;
  return DirectionPressed(button);
}

// Only the update in which the direction went down: a pad direction held does not keep the button down.
bool InputFunctionLayer::DirectionPressed(int button) const {
  return button < 4 && (g_ButtonEdges[0].Pressed & kDirectionOfButton[button]) != 0;
}

void InputFunctionLayer::SetFromRaw(stButtonState& state, bool down) {
  state.Previous = state.Current;
  state.Current = down ? 1 : 0;
  bool now = state.Current, before = state.Previous;
  state.State = static_cast<uint8_t>((!now && !before) << kTalkStateIdle | (now && !before) << kTalkStatePressed |
                                     (now && before) << kTalkStateHeld | (!now && before) << kTalkStateReleased |
                                     now << kTalkStateDown | !now << kTalkStateUp);
  if (!down) {
    state.HoldCount = 0;
    return;
  }
  // Stays at 255 rather than wrapping to 1, which would pass for a fresh press and repeat again.
  if (state.HoldCount < 255) ++state.HoldCount;
  if (state.HoldCount == 1) {
    state.State |= 1 << kTalkStateRepeat;
    return;
  }
  // Interval 0 gives no repeat after the first frame (the modulo would divide by zero).
  if (state.RepeatInterval == 0 || state.HoldCount <= state.RepeatDelay) return;
  if ((state.HoldCount - state.RepeatDelay) % state.RepeatInterval == 0) {
    state.State |= 1 << kTalkStateRepeat;
    state.HoldCount = state.RepeatDelay;
  }
}

std::shared_ptr<InputFunctionLayer> MakeInputFunctionLayer() { return std::make_shared<InputFunctionLayer>(); }
