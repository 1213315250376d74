// The application shell: engine set-up, game set-up, the main loop with its scene switch, the game's
// shutdown and the engine teardown, each in its fixed order.
#include "engine/app_shell.h"

#include <cstdlib>
#include <ctime>

#include "advtalk/ADVManager.h"
#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/font.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "engine/startup.h"
#include "engine/update_check.h"
#include "engine/version_check.h"
#include "engine/wipe.h"
#include "gameflow/bgm.h"
#include "gameflow/dot_tables.h"
#include "gameflow/key_map.h"
#include "gameflow/save_data.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"
#include "stageworld/character_manager.h"
#include "stageworld/player.h"
#include "stageworld/puzzle_stage_scene.h"

// The main loop starts in the update-check scene, and both ResetShellState and SetUpGame put it
// back there.
int g_Scene = kSceneUpdateCheck;
uint8_t g_QuitRequested = 0;
uint8_t g_EngineReady = 0;
uint8_t g_MainLoopRunning = 0;
uint8_t g_SoundEnabled = 0;
int g_PlayFrameCounter = 0;

uint8_t g_Windowed = 1;
uint8_t g_VSyncOn = 1;
int g_TargetFps = 60;
uint32_t g_ClearColor = 0xFF000000u;
int g_GraphicsApi = 3;
int g_FullScreenResolutionMode = 0;
int g_ScaleFilter = 0;
uint8_t g_LogEnabled = 1;
int g_FpsDisplayMode = 1;
std::u16string g_WindowTitle = u"Quillmoor ver1.03";

namespace {

// Switching recording on or off always empties the list; RecordShellStep appends a name only while
// it is on.
bool g_recordSteps = false;
std::vector<std::string> g_recordedSteps;

// QUILLMOOR_FRAMES=N asks the loop to quit after N frames, for runs of the whole program under test.
int FrameLimitFromEnvironment() {
  const char* text = std::getenv("QUILLMOOR_FRAMES");
  // Text that atoi cannot read gives 0, and so does a missing variable; GameMain applies a limit
  // only when it is above 0, so 0 or a negative value means no limit.
  return text ? std::atoi(text) : 0;
}

void SetKitClearColor(uint32_t color) {
  // The red, green and blue bytes are passed and the word's alpha byte is dropped, so 0xFF102030
  // gives 0x10, 0x20, 0x30 with 0 in the last argument.
  DxSetClearColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0);
}

// The configured window size follows the screen mode the start-up chose.
void RecordConfiguredWindowSize() {
  g_GlobalSaveData.ScreenWidth = g_WindowWidth;
  g_GlobalSaveData.ScreenHeight = g_WindowHeight;
}

}  // namespace

void SetShellStepRecording(bool on) {
  g_recordSteps = on;
  g_recordedSteps.clear();
}

const std::vector<std::string>& RecordedShellSteps() { return g_recordedSteps; }

void RecordShellStep(const char* step) {
  if (g_recordSteps) g_recordedSteps.emplace_back(step);
}

// Only the shell's own globals, the image-set count, the draw queue and the frame pump are reset;
// the step-recording switch and its list keep their state.
void ResetShellState() {
  g_Scene = kSceneUpdateCheck;
  g_QuitRequested = g_EngineReady = g_MainLoopRunning = g_SoundEnabled = 0;
  g_PlayFrameCounter = 0;
  g_Windowed = 1;
  g_VSyncOn = 1;
  g_TargetFps = 60;
  g_ClearColor = 0xFF000000u;
  g_GraphicsApi = 3;
  g_FullScreenResolutionMode = 0;
  g_ScaleFilter = 0;
  g_LogEnabled = 1;
  g_FpsDisplayMode = 1;
  g_WindowTitle = u"Quillmoor ver1.03";
  g_ImageSetCount = 0;
  g_DrawQueue.clear();
  ResetFramePumpState();
}

int ApplicationMain() {
  g_CharsetNarrow = 2;
  g_CharsetWide = 6;
  InitRenderWidthTable();
  // TearDownEngine runs even when GameMain returned early after InitEngine failed, so the version
  // check is still stopped.
  GameMain();
  TearDownEngine();
  return 0;
}

bool InitEngine() {
  // A second call after a successful start changes nothing.
  if (g_EngineReady) return true;
  std::u16string exeDir = kit::GetExecutableDirectory();
  if (!exeDir.empty()) DxDefaultChangeDirectory(exeDir.c_str());
  if (!DxGetAsyncLoad()) DxSetAsyncLoad(1);
  DxSetImageLoadOption(0);
  DxSetLogEnabled(g_LogEnabled);
  // If either virtual dimension is 0, both are taken from the window size.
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
  // On failure g_EngineReady stays 0, so TearDownEngine later skips everything after
  // StopVersionCheck.
  if (DxInit() == -1) {
    kit::LogAdd(u"The graphics kit could not start; the program ends.");
    return false;
  }
  DxSetDrawTarget(kDxBackBuffer);
  DxSetScreenScaleFilter(g_ScaleFilter, 0);
  g_BaseDir = DxDefaultGetCurrentDirectory();
  // One trailing separator is dropped, so a current directory ending in a backslash is stored
  // without it.
  if (!g_BaseDir.empty() && (g_BaseDir.back() == u'\\' || g_BaseDir.back() == u'/')) g_BaseDir.pop_back();
  InstallFileHookTable();
  for (int slot = 0; slot < 16; ++slot) MountSlot(slot);
  // A count of 0, as ResetShellState leaves it, means the default of 90 sets; a count set before
  // this call is kept.
  if (g_ImageSetCount == 0) g_ImageSetCount = 90;
  InitImageSets();
  if (g_DrawQueue.capacity() < 1000) g_DrawQueue.reserve(1000);
  InitFontSlots();
  g_AchievementsDirty = 0;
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
  LoadStartupImageSets();
  CreateGameFonts();
  ResetPlayerState();
  g_Scene = kSceneUpdateCheck;
  RecordConfiguredWindowSize();
}

void RunMainLoopTurn() {
  // Each 60th turn adds one second: the counter goes 59 to 60, seconds are added, and it restarts
  // at 0. Both totals stop at kMaxPlaySeconds.
  if (++g_PlayFrameCounter >= 60) {
    if (g_GlobalSaveData.TotalPlaySeconds < kMaxPlaySeconds) ++g_GlobalSaveData.TotalPlaySeconds;
    g_PlayFrameCounter = 0;
    int& slotSeconds = g_SaveData.PlaySeconds[g_CurrentSaveSlot];
    // Only stage select and the puzzle stage count toward the slot's own play time.
    if ((g_Scene == kSceneStageSelect || g_Scene == kScenePuzzleStage) && slotSeconds < kMaxPlaySeconds) ++slotSeconds;
  }
  SampleInput();
  switch (g_Scene) {
    case kSceneTitle: UpdateTitle(); break;
    // This scene updates only while g_KeyConfigOpen is set; otherwise the turn samples input and
    // does nothing else.
    case kSceneKeyConfigSwitched: if (g_KeyConfigOpen) UpdateKeyConfigScreen(); break;
    case kSceneKeyConfig: UpdateKeyConfigScreen(); break;
    case kSceneStageSelect: UpdateStageSelect(); break;
    case kScenePuzzleStage: UpdatePuzzleStageScene(); break;
    case kSceneUpdateCheck: UpdateCheckScene(); break;
    default: break;  // pumped and sampled, nothing drawn
  }
}

void ShutDownGame() {
  // Each step's name is recorded just before the step runs, so the recorded list follows the real
  // order.
  RecordShellStep("SaveGlobalSaveData");
  SaveGlobalSaveData();
  RecordShellStep("SaveData::Save");
  g_SaveData.Save();
  RecordShellStep("FinishTitleImageList");
  FinishTitleImageList();
  RecordShellStep("ReleaseImageSets");
  // Indexes 0 through 137 are released, 138 sets in all, whatever g_ImageSetCount holds.
  for (int i = 0; i <= 137; ++i) ReleaseImageSet(i);
  RecordShellStep("ReleaseMainEffectRing");
  ReleaseMainEffectRing();
  RecordShellStep("ReleaseGameSounds");
  ReleaseGameSounds();
  RecordShellStep("ADVManager::Release");
  ADVManager::GetInstance()->Release();
  RecordShellStep("DeleteFonts0And2");
  DeleteFontSlot(0);
  DeleteFontSlot(2);
}

int GameMain() {
  StartUpProcess();
  // StartUpProcess runs first because it sets the configuration globals that InitEngine reads.
  if (!InitEngine()) return 0;
  DxSetDepthTest(0);
  DxSetDepthWrite(0);
  LoadDotTables();
  // InitEngine switches asynchronous loading on; it stays on for LoadDotTables and is switched off
  // before SetUpGame.
  DxSetAsyncLoad(0);
  DxShowMouseCursor(0);
  SetUpGame();
  g_MainLoopRunning = 1;
  const int frameLimit = FrameLimitFromEnvironment();
  // `turns` counts finished turns. With a limit of 3, the third turn (turns == 2) sets
  // g_QuitRequested.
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
  RecordShellStep("PollBackgroundTask");
  while (!PollBackgroundTask()) DxWaitMs(1);
  g_SoundEnabled = 0;
  RecordShellStep("SaveAchievements");
  SaveAchievements();
  RecordShellStep("DeleteAllFonts");
  DeleteAllFonts();
  // The queue is emptied before the image sets it points into are released.
  g_DrawQueue.clear();
  RecordShellStep("ReleaseAllImageSets");
  ReleaseAllImageSets();
  g_BaseDir.clear();
  RecordShellStep("DestroyMounts");
  DestroyMounts();
  RecordShellStep("DxShutdown");
  DxShutdown();
  // Clearing the flag lets a later InitEngine start the engine again.
  g_EngineReady = 0;
}

bool BeginSceneFrame(uint32_t sceneClearColor) {
  // g_ClearColor holds the last colour sent, so the kit is called only when a scene asks for a
  // different one.
  if (sceneClearColor != g_ClearColor) {
    g_ClearColor = sceneClearColor;
    SetKitClearColor(sceneClearColor);
  }
  // If the clear fails, the queue is left as it is.
  if (DxClearDrawTarget(nullptr) != 0) return false;
  g_DrawQueue.clear();
  return true;
}

void EndSceneFrame() {
  // The wipe is queued before the sort so that it is ordered along with the scene's own commands.
  DrawTransition();
  SortDrawQueue();
  for (const stDrawCommand& command : g_DrawQueue) ExecuteDrawCommand(command);
  FlipScreen();
}
