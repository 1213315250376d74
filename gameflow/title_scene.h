// The title scene (scene 0).
#pragma once

struct stTitleState {
  void Init();
};

extern stTitleState g_TitleState;

void LoadTitleResources();
void UpdateTitle();
// Finishes the title's image load list (shutdown).
void FinishTitleImageList();
