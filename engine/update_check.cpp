// The update-check scene (scene 8).
#include "engine/update_check.h"

#include "engine/app_shell.h"

// No version is checked yet: one black frame, then the title.
void UpdateCheckScene() {
  if (BeginSceneFrame(0xFF000000u)) EndSceneFrame();
  g_Scene = 0;
}
