// The stage background chosen by id.
#pragma once

// Nothing is drawn behind the board yet.
void LoadStageBackground(int id);
