// Save records: the progress of three save slots (save.dat) and the settings shared by all (globalsave.dat).
#pragma once

#include <cstdint>

struct stSaveData {
  int PlaySeconds[3] = {0, 0, 0};
  void Load();
  void Save();
};

struct stGlobalSaveData {
  int TotalPlaySeconds = 0;
  int ScreenMode = 1;
  int ScreenWidth = 1920;
  int ScreenHeight = 1080;
};

extern stSaveData g_SaveData;
extern stGlobalSaveData g_GlobalSaveData;
// The save slot the game plays.
extern int g_CurrentSaveSlot;
extern uint8_t g_AchievementsDirty;

void LoadGlobalSaveData();
void SaveGlobalSaveData();
void SaveAchievements();
// Returns the save records to their start values.
void ResetSaveState();
