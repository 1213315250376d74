// The puzzle stage's own sound effects.
#include "stageworld/stage_sounds.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/graphic_cache.h"
#include "engine/sound_player.h"

using SoundPlayer::CSoundPlayer;

// Each stays null until LoadStageSounds fills it and again after ResetStageSounds; PlaySe skips a
// null one.
CSoundPlayer* g_SeMenuDecideStage = nullptr;
CSoundPlayer* g_SeMenuFocus = nullptr;
CSoundPlayer* g_SeStageClear = nullptr;
CSoundPlayer* g_SePuni = nullptr;
CSoundPlayer* g_SeGoal = nullptr;
CSoundPlayer* g_SeHpRecover = nullptr;
CSoundPlayer* g_SeOneUp = nullptr;
CSoundPlayer* g_SeSpring = nullptr;
CSoundPlayer* g_SeBlockOpen = nullptr;
CSoundPlayer* g_SeSecretMoon = nullptr;
CSoundPlayer* g_SeFloorBreak = nullptr;
CSoundPlayer* g_SeBreakBlock = nullptr;
CSoundPlayer* g_SeFloorBreakFirst = nullptr;
CSoundPlayer* g_SeCharge = nullptr;
CSoundPlayer* g_SeChargeEnd = nullptr;
CSoundPlayer* g_SeSwing = nullptr;

namespace {

// A file path paired with the address of the global that receives its player.
struct StageSound {
  const char16_t* path;
  CSoundPlayer** player;
};

const StageSound kStageSounds[] = {
    {u"SE/menudecide.wav", &g_SeMenuDecideStage}, {u"SE/menufocus.wav", &g_SeMenuFocus},
    {u"SE/stageclear.wav", &g_SeStageClear},      {u"SE/puni.wav", &g_SePuni},
    {u"SE/goal.wav", &g_SeGoal},                  {u"SE/hpkaihuku.wav", &g_SeHpRecover},
    {u"SE/1UP.wav", &g_SeOneUp},                  {u"SE/bane.wav", &g_SeSpring},
    {u"SE/blockopen.wav", &g_SeBlockOpen},        {u"SE/secretmoon.wav", &g_SeSecretMoon},
    {u"SE/floorbrake.wav", &g_SeFloorBreak},      {u"SE/brakeblock.wav", &g_SeBreakBlock},
    {u"SE/floorbrake_first.wav", &g_SeFloorBreakFirst}, {u"SE/charge.wav", &g_SeCharge},
    {u"SE/charge_end.wav", &g_SeChargeEnd},       {u"SE/swing.wav", &g_SeSwing},
};

// Null players handed back with sound disabled: no request owns them.
std::vector<std::unique_ptr<CSoundPlayer>> ownedNullPlayers;

}  // namespace

// The null check lets callers play an effect before loading has filled the pointer, or when
// loading never ran.
void PlaySe(CSoundPlayer* player) {
  if (player) player->Play();
}

// A pointer that is already set is skipped, so a repeat call queues nothing new. When
// LoadSoundAsync adds no entry (sound disabled), the list size stays the same and the player goes
// into ownedNullPlayers, which ResetStageSounds later clears.
void LoadStageSounds(Tarvo::Resource::AsyncLoadResourceList& list) {
  for (const StageSound& sound : kStageSounds) {
    if (*sound.player) continue;
    const size_t before = list.Size();
    *sound.player = LoadSoundAsync(list, sound.path);
    if (list.Size() == before) ownedNullPlayers.emplace_back(*sound.player);
  }
}

void ResetStageSounds() {
  // Pointers are cleared first. Clearing the vector then deletes only the players the list never
  // took.
  for (const StageSound& sound : kStageSounds) *sound.player = nullptr;
  ownedNullPlayers.clear();
}
