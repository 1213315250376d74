// The engine's globals back to their start values, each subsystem through its own reset.
#include "engine/engine_reset.h"

#include "engine/draw_queue.h"
#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/frame_pump.h"
#include "engine/game_folders.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/version_check.h"

void ResetEngineGlobals() {
  ResetSceneFrameState();
  ResetGameFolderState();
  ResetFramePumpState();
  ResetInputState();
  ResetDrawQueueState();
  ResetImageSetState();
  ResetFileMountState();
  ResetVersionCheckState();
  ResetEncodingState();
}
