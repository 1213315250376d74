// Process start-up before the kit exists: updater hand-over switches, version files, engine configuration,
// archive mount slots, save folder and the screen mode chosen from the desktop size.
#pragma once

void StartUpProcess();
