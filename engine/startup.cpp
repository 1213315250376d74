// Process start-up before the kit exists.
#include "engine/startup.h"

#include "engine/app_shell.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"

// Sets the engine configuration the engine set-up reads; the hand-over, version files, mounts and save
// folder are not read yet.
void StartUpProcess() {
  g_WindowTitle = u"Quillmoor ver1.03";
  g_VSyncOn = 1;
  g_TargetFps = 60;
  g_FpsDisplayMode = 1;
  g_VirtualWidth = 1920;
  g_VirtualHeight = 1080;
  g_ImageSetCount = 280;
  SetScreenSize(1920, 1080);
}
