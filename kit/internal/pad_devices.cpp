// Pad slots and their sources. An SDL game controller keeps the slot it was given until it is pulled out;
// its stick, d-pad, buttons and triggers become a DirectInput-style reading in XInput order. Its buttons,
// d-pad and triggers are latched from the window's controller events as they come, so a quick press
// between two reads is not lost.
#include "kit/internal/pad_devices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "kit/dx_log.h"
#include "kit/internal/button_latch.h"
#include "kit/internal/subsystems.h"

namespace kit::detail {
namespace {

// A resting stick of a worn pad stays inside this fraction, so it reads 0 until the game sets its own.
constexpr double kDefaultDeadZone = 0.35;
// A trigger counts as a pressed button past XInput's own threshold (30 of 255).
constexpr int kTriggerThreshold = 30 * 32767 / 255;

// An SDL controller's buttons in XInput order; the triggers follow them as buttons 10 and 11.
const SDL_GameControllerButton kXInputOrder[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,            SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,        SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK};
const SDL_GameControllerAxis kTriggers[] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                                            SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr int kFirstTriggerButton = 10;
constexpr int kXInputButtons = 12;
const SDL_GameControllerButton kDpad[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                          SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

enum class PadSource { None, Virtual, Sdl };

struct PadSlot {
  PadSource source = PadSource::None;
  bool xinput = true;
  uint16_t vendor = 0;
  uint16_t product = 0;
  bool readFails = false;
  RawPadReading reading;    // a virtual pad's axes and hat; its buttons are in the latches
  ButtonLatch buttons[32];  // a virtual pad's all; an SDL controller's in XInput order, triggers as 10, 11
  ButtonLatch dpad[4];      // an SDL controller's d-pad: up, down, left, right
  SDL_GameController* controller = nullptr;
  SDL_JoystickID instanceId = -1;
  uint8_t instanceGuid[16] = {};
};

struct PadTable {
  PadSlot slots[kMaxPads];
  double deadZones[kMaxPads];
  bool sdlOpen = false;
  std::map<SDL_JoystickID, SDL_Joystick*> testControllers;  // attached by tests, opened to drive them
  PadTable() { std::fill(std::begin(deadZones), std::end(deadZones), kDefaultDeadZone); }
};

PadTable& Pads() {
  static PadTable table;
  return table;
}

PadSlot* ConnectedSlot(int pad) {
  if (pad < 1 || pad > kMaxPads) return nullptr;
  PadSlot& slot = Pads().slots[pad - 1];
  return slot.source == PadSource::None ? nullptr : &slot;
}

// Only virtual pads take injected input; an SDL controller's comes from SDL.
PadSlot* VirtualSlot(int pad) {
  PadSlot* slot = ConnectedSlot(pad);
  return slot && slot->source == PadSource::Virtual ? slot : nullptr;
}

int FirstFreeSlot() {
  for (int i = 0; i < kMaxPads; ++i)
    if (Pads().slots[i].source == PadSource::None) return i;
  return -1;
}

void ReleaseSlot(PadSlot& slot) {
  if (slot.controller) SDL_GameControllerClose(slot.controller);
  slot = PadSlot{};
}

int ScaleAxis(int sdlValue) { return std::clamp(sdlValue * 1000 / 32767, -1000, 1000); }

// Opposite d-pad directions cancel; the hat reads clockwise from up in hundredths of a degree.
uint32_t PovOfDpad(bool up, bool down, bool left, bool right) {
  static const uint32_t kPov[3][3] = {
      {22500, 18000, 13500},        // down-left, down, down-right
      {27000, 0xFFFFFFFFu, 9000},   // left, centred, right
      {31500, 0, 4500},             // up-left, up, up-right
  };
  int y = (up ? 1 : 0) - (down ? 1 : 0);
  int x = (right ? 1 : 0) - (left ? 1 : 0);
  return kPov[y + 1][x + 1];
}

// The slot of the SDL controller with this instance id, or null.
PadSlot* SdlSlot(SDL_JoystickID id) {
  for (PadSlot& slot : Pads().slots)
    if (slot.source == PadSource::Sdl && slot.instanceId == id) return &slot;
  return nullptr;
}

// The latch of an SDL controller button, or null for a button the XInput kind does not have.
ButtonLatch* LatchOfSdlButton(PadSlot& slot, int sdlButton) {
  for (int i = 0; i < static_cast<int>(std::size(kXInputOrder)); ++i)
    if (kXInputOrder[i] == sdlButton) return &slot.buttons[i];
  for (int i = 0; i < static_cast<int>(std::size(kDpad)); ++i)
    if (kDpad[i] == sdlButton) return &slot.dpad[i];
  return nullptr;
}

// The latch of a trigger's button, or null for any other axis.
ButtonLatch* LatchOfSdlTrigger(PadSlot& slot, int sdlAxis) {
  for (int i = 0; i < static_cast<int>(std::size(kTriggers)); ++i)
    if (kTriggers[i] == sdlAxis) return &slot.buttons[kFirstTriggerButton + i];
  return nullptr;
}

// SDL changes a controller's state only while it pumps events, and the window's pump hands every event to
// the latches before the game reads, so this adds only what no event said: a button already held when the
// controller was opened, or a test's controller headless, where no window pumps.
void CatchUpWithSdlState(PadSlot& slot) {
  SDL_GameController* c = slot.controller;
  for (size_t i = 0; i < std::size(kXInputOrder); ++i)
    slot.buttons[i].Set(SDL_GameControllerGetButton(c, kXInputOrder[i]) != 0);
  for (size_t i = 0; i < std::size(kDpad); ++i) slot.dpad[i].Set(SDL_GameControllerGetButton(c, kDpad[i]) != 0);
  for (size_t i = 0; i < std::size(kTriggers); ++i)
    slot.buttons[kFirstTriggerButton + i].Set(SDL_GameControllerGetAxis(c, kTriggers[i]) > kTriggerThreshold);
}

void ReadSdlController(PadSlot& slot, RawPadReading* r) {
  SDL_GameController* c = slot.controller;
  *r = RawPadReading{};
  r->axes[0] = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  r->axes[1] = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  r->axes[3] = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
  r->axes[4] = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  CatchUpWithSdlState(slot);
  for (int i = 0; i < kXInputButtons; ++i) r->buttons[i] = slot.buttons[i].Read() ? 0x80 : 0;
  bool dpad[4];
  for (int i = 0; i < 4; ++i) dpad[i] = slot.dpad[i].Read();
  r->pov = PovOfDpad(dpad[0], dpad[1], dpad[2], dpad[3]);
}

void ReadVirtualPad(PadSlot& slot, RawPadReading* r) {
  *r = slot.reading;
  for (int i = 0; i < 32; ++i) r->buttons[i] = slot.buttons[i].Read() ? 0x80 : 0;
}

bool IsAllowed(SDL_JoystickID id) { return !IsHeadless() || Pads().testControllers.count(id) != 0; }

SDL_Joystick* TestJoystick(int id) {
  auto it = Pads().testControllers.find(id);
  return it == Pads().testControllers.end() ? nullptr : it->second;
}

void DetachJoystick(SDL_Joystick* joystick) {
  SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  SDL_GameControllerUpdate();
}

void TakeController(int deviceIndex) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || !SDL_IsGameController(deviceIndex) || !IsAllowed(id) || SdlSlot(id)) return;
  int free = FirstFreeSlot();
  if (free < 0) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    kit::LogAddUtf8(std::string("A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  PadSlot& slot = Pads().slots[free];
  slot = PadSlot{};
  slot.source = PadSource::Sdl;
  slot.controller = controller;
  slot.instanceId = id;
  slot.vendor = SDL_GameControllerGetVendor(controller);
  slot.product = SDL_GameControllerGetProduct(controller);
  SDL_JoystickGUID guid = SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller));
  std::copy(std::begin(guid.data), std::end(guid.data), slot.instanceGuid);
}

// Headless, no window pumps events, so a test controller's button and axis events go to the latches at once,
// as a window's pump would hand them over.
void TakeTestControllerEvents() {
  if (!IsHeadless()) return;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP) == 1)
    TakeControllerEvent(event);
}

}  // namespace

int PadCount() {
  RescanSdlControllers();
  int count = 0;
  for (int i = 0; i < kMaxPads; ++i)
    if (Pads().slots[i].source != PadSource::None) count = i + 1;
  return count;
}

bool IsPadConnected(int pad) { return ConnectedSlot(pad) != nullptr; }

bool IsPadXInputKind(int pad) {
  PadSlot* slot = ConnectedSlot(pad);
  return slot && slot->xinput;
}

bool ReadRawPad(int pad, RawPadReading* reading) {
  PadSlot* slot = ConnectedSlot(pad);
  if (!slot) return false;
  if (slot->source == PadSource::Virtual) {
    ReadVirtualPad(*slot, reading);
    return true;
  }
  if (!SDL_GameControllerGetAttached(slot->controller)) {
    ReleaseSlot(*slot);
    return false;
  }
  ReadSdlController(*slot, reading);
  return true;
}

bool PadReadFails(int pad) {
  PadSlot* slot = ConnectedSlot(pad);
  return slot && slot->readFails;
}

bool PadGuids(int pad, kit::Guid* instance, kit::Guid* product) {
  PadSlot* slot = ConnectedSlot(pad);
  if (!slot) return false;
  if (instance) {
    const uint8_t* b = slot->instanceGuid;
    instance->Data1 = uint32_t(b[0] | b[1] << 8 | b[2] << 16) | uint32_t(b[3]) << 24;
    instance->Data2 = uint16_t(b[4] | b[5] << 8);
    instance->Data3 = uint16_t(b[6] | b[7] << 8);
    std::copy(b + 8, b + 16, instance->Data4);
  }
  if (product) {
    // DirectInput's product GUID: vendor and product in the first word, then "PIDVID".
    static const uint8_t kTail[8] = {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'};
    product->Data1 = uint32_t(slot->vendor) | uint32_t(slot->product) << 16;
    product->Data2 = product->Data3 = 0;
    std::copy(std::begin(kTail), std::end(kTail), product->Data4);
  }
  return true;
}

double PadDeadZone(int pad) { return (pad >= 1 && pad <= kMaxPads) ? Pads().deadZones[pad - 1] : 0.0; }

void SetPadDeadZoneFraction(int pad, double zone) {
  if (pad < 1 || pad > kMaxPads) return;
  Pads().deadZones[pad - 1] = std::clamp(zone, 0.0, 1.0);
}

int ConnectVirtualPad(bool xinput, uint16_t vendor, uint16_t product) {
  int free = FirstFreeSlot();
  if (free < 0) return -1;
  PadSlot& slot = Pads().slots[free];
  slot = PadSlot{};
  slot.source = PadSource::Virtual;
  slot.xinput = xinput;
  slot.vendor = vendor;
  slot.product = product;
  slot.instanceGuid[0] = static_cast<uint8_t>(free + 1);
  slot.instanceGuid[14] = 'v';
  return free + 1;
}

void DisconnectVirtualPad(int pad) {
  if (PadSlot* slot = VirtualSlot(pad)) ReleaseSlot(*slot);
}

void SetVirtualPadAxes(int pad, const int (&axes)[6]) {
  if (PadSlot* slot = VirtualSlot(pad))
    for (int i = 0; i < 6; ++i) slot->reading.axes[i] = std::clamp(axes[i], -1000, 1000);
}

void SetVirtualPadHat(int pad, uint32_t pov) {
  if (PadSlot* slot = VirtualSlot(pad)) slot->reading.pov = pov;
}

void SetVirtualPadButton(int pad, int button, bool down) {
  PadSlot* slot = VirtualSlot(pad);
  if (slot && button >= 0 && button < 32) slot->buttons[button].Set(down);
}

void SetVirtualPadReadFails(int pad, bool fails) {
  if (PadSlot* slot = ConnectedSlot(pad)) slot->readFails = fails;
}

bool OpenSdlControllers() {
  PadTable& pads = Pads();
  if (pads.sdlOpen) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    kit::LogAddUtf8(std::string("Game controllers are not available: ") + SDL_GetError());
    return false;
  }
  pads.sdlOpen = true;
  RescanSdlControllers();
  return true;
}

void CloseSdlControllers() {
  PadTable& pads = Pads();
  for (PadSlot& slot : pads.slots)
    if (slot.source == PadSource::Sdl) ReleaseSlot(slot);
  for (auto& [id, joystick] : pads.testControllers) DetachJoystick(joystick);
  pads.testControllers.clear();
  if (pads.sdlOpen) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.sdlOpen = false;
}

void RescanSdlControllers() {
  if (!Pads().sdlOpen) return;
  for (PadSlot& slot : Pads().slots)
    if (slot.source == PadSource::Sdl && !SDL_GameControllerGetAttached(slot.controller)) ReleaseSlot(slot);
  int devices = SDL_NumJoysticks();
  for (int i = 0; i < devices; ++i) TakeController(i);
}

void TakeControllerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (PadSlot* slot = SdlSlot(event.cbutton.which))
        if (ButtonLatch* latch = LatchOfSdlButton(*slot, event.cbutton.button))
          latch->Set(event.cbutton.state == SDL_PRESSED);
      break;
    case SDL_CONTROLLERAXISMOTION:  // the sticks are read as they stand; only the triggers are buttons
      if (PadSlot* slot = SdlSlot(event.caxis.which))
        if (ButtonLatch* latch = LatchOfSdlTrigger(*slot, event.caxis.axis))
          latch->Set(event.caxis.value > kTriggerThreshold);
      break;
    default:
      break;
  }
}

int AttachTestController() {
  if (!OpenSdlControllers()) return -1;
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  Pads().testControllers[id] = joystick;
  return id;
}

void DetachTestController(int id) {
  if (SDL_Joystick* joystick = TestJoystick(id)) {
    DetachJoystick(joystick);
    Pads().testControllers.erase(id);
  }
}

// SDL's virtual controllers number their buttons and axes in SDL's controller order.
void SetTestControllerButton(int id, int sdlButton, bool down) {
  if (SDL_Joystick* joystick = TestJoystick(id)) {
    SDL_JoystickSetVirtualButton(joystick, sdlButton, down ? 1 : 0);
    SDL_GameControllerUpdate();
    TakeTestControllerEvents();
  }
}

void SetTestControllerAxis(int id, int sdlAxis, int value) {
  if (SDL_Joystick* joystick = TestJoystick(id)) {
    SDL_JoystickSetVirtualAxis(joystick, sdlAxis, static_cast<Sint16>(std::clamp(value, -32768, 32767)));
    SDL_GameControllerUpdate();
    TakeTestControllerEvents();
  }
}

void ResetPads() {
  CloseSdlControllers();
  PadTable& pads = Pads();
  for (PadSlot& slot : pads.slots) slot = PadSlot{};
  std::fill(std::begin(pads.deadZones), std::end(pads.deadZones), kDefaultDeadZone);
}

}  // namespace kit::detail
