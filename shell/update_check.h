// The update-check scene (scene 8), the first scene of every run: waits (without blocking) for the
// version check, then starts the updater and quits, or passes to the title. A yes/no prompt (states 4 and
// 1) is built but switched off: nothing enters it, so an offered update is always taken.
#pragma once

#include <cstdint>

#include "engine/graphic_cache.h"

// What g_UpdatePromptState holds. The prompt and its wait for the load list are entered by nothing.
namespace update_prompt_state {
inline constexpr int kWaitForCheck = 0;
inline constexpr int kPrompt = 1;
inline constexpr int kLaunch = 2;
inline constexpr int kLeave = 3;        // to the title
inline constexpr int kWaitForList = 4;  // the scene's load list, before the prompt
}  // namespace update_prompt_state

extern int g_UpdatePromptState;
// Frames spent in the current state.
extern int g_UpdateSceneFrames;
// 0 = yes (take the update), the default.
extern int g_UpdateChoiceNo;
// Set when the version files beside the executable cannot be written.
extern uint8_t g_NeedElevation;
// The scene's load list: polled every frame and finished when the scene leaves; nothing is queued into it.
extern Tarvo::Resource::AsyncLoadResourceList g_UpdateSceneList;

// The prompt's choice record: filled on the scene's first frame, read by nothing.
class CChoiceCount {
 public:
  virtual ~CChoiceCount() = default;
  int Count = 0;   // choices offered: yes and no
  int Cursor = 0;  // the one chosen first (0 = yes)
};
extern CChoiceCount g_UpdateChoice;

// Longest wait for the check, in frames; the scene leaves on the frame after it is exceeded.
inline constexpr int kUpdateCheckWaitFrames = 180;
// Frames between the decision to update and the updater's start.
inline constexpr int kUpdaterLaunchDelayFrames = 60;

void UpdateCheckScene();

// Returns the scene's globals to their start values (the scene runs its first-frame steps again).
void ResetUpdateCheckState();
