// The update-check scene (scene 8), the first scene of every run.
#pragma once

void UpdateCheckScene();
