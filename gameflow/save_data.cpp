// Save records.
#include "gameflow/save_data.h"

stSaveData g_SaveData;
stGlobalSaveData g_GlobalSaveData;
int g_CurrentSaveSlot = 0;
uint8_t g_AchievementsDirty = 0;

// Assigning value-initialised records puts every member back to its default initialiser. The slot
// and the dirty flag go back to zero.
void ResetSaveState() {
  g_SaveData = stSaveData{};
  g_GlobalSaveData = stGlobalSaveData{};
  g_CurrentSaveSlot = 0;
  g_AchievementsDirty = 0;
}

// Nothing is read or written yet.
void stSaveData::Load() {}
void stSaveData::Save() {}
void LoadGlobalSaveData() {}
void SaveGlobalSaveData() {}
void SaveAchievements() {}
