// Process start-up before the kit exists: the hand-over with the updater, the version check's start and
// the configuration InitEngine reads.
#include "shell/startup.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/frame_pump.h"
#include "engine/game_folders.h"
#include "engine/image_set.h"
#include "engine/scene_frame.h"
#include "engine/version_check.h"
#include "gameflow/title_scene.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/process.h"
#include "records/save_data.h"

namespace {

const char16_t kUpdaterName[] = u"Wendle2_Updater.exe";

void LogLine(const std::string& text) { kit::LogAddUtf8(text); }

bool HasUpdateSwitch(const std::vector<std::u16string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i)
    if (arguments[i] == u"-update") return true;
  return false;
}

// Leading decimal digits as a process id; 0 when there are none or they do not fit a process id.
int LeadingProcessId(const std::u16string& text) {
  std::string digits;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    digits.push_back(static_cast<char>(c));
  }
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc()) return 0;
  return value;
}

}  // namespace

std::u16string ProcessIdText() { return AsciiToWide(std::to_string(kit::CurrentProcessId())); }

int PredecessorPidFromArguments(const std::vector<std::u16string>& arguments) {
  for (size_t i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] != u"-pid") continue;
    const int pid = LeadingProcessId(arguments[i + 1]);
    // 0, a negative or an oversized number, or our own id would wait on nothing or on ourselves.
    if (pid <= 0 || pid == kit::CurrentProcessId()) return 0;
    return pid;
  }
  return 0;
}

void WaitForPredecessor(const std::vector<std::u16string>& arguments) {
  const int pid = PredecessorPidFromArguments(arguments);
  if (pid == 0) return;
  if (!kit::WaitForProcessExit(pid, kPredecessorWaitMs))
    LogLine("Start-up: process " + std::to_string(pid) + " named by -pid still runs after " +
            std::to_string(kPredecessorWaitMs / 1000) + " s; going on without it.");
}

bool InstallNewUpdater() {
  const std::u16string updater = GetExeFolder() + u"/" + kUpdaterName;
  const std::u16string waiting = updater + u".new";
  if (!kit::FileExists(waiting)) return true;
  return kit::ReplaceFile(waiting, updater);
}

bool LaunchElevated(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  return kit::LaunchProgram(program, arguments) > 0;
}

bool LaunchUnelevated(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  return kit::LaunchProgram(program, arguments) > 0;
}

bool HandOverForUpdaterInstall(const std::vector<std::u16string>& arguments) {
  const bool installCopy = HasUpdateSwitch(arguments);
  const std::u16string self = kit::ExecutablePath();
  if (!InstallNewUpdater()) {
    // A copy started only to install the updater that fails as well would start copies forever.
    if (installCopy) {
      LogLine("Start-up: the new updater could not be put in place; the game starts without it.");
      return false;
    }
    if (LaunchElevated(self, {u"-pid", ProcessIdText(), u"-update"})) return true;
    LogLine("Start-up: no copy could be started to put the new updater in place; the game starts.");
    return false;
  }
  if (!installCopy) return false;
  if (LaunchUnelevated(self, {u"-pid", ProcessIdText()})) return true;
  LogLine("Start-up: the game could not be restarted after the updater was put in place; it goes on.");
  return false;
}

int ScreenModeForDesktop(int desktopWidth, int desktopHeight) {
  return desktopWidth >= 1920 && desktopHeight >= 1080 ? screen_mode::k1920x1080 : screen_mode::k1280x720;
}

void ApplyScreenModeForDesktop(int desktopWidth, int desktopHeight) {
  const int mode = ScreenModeForDesktop(desktopWidth, desktopHeight);
  const int width = mode == screen_mode::k1920x1080 ? 1920 : 1280;
  const int height = mode == screen_mode::k1920x1080 ? 1080 : 720;
  g_GlobalSaveData.ScreenMode = mode;
  g_GlobalSaveData.ScreenWidth = width;
  g_GlobalSaveData.ScreenHeight = height;
  SetScreenSize(width, height);
}

void StartUpProcess() {
  g_LogEnabled = 1;
  // The save folder holds the log, so it is set first: the hand-over's own messages land there too.
  g_SaveFolder = GetSaveFolderPath();
  if (!kit::FileExists(g_SaveFolder)) kit::CreateFolder(g_SaveFolder);
  DxSetLogFolder(g_SaveFolder.c_str());

  const std::vector<std::u16string> arguments = kit::CommandLineArguments();
  WaitForPredecessor(arguments);
  if (HandOverForUpdaterInstall(arguments)) std::exit(0);

  g_VersionFilePath = GetExeFolder() + u"/Version.dat";
  ReadLocalVersion();
  StartVersionCheck();

  g_WindowTitle = u"Quillmoor ver1.03";
  g_VSyncOn = 1;
  g_TargetFps = 60;
  SetMountSlot(13, u"data_ps4", u"data_ps4.bin");
  SetMountSlot(14, u"data2", u"data2.bin");
  SetMountSlot(15, u"data", u"data.bin");
  // What the start loads first (the sprite-sheet tables, the loading picture, the text font): when the
  // mounts miss any of them, the game's data is not there or not whole, and the game does not start.
  SetStartUpDataFiles({u"img/dot.bin", u"img/system/loading.png", u"font.lfw"});
  g_ImageSetCount = 280;
  InitImageSets();
  LoadGlobalSaveData(g_TitleState.SlotCursor);
  g_GraphicsApi = 3;
  g_FullScreenResolutionMode = 0;
  g_ScaleFilter = 0;
  g_VirtualWidth = 1920;
  g_VirtualHeight = 1080;
  int desktopWidth = 0, desktopHeight = 0;
  kit::GetDesktopSize(&desktopWidth, &desktopHeight);
  ApplyScreenModeForDesktop(desktopWidth, desktopHeight);
  g_FpsDisplayMode = 1;
  DxSetRunInBackground(1);
}
