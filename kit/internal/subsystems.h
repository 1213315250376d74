// How the kit's parts meet inside the kit: the window core starts and stops the input and audio parts,
// and hands every window event to the parts that want them.
#pragma once

#include <functional>

union SDL_Event;

namespace kit::detail {

// True when the kit runs without a window or audio device (QUILLMOOR_HEADLESS=1, or a test's switch).
bool IsHeadless();

// Called by DxInit after the window exists, and by DxShutdown before it goes.
void StartInput();
void StopInput();
void StartAudio();
void StopAudio();

// Every event DxProcessMessages takes from SDL is offered to each registered handler, in order.
// Handlers last one session: register them in StartInput/StartAudio; DxShutdown drops them all.
void AddEventHandler(std::function<void(const SDL_Event&)> handler);

}  // namespace kit::detail
