// The title scene (scene 0): the menu with its three buttons, the story picture, the move to stage
// select, and the loading of the title's images and of the effect players every scene shares.
#pragma once

#include "engine/graphic_cache.h"

// What stTitleState::SubState holds. The game enters the menu, the story picture, the way out and the
// options overlay; the other screens are entered by nothing in the game.
namespace title_sub_state {
inline constexpr int kMenu = -1;
inline constexpr int kLeaving = 0;  // for stage select, once the frame counter has reached 60
inline constexpr int kOptions = 1;
inline constexpr int kKeyConfig = 2;
inline constexpr int kStory = 3;
inline constexpr int kList = 4;
inline constexpr int kTalkViewer = 5;
inline constexpr int kSlotScreen = 6;
inline constexpr int kFadeIn = 8;
inline constexpr int kDebugPanel = 9;
}  // namespace title_sub_state

// What stTitleState::SlotScreenState holds: the list, then the choose and confirm states of the delete and
// copy flows, each ending on its done message.
namespace slot_screen_state {
inline constexpr int kList = 0;
inline constexpr int kChooseDelete = 1;
inline constexpr int kConfirmDelete = 2;
inline constexpr int kDeleted = 3;
inline constexpr int kChooseSource = 4;
inline constexpr int kChooseTarget = 5;
inline constexpr int kConfirmCopy = 6;
inline constexpr int kCopied = 7;
}  // namespace slot_screen_state

struct stTitleState {
  int SubState = title_sub_state::kMenu;
  int SlotScreenState = slot_screen_state::kList;
  int StoryAlpha = 0;
  int HoverCount = 0;  // the cursor sound plays when it is exactly 1
  int GlowAlpha = 0;   // 0..255
  int FrameCounter = 0;  // frames in the current sub-state, at most 100,000
  int DrawCounter = 0;   // frames drawn since set-up, counted while the images are loaded
  // Save-slot screen cursor: -2 delete, -1 copy, 0..2 slots. Stage starts use it as the slot index.
  int SlotCursor = 0;
  int SlotChoice = 0;  // yes/no: 0 yes, 1 no
  int CopySource = 0;
  int CopyTarget = 0;
  // Save-slot screen drawing: alpha of the delete, copy and three slot rows (by cursor + 2), and the
  // selection glow's pulse.
  int SlotRowAlpha[5] = {};
  int SlotGlowAlpha = 0;
  int SlotGlowStep = 0;
  // Init chooses title_sub_state::kFadeIn while this is set; nothing in the game sets it.
  int FadeInFlag = 0;
  int FadeInAlpha = 0;

  void Init();
};

extern stTitleState g_TitleState;
// The title's images, loaded in the background and finished at shutdown.
extern Tarvo::Resource::AsyncLoadResourceList g_TitleImageList;
// The shared effect players, queued once; the shutdown releases the players themselves.
extern Tarvo::Resource::AsyncLoadResourceList g_TitleSoundList;

// Queues the title's eight image sets (clearing the images-loaded flag) and, the first time only, the 22
// shared effect players.
void LoadTitleResources();
// The images-loaded flag: set on the first frame the image list is complete.
bool TitleImagesLoaded();
// Set once the shared effect players are queued; never cleared.
bool TitleSoundsLoaded();
void UpdateTitle();
void DrawTitle();
void DrawTitleMenuGlow();
// Does nothing until the frame counter has reached 60.
void EnterStageSelectFromTitle();

// The menu button under a point of the virtual screen (bounds included): 0 start, 1 options, 2 quit, -1
// none. The glow boxes share the buttons' horizontal bounds and have vertical bounds of their own.
int TitleMenuButtonAt(float x, float y);
int TitleGlowBoxAt(float x, float y);

// Finishes the title's image list at shutdown. Loads still running are waited for, pumping the kit, for at
// most maxWaitMs; whatever is still pending then is dropped, so closing during a load never throws.
void FinishTitleImageList(int maxWaitMs = 3000);
// The title record and flags back to their start values: the image list given back, the shared effect
// players released and the sound list's records dropped.
void ResetTitleState();
