// The application shell: engine set-up, game set-up, the main loop with its scene switch, the game's
// shutdown and the engine teardown, each in its fixed order.
#include "shell/app_shell.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "advtalk/ADVManager.h"
#include "engine/angles_random.h"
#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/file_mount.h"
#include "engine/font.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "engine/startup_loads.h"
#include "engine/version_check.h"
#include "engine/wipe.h"
#include "gameflow/key_map.h"
#include "gameflow/puzzle_stage_scene.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"
#include "kit/process.h"
#include "records/bgm.h"
#include "records/player.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "shell/game_hooks.h"
#include "shell/input_replay_player.h"
#include "shell/startup.h"
#include "shell/update_check.h"
#include "stageworld/character_manager.h"

namespace {

// The names of the shutdown and teardown steps run, while a test asks for them.
struct StepLog {
  bool on = false;
  std::vector<std::string> names;
};
StepLog stepLog;

// One step of the shutdown or the teardown. The name sits in the same row as the call, so the log shows
// what really ran.
struct ShellStep {
  const char* name;
  void (*run)();
};

template <size_t N>
void RunShellSteps(const ShellStep (&steps)[N]) {
  for (const ShellStep& step : steps) {
    if (stepLog.on) stepLog.names.emplace_back(step.name);
    step.run();
  }
}

// The game's own shutdown, in its fixed order: saves first, then what the game loaded.
const ShellStep kShutDownSteps[] = {
    {"SaveGlobalSaveData", [] { SaveGlobalSaveData(); }},
    {"SaveData::Save", [] { g_SaveData.Save(); }},
    {"FinishTitleImageList", [] { FinishTitleImageList(); }},
    {"ReleaseStartupImageSets", [] { ReleaseStartupImageSets(); }},
    {"ReleaseImageSets", [] { for (int i = 0; i <= 137; ++i) ReleaseImageSet(i); }},
    {"ReleaseMainEffectRing", [] { ReleaseMainEffectRing(); }},
    {"ReleaseBgm", [] { ReleaseBgm(); }},
    {"ReleaseGameSounds", [] { ReleaseGameSounds(); }},
    {"ADVManager::Release", [] { ADVManager::GetInstance()->Release(); }},
    {"DeleteFonts0And2", [] { DeleteFontSlot(0); DeleteFontSlot(2); }},
};

// The engine's teardown after a started engine, in its fixed order: the kit goes last.
const ShellStep kTearDownSteps[] = {
    // The pools are freed here, after the game's shutdown, rather than by static destructors at exit.
    {"DestroyObjectWorld", [] { DestroyObjectWorld(); }},
    {"PollBackgroundTask", [] { while (!PollBackgroundTask()) DxWaitMs(1); }},
    {"SoundOff", [] { g_SoundEnabled = 0; }},
    {"SaveAchievements", [] { SaveAchievements(); }},
    {"DeleteAllFonts", [] { DeleteAllFonts(); }},
    {"ClearDrawQueue", [] { g_DrawQueue.clear(); }},
    {"ReleaseAllImageSets", [] { ReleaseAllImageSets(); }},
    {"ClearBaseDir", [] { g_BaseDir.clear(); }},
    {"DestroyMounts", [] { DestroyMounts(); }},
    {"DxShutdown", [] { DxShutdown(); }},
    {"DestroyBgmLayerList", [] { DestroyBgmLayerList(); }},
    {"EngineNotReady", [] { g_EngineReady = 0; }},
};

// QUILLMOOR_FRAMES=N asks the loop to quit after N frames, for runs of the whole program under test.
int FrameLimitFromEnvironment() {
  const char* text = std::getenv("QUILLMOOR_FRAMES");
  return text ? std::atoi(text) : 0;
}

void ForgetGameData() {
  DestroyMounts();
  g_BaseDir.clear();
}

// The base folder, the file hooks and the mounts. False (logged with the reason) when the game's data
// cannot be read: an archive it was given that it cannot open with no folder in its place, or no start-up
// file in anything mounted.
bool MountGameData() {
  g_BaseDir = DxDefaultGetCurrentDirectory();
  if (!g_BaseDir.empty() && (g_BaseDir.back() == u'\\' || g_BaseDir.back() == u'/')) g_BaseDir.pop_back();
  InstallFileHookTable();
  const std::u16string failure = MountAllSlots();
  if (failure.empty()) return true;
  kit::LogAddAndTellUser(u"The game's data cannot be read: " + failure + u"; the program ends.");
  ForgetGameData();
  return false;
}

// The configured window size follows the screen mode the start-up chose.
void RecordConfiguredWindowSize() {
  g_GlobalSaveData.ScreenWidth = g_WindowWidth;
  g_GlobalSaveData.ScreenHeight = g_WindowHeight;
}

}  // namespace

void SetShellStepRecording(bool on) { stepLog = StepLog{on, {}}; }

const std::vector<std::string>& RecordedShellSteps() { return stepLog.names; }

void ResetShellState() { stepLog = {}; }

int ApplicationMain() {
  // Every game-relative path (data, save, Version.dat) means the executable's folder; a run that cannot
  // enter it would load and write elsewhere, silently.
  std::string reason;
  if (!kit::EnterExecutableFolder(reason)) {
    std::fprintf(stderr, "Quillmoor cannot enter its own folder (%s); it ends.\n", reason.c_str());
    return 1;
  }
  SetProgramStartValues(ProgramStart::kGame);
  const int status = GameMain();
  TearDownEngine();
  return status;
}

bool InitEngine() {
  if (g_EngineReady) return true;
  std::u16string exeDir = kit::GetExecutableDirectory();
  if (!exeDir.empty()) DxDefaultChangeDirectory(exeDir.c_str());
  if (!DxGetAsyncLoad()) DxSetAsyncLoad(1);
  DxSetImageLoadOption(0);
  DxSetLogEnabled(g_LogEnabled);
  if (g_VirtualWidth == 0 || g_VirtualHeight == 0) {
    g_VirtualWidth = g_WindowWidth;
    g_VirtualHeight = g_WindowHeight;
  }
  ApplyScreenScaling(g_ScreenModeIndex);
  DxSetResetOnModeChange(0);
  DxSelectGraphicsApi(g_GraphicsApi);
  ChangeWindowMode(g_Windowed);
  DxSetWindowTitle(g_WindowTitle.c_str());
  DxSetScreenMode(g_WindowWidth, g_WindowHeight, 32, g_TargetFps);
  DxResetDrawArea();
  DxSetVSync(g_VSyncOn);
  DxSetFullScreenResolutionMode(g_FullScreenResolutionMode);
  SetKitClearColor(g_ClearColor);
  // The data is mounted before the kit starts: a game without its data would open a window and run empty
  // frames, and end as if it had run well.
  if (!MountGameData()) return false;
  if (DxInit() == -1) {
    // The kit's line for a missing display says what happened and what to do; another would only repeat it.
    if (!kit::NoDisplayFound()) kit::LogAddAndTellUser(u"The graphics kit could not start; the program ends.");
    ForgetGameData();
    return false;
  }
  DxSetDrawTarget(kDxBackBuffer);
  DxSetScreenScaleFilter(g_ScaleFilter, 0);
  if (g_ImageSetCount == 0) g_ImageSetCount = 90;
  InitImageSets();
  if (g_DrawQueue.capacity() < 1000) g_DrawQueue.reserve(1000);
  InitFontSlots();
  InitInput();
  SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
  g_SoundEnabled = 1;
  g_EngineReady = 1;
  return true;
}

void SetUpGame() {
  LoadKeyMap();
  InitObjectPools();
  g_SaveData.Load();
  CreateGameSoundGroups();
  LoadTitleResources();
  g_TitleState.Init();
  LoadStartupImageSetsInBackground();
  LoadGameFontsInBackground();
  ResetPlayerState();
  g_Scene = kSceneUpdateCheck;
  RecordConfiguredWindowSize();
}

void RunMainLoopTurn() {
  if (++g_PlayFrameCounter >= 60) {
    if (g_GlobalSaveData.TotalPlaySeconds < kMaxPlaySeconds) ++g_GlobalSaveData.TotalPlaySeconds;
    g_PlayFrameCounter = 0;
    // Only stage select and the puzzle stage count toward the slot's own play time.
    if (g_Scene == kSceneStageSelect || g_Scene == kScenePuzzleStage) {
      int* slotSeconds = SlotValue(g_SaveData.PlaySeconds, g_SaveData.CurrentSlot);
      if (slotSeconds && *slotSeconds < kMaxPlaySeconds) ++*slotSeconds;
    }
  }
  SampleInput();
  switch (g_Scene) {
    case kSceneTitle: UpdateTitle(); break;
    case kSceneKeyConfigSwitched: if (g_KeyConfigOpen) UpdateKeyConfigScreen(); break;
    case kSceneKeyConfig: UpdateKeyConfigScreen(); break;
    case kSceneStageSelect: UpdateStageSelect(); break;
    case kScenePuzzleStage: UpdatePuzzleStageScene(); break;
    case kSceneUpdateCheck: UpdateCheckScene(); break;
    default: break;  // pumped and sampled, nothing drawn
  }
}

void ShutDownGame() { RunShellSteps(kShutDownSteps); }

bool StartGame() {
  ResetSceneFrameState();
  StartUpProcess();
  if (!InitEngine()) return false;
  // After the engine's own seeding, which a replay replaces with its fixed seed.
  StartInputReplayFromEnvironment();
  DxSetDepthTest(0);
  DxSetDepthWrite(0);
  LoadDotTables();
  DxSetAsyncLoad(0);
  DxShowMouseCursor(0);
  SetUpGame();
  g_MainLoopRunning = 1;
  return true;
}

int GameMain() {
  // A start that failed says so to whoever started the program, not only in the log.
  if (!StartGame()) return 1;
  const int frameLimit = FrameLimitFromEnvironment();
  for (int turns = 0; UpdateFrame(); ++turns) {
    RunMainLoopTurn();
    if (frameLimit > 0 && turns + 1 >= frameLimit) g_QuitRequested = 1;
  }
  ShutDownGame();
  return 0;
}

void TearDownEngine() {
  // The version check's thread must not outlive the program, whether or not the engine ever started.
  StopVersionCheck();
  if (!g_EngineReady) return;
  RunShellSteps(kTearDownSteps);
}
