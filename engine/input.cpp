// Input devices and sampling. UpdateInput turns the mouse, the keyboard and up to four pads into one
// logical word per player through the key and pad bindings; SampleInput then counts player 1's holds and
// maps the mouse onto the virtual screen. Binding values are never trusted as indices.
#include "engine/input.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/angles_random.h"
#include "engine/key_bindings.h"
#include "kit/dx_log.h"

// Start values live in ResetInputState.
uint8_t g_InputDisabled;
int g_PadCount;
std::vector<std::string> g_PadNames;
std::map<std::string, stPadLayout> g_PadLayouts;
uint32_t g_PadBits[5];

uint32_t g_ButtonWords[4];
uint32_t g_PrevButtonWords[4];
stButtonEdges g_ButtonEdges[4];
uint8_t g_KeyState[256];
uint8_t g_PrevKeyState[256];
uint8_t g_NewKeys[256];
int g_NewKeyCount;
MouseReading g_MouseState;

int g_ButtonHoldFrames[kLogicalButtonCount];
float g_MouseVirtualX;
float g_MouseVirtualY;
int g_MouseHoldFrames[2];

namespace {

constexpr int kPlayers = 4;
constexpr int kMaxPadsInUse = 4;
constexpr int kNoPadButton = 255;

// Bindings already reported as out of range, one bit per slot, so a bad file logs once, not every frame.
struct ReportedBindings {
  uint32_t keys[kPlayers] = {};
  uint32_t pads[kPlayers] = {};
};
ReportedBindings reportedBindings;

struct ConfiguredWindowSize {
  const int* width = nullptr;
  const int* height = nullptr;
};
ConfiguredWindowSize configuredSize;

// A configured size of 0 (a damaged settings file) would divide by zero; the mouse then maps 1:1.
int ConfiguredOr(const int* configured, int full) { return configured && *configured > 0 ? *configured : full; }

void ReportBadBinding(uint32_t* reported, int player, int slot, const char* what, int value) {
  if (reported[player] & (1u << slot)) return;
  reported[player] |= 1u << slot;
  kit::LogAddUtf8(std::string("Ignoring ") + what + " binding " + std::to_string(value) + " of player " +
               std::to_string(player + 1) + ", slot " + std::to_string(slot));
}

// The pad a player uses, or -1 when it has none with a name (255 reads as -1).
int PlayerPad(int player) {
  int pad = static_cast<int8_t>(g_PlayerPadNo[player]);
  return (pad >= 0 && pad < static_cast<int>(g_PadNames.size())) ? pad : -1;
}

const stPadLayout* PadLayoutOf(int pad) {
  auto it = g_PadLayouts.find(g_PadNames[pad]);
  return it == g_PadLayouts.end() ? nullptr : &it->second;
}

// Button numbers are 1-based, 0 = none; number n is pad input bit 1 << (n + 3).
stPadLayout LayoutFromButtonNumbers(const int (&numbers)[20]) {
  stPadLayout layout;
  for (int i = 0; i < 20; ++i) layout.Bits[i] = numbers[i] ? 1u << (numbers[i] + 3) : 0u;
  return layout;
}

bool IsDualShock4(int padIndex) {
  kit::Guid instance, product;
  if (DxGetPadGuids(padIndex, &instance, &product) != 0) return false;
  return (product.Data1 & 0xFFFF) == 0x054C && (product.Data1 >> 16) == 0x05C4;
}

// The first hat when it is pressed, else the stick, as a vector with up positive.
void DirectionVector(const kit::PadState& state, float* x, float* y) {
  uint32_t degrees = state.POV[0] / 100;
  if (degrees < 360) {
    *x = (degrees >= 1 && degrees <= 179) ? 1.0f : (degrees >= 181 ? -1.0f : 0.0f);
    *y = (degrees < 90 || degrees > 270) ? 1.0f : ((degrees >= 91 && degrees <= 269) ? -1.0f : 0.0f);
  } else {
    *x = static_cast<float>(state.X) / 1000.0f;
    *y = -static_cast<float>(state.Y) / 1000.0f;
  }
}

// Direction bits of the sector the vector points into (16-bit turn, 0 right, 0x4000 up); nothing inside
// the circle of radius 1/3.
uint32_t SectorBits(float x, float y) {
  if (x * x + y * y < 1.0f / 9.0f) return 0;
  int a = Atan2Float(x, y);
  if (a <= 0x1000 || a > 0xF000) return kPadRight;
  if (a < 0x3000) return kPadUp | kPadRight;
  if (a <= 0x5000) return kPadUp;
  if (a < 0x7000) return kPadUp | kPadLeft;
  if (a <= 0x9000) return kPadLeft;
  if (a < 0xB000) return kPadLeft | kPadDown;
  if (a <= 0xD000) return kPadDown;
  return kPadDown | kPadRight;
}

uint32_t ReadPadBits(int padIndex) {
  kit::PadState state;
  if (DxGetPadState(padIndex + 1, &state) != 0) return DxGetPadButtonMask(padIndex + 1);
  float x = 0.0f, y = 0.0f;
  DirectionVector(state, &x, &y);
  return PadStateToBits(state) | SectorBits(x, y);
}

void AddPadButtons(int padIndex, uint32_t bits) {
  for (int player = 0; player < kPlayers; ++player) {
    if (static_cast<int8_t>(g_PlayerPadNo[player]) != padIndex) continue;
    for (int k = 0; k < kBindingSlots; ++k)
      if (TestPadBinding(bits, player, k)) g_ButtonWords[player] |= 1u << k;
    if (bits & kPadUp) g_ButtonWords[player] |= kButtonUp;
    if (bits & kPadDown) g_ButtonWords[player] |= kButtonDown;
    if (bits & kPadLeft) g_ButtonWords[player] |= kButtonLeft;
    if (bits & kPadRight) g_ButtonWords[player] |= kButtonRight;
  }
}

void AddKeyboardButtons(int player) {
  for (int k = 0; k < kBindingSlots; ++k) {
    int code = g_KeyBindings[player][k];
    if (code == 0) continue;
    // A key code from the bindings file outside the keyboard array is ignored, never used as an index.
    if (code < 0 || code > 255) {
      ReportBadBinding(reportedBindings.keys, player, k, "key", code);
      continue;
    }
    if (g_KeyState[code]) g_ButtonWords[player] |= 1u << k;
  }
}

// Of two opposite directions only one stays: the one already held, else right and up.
uint32_t ResolveOpposites(uint32_t word, uint32_t previous) {
  if ((word & kButtonLeft) && (word & kButtonRight))
    word &= (previous & kButtonLeft) ? ~kButtonRight : ~kButtonLeft;
  if ((word & kButtonUp) && (word & kButtonDown))
    word &= (previous & kButtonDown) ? ~kButtonUp : ~kButtonDown;
  return word;
}

void ReadMouse() {
  DxGetMousePosition(&g_MouseState.X, &g_MouseState.Y);
  DxGetMouseWheel(1);
  int buttons = DxGetMouseButtons();
  g_MouseState.Left = (buttons & 1) ? 1 : 0;
  g_MouseState.Right = (buttons & 2) ? 1 : 0;
  g_MouseState.Middle = (buttons & 4) ? 1 : 0;
}

void CollectNewKeys() {
  g_NewKeyCount = 0;
  for (int code = 0; code < 256; ++code)
    if (g_KeyState[code] && !g_PrevKeyState[code]) g_NewKeys[g_NewKeyCount++] = static_cast<uint8_t>(code);
  std::memcpy(g_PrevKeyState, g_KeyState, sizeof(g_KeyState));
}

}  // namespace

void ResetInputState() {
  g_InputDisabled = 0;
  g_PadCount = 0;
  g_PadNames.clear();
  g_PadLayouts.clear();
  std::fill(std::begin(g_PadBits), std::end(g_PadBits), 0u);
  std::fill(std::begin(g_ButtonWords), std::end(g_ButtonWords), 0u);
  std::fill(std::begin(g_PrevButtonWords), std::end(g_PrevButtonWords), 0u);
  std::fill(std::begin(g_ButtonEdges), std::end(g_ButtonEdges), stButtonEdges{});
  std::memset(g_KeyState, 0, sizeof(g_KeyState));
  std::memset(g_PrevKeyState, 0, sizeof(g_PrevKeyState));
  std::memset(g_NewKeys, 0, sizeof(g_NewKeys));
  g_NewKeyCount = 0;
  g_MouseState = MouseReading{};
  std::fill(std::begin(g_ButtonHoldFrames), std::end(g_ButtonHoldFrames), 0);
  g_MouseVirtualX = g_MouseVirtualY = 0.0f;
  std::fill(std::begin(g_MouseHoldFrames), std::end(g_MouseHoldFrames), 0);
  reportedBindings = {};
}

void SetConfiguredWindowSize(const int* width, const int* height) { configuredSize = {width, height}; }

void InitInput() {
  for (int pad = 1; pad <= kMaxPadsInUse; ++pad) DxSetPadDeadZone(pad, 1.0 / 3.0);
  // Directions come from the pad's own direction input (indices 16..19 are never laid out).
  static const int kPadDefaults[kBindingSlots] = {16, 17, 18, 19, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12,
                                                  255, 255, 255, 255};
  for (auto& row : g_PadBindings) std::copy(std::begin(kPadDefaults), std::end(kPadDefaults), row);
  for (auto& row : g_KeyBindings) std::fill(std::begin(row), std::end(row), 0);
  static const int kKeyDefaults[] = {0xC8, 0xD0, 0xCB, 0xCD, 0x2C, 0x2D, 0x2E, 0x01};
  std::copy(std::begin(kKeyDefaults), std::end(kKeyDefaults), g_KeyBindings[0]);
  g_PadCount = std::min(DxGetPadCount(), kMaxPadsInUse);
  BuildDefaultPadLayouts();
}

void BuildDefaultPadLayouts() {
  static const int kXInput[20] = {2, 1, 3, 4, 8, 7, 0, 5, 6, 11, 12, 9, 10};
  static const int kDualShock4[20] = {3, 2, 1, 4, 10, 9, 14, 5, 6, 7, 8, 11, 12, 13, 15, 16};
  static const int kOther[20] = {1, 2, 3, 7, 6, 8, 13, 5, 4, 9, 10, 11, 12, 14, 15, 16};
  g_PadNames.clear();
  g_PadLayouts.clear();
  for (int p = 0; p < g_PadCount; ++p) {
    std::string name = "PAD" + std::to_string(p + 1);
    g_PadNames.push_back(name);
    const int(&numbers)[20] = DxGetPadXInputState(p + 1) == 0 ? kXInput : IsDualShock4(p) ? kDualShock4 : kOther;
    g_PadLayouts[name] = LayoutFromButtonNumbers(numbers);
  }
}

uint32_t PadStateToBits(const kit::PadState& state) {
  uint32_t bits = 0;
  if (state.X < 0) bits |= kPadLeft;
  if (state.X > 0) bits |= kPadRight;
  if (state.Y < 0) bits |= kPadUp;
  if (state.Y > 0) bits |= kPadDown;
  switch (state.POV[0]) {
    case 0: bits |= kPadUp; break;
    case 4500: bits |= kPadUp | kPadRight; break;
    case 9000: bits |= kPadRight; break;
    case 13500: bits |= kPadRight | kPadDown; break;
    case 18000: bits |= kPadDown; break;
    case 22500: bits |= kPadDown | kPadLeft; break;
    case 27000: bits |= kPadLeft; break;
    case 31500: bits |= kPadLeft | kPadUp; break;
    default: break;
  }
  for (int n = 0; n < 24; ++n)
    if (state.Buttons[n] & 0x80) bits |= 1u << (4 + n);
  return bits;
}

bool TestPadBinding(uint32_t padBits, int player, int button) {
  if (player < 0 || player >= kPlayers || button < 0 || button >= kBindingSlots) return false;
  static const uint32_t kDirectionBits[4] = {kPadUp, kPadDown, kPadLeft, kPadRight};
  if (button < 4 && (padBits & kDirectionBits[button])) return true;
  int index = g_PadBindings[player][button];
  if (index == kNoPadButton) return false;
  // A pad binding from the bindings file outside the layout is ignored, never used as an index.
  if (index < 0 || index >= 20) {
    ReportBadBinding(reportedBindings.pads, player, button, "pad", index);
    return false;
  }
  int pad = PlayerPad(player);
  if (pad < 0) return false;
  const stPadLayout* layout = PadLayoutOf(pad);
  if (!layout || layout->Bits[index] == 0) return false;
  return (padBits & layout->Bits[index]) != 0;
}

bool TestPadButton(int player, int padButtonIndex) {
  if (player < 0 || player >= kPlayers || padButtonIndex < 0 || padButtonIndex >= 20) return false;
  int pad = PlayerPad(player);
  if (pad < 0) return false;
  const stPadLayout* layout = PadLayoutOf(pad);
  if (!layout || layout->Bits[padButtonIndex] == 0) return false;
  return (g_PadBits[pad] & layout->Bits[padButtonIndex]) != 0;
}

void UpdateInput() {
  ReadMouse();
  DxGetKeyboardState(g_KeyState);
  if (g_InputDisabled) std::memset(g_KeyState, 0, sizeof(g_KeyState));
  std::copy(std::begin(g_ButtonWords), std::end(g_ButtonWords), g_PrevButtonWords);
  std::fill(std::begin(g_ButtonWords), std::end(g_ButtonWords), 0u);
  for (int p = 0; p < g_PadCount && p < kMaxPadsInUse; ++p) {
    uint32_t bits = g_InputDisabled ? 0u : ReadPadBits(p);
    AddPadButtons(p, bits);
    g_PadBits[p] = bits;
  }
  for (int player = 0; player < kPlayers; ++player)
    if (g_PlayerKeyboard[player]) AddKeyboardButtons(player);
  for (int player = 0; player < kPlayers; ++player) {
    uint32_t now = ResolveOpposites(g_ButtonWords[player], g_PrevButtonWords[player]);
    uint32_t before = g_PrevButtonWords[player];
    g_ButtonWords[player] = now;
    g_ButtonEdges[player] = stButtonEdges{~now & ~before, now & ~before, now & before, ~now & before};
  }
  g_PadBits[4] = 0;
  CollectNewKeys();
}

void SampleInput() {
  const uint32_t held = g_ButtonEdges[0].Held;
  for (int k = 0; k < kLogicalButtonCount; ++k)
    g_ButtonHoldFrames[k] = (held & (1u << k)) ? g_ButtonHoldFrames[k] + 1 : 0;
  const int width = ConfiguredOr(configuredSize.width, 1920);
  const int height = ConfiguredOr(configuredSize.height, 1080);
  g_MouseVirtualX = static_cast<float>(g_MouseState.X) * 1920.0f / static_cast<float>(width);
  g_MouseVirtualY = static_cast<float>(g_MouseState.Y) * 1080.0f / static_cast<float>(height);
  g_MouseHoldFrames[0] = g_MouseState.Left == 1 ? g_MouseHoldFrames[0] + 1 : 0;
  g_MouseHoldFrames[1] = g_MouseState.Right == 1 ? g_MouseHoldFrames[1] + 1 : 0;
}
