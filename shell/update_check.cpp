// The update-check scene (scene 8).
#include "shell/update_check.h"

#include <string>

#include "engine/game_folders.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/version_check.h"
#include "engine/wipe.h"
#include "gameflow/title_scene.h"
#include "kit/dx_log.h"
#include "kit/process.h"
#include "records/shared_sounds.h"
#include "shell/startup.h"

int g_UpdatePromptState;
int g_UpdateSceneFrames;
int g_UpdateChoiceNo;
uint8_t g_NeedElevation;
Tarvo::Resource::AsyncLoadResourceList g_UpdateSceneList;
CChoiceCount g_UpdateChoice;

namespace {

// The scene's own progress, reset with = {}.
struct SceneProgress {
  bool initialised = false;
  bool listLoaded = false;  // g_UpdateSceneList has reported every load arrived
  bool updaterStarted = false;
};
SceneProgress progress;

void EnterState(int state) {
  g_UpdatePromptState = state;
  g_UpdateSceneFrames = 0;
}

// The updater rewrites both files; a folder where they cannot be written needs rights this program
// does not have.
void ProbeGameFolderWritable() {
  const std::u16string folder = GetExeFolder();
  if (!kit::ProbeFileWritable(folder + u"/UpdateURL.dat") || !kit::ProbeFileWritable(folder + u"/Version.dat"))
    g_NeedElevation = 1;
}

// The prompt waits for the scene's load list before it takes input.
void WaitForSceneList() {
  if (progress.listLoaded) EnterState(update_prompt_state::kPrompt);
}

// Left or right toggles yes and no; decide takes the choice: yes starts the wipe and the launch delay, no
// leaves to the title.
void RunPrompt() {
  if (ButtonPressed(kButtonIndexLeft) || ButtonPressed(kButtonIndexRight)) g_UpdateChoiceNo = !g_UpdateChoiceNo;
  if (!(g_ButtonEdges[0].Pressed & kButtonDecide)) return;
  if (g_UpdateChoiceNo) {
    EnterState(update_prompt_state::kLeave);
  } else {
    cWipeManagerObj.WipeSet(LeftFeed_white);
    EnterState(update_prompt_state::kLaunch);
  }
  if (g_SeDecide) g_SeDecide->Play();
}

void DecideWhileWaiting() {
  const bool ended = PollVersionCheck();
  if (g_UpdateSceneFrames > kUpdateCheckWaitFrames) {
    EnterState(update_prompt_state::kLeave);
  } else if (ended) {
    EnterState(g_RemoteVersion > g_LocalVersion ? update_prompt_state::kLaunch : update_prompt_state::kLeave);
  }
}

// The program quits only once the updater really runs; otherwise the game goes on to the title.
void StartUpdaterOrLeave() {
  if (g_UpdateChoiceNo) {
    EnterState(update_prompt_state::kLeave);
    return;
  }
  const std::u16string updater = GetExeFolder() + u"/Wendle2_Updater.exe";
  if (kit::LaunchProgram(updater, {u"-pid", ProcessIdText()}) > 0) {
    progress.updaterStarted = true;
    g_QuitRequested = 1;
    return;
  }
  kit::LogAdd(u"The updater could not be started: " + updater);
  if (g_NeedElevation) kit::LogAdd(u"The game folder is not writable for this user either.");
  EnterState(update_prompt_state::kLeave);
}

void LeaveToTitle() {
  g_UpdateSceneList.Finish();  // nothing is queued, so nothing is still loading and Finish never throws
  g_TitleState.Init();
  g_Scene = kSceneTitle;
}

}  // namespace

void UpdateCheckScene() {
  if (!progress.initialised) {
    progress.initialised = true;
    g_UpdatePromptState = update_prompt_state::kWaitForCheck;
    g_UpdateChoice.Count = 2;
    g_UpdateChoice.Cursor = 0;
    if (g_NoUpdate) {
      g_TitleState.Init();
      g_Scene = kSceneTitle;
      return;
    }
    ProbeGameFolderWritable();
  }
  if (g_NoUpdate) return;
  if (!progress.listLoaded && g_UpdateSceneList.IsAllLoaded()) progress.listLoaded = true;
  if (g_UpdatePromptState == update_prompt_state::kWaitForCheck) DecideWhileWaiting();
  if (g_UpdatePromptState == update_prompt_state::kWaitForList) WaitForSceneList();
  else if (g_UpdatePromptState == update_prompt_state::kPrompt) RunPrompt();
  if (g_UpdatePromptState == update_prompt_state::kLaunch && !progress.updaterStarted &&
      g_UpdateSceneFrames >= kUpdaterLaunchDelayFrames)
    StartUpdaterOrLeave();
  if (g_UpdatePromptState == update_prompt_state::kLeave) LeaveToTitle();
  ++g_UpdateSceneFrames;
  if (BeginSceneFrame(0xFF000000u)) EndSceneFrame();
}

void ResetUpdateCheckState() {
  g_UpdatePromptState = update_prompt_state::kWaitForCheck;
  g_UpdateSceneFrames = 0;
  g_UpdateChoiceNo = 0;
  g_NeedElevation = 0;
  g_UpdateSceneList.Abandon();
  g_UpdateChoice = {};
  progress = {};
}
