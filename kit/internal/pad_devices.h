// The kit's pad slots: numbers 1..16, each empty, a virtual pad fed by tests, or an SDL game controller.
// Every source produces the same raw reading (axes before the dead zone), so one path turns any of them
// into what the Dx pad calls report. A pad's buttons reach that reading through latches
// (kit/internal/button_latch.h), so a press and release between two reads is read once.
#pragma once

#include <cstdint>

#include "kit/dx_input.h"

union SDL_Event;

namespace kit::detail {

inline constexpr int kMaxPads = 16;

// A pad as its device reports it, before the dead zone: axes X, Y, Z, Rx, Ry, Rz in -1000..1000.
struct RawPadReading {
  int axes[6] = {};
  uint32_t pov = 0xFFFFFFFFu;
  uint8_t buttons[32] = {};
};

// Highest pad number in use (0 when none); looks for SDL controllers plugged in or pulled out first.
int PadCount();
bool IsPadConnected(int pad);
bool IsPadXInputKind(int pad);
// False when the pad is not connected; fills the reading otherwise. Each read reports a button that went
// down since the read before, even if it is up again.
bool ReadRawPad(int pad, RawPadReading* reading);
// True while a test makes the pad's reads fail.
bool PadReadFails(int pad);
bool PadGuids(int pad, kit::Guid* instance, kit::Guid* product);
double PadDeadZone(int pad);
void SetPadDeadZoneFraction(int pad, double zone);

// Test-fed pads.
int ConnectVirtualPad(bool xinput, uint16_t vendor, uint16_t product);
void DisconnectVirtualPad(int pad);
// Input of a connected virtual pad (others are ignored): raw axes (clamped to -1000..1000), the first
// hat, button n (0..31).
void SetVirtualPadAxes(int pad, const int (&axes)[6]);
void SetVirtualPadHat(int pad, uint32_t pov);
void SetVirtualPadButton(int pad, int button, bool down);
void SetVirtualPadReadFails(int pad, bool fails);

// SDL game controllers. Opening starts SDL's controller subsystem and takes every controller present;
// headless, only the controllers tests attached are taken. Closing lets go of every SDL object of the
// pads, test controllers included, as the window core ends SDL right after.
bool OpenSdlControllers();
void CloseSdlControllers();
// Takes controllers plugged in since the last look and empties the slots of those pulled out.
void RescanSdlControllers();
// A controller's button or axis event, as the window's event pump delivers it.
void TakeControllerEvent(const SDL_Event& event);

// SDL's own virtual game controllers, attached by tests: an id (the SDL instance id) or -1.
int AttachTestController();
void DetachTestController(int id);
// Button and axis numbers in SDL's game-controller order.
void SetTestControllerButton(int id, int sdlButton, bool down);
void SetTestControllerAxis(int id, int sdlAxis, int value);

// Every slot empty, every dead zone at its default, SDL controllers closed.
void ResetPads();

}  // namespace kit::detail
