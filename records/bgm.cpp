// Music by id and the music layers. The id table is data: an id names one track, or two layers, and maybe a
// loop start; ids it does not name give silence.
#include "records/bgm.h"

#include <string>

#include "engine/sound_player.h"
#include "records/save_data.h"

// Start values live in ResetBgm.
int g_CurrentBgmId;
SoundPlayer::CSoundPlayer* g_BgmPlayer;
std::vector<SoundPlayer::CSoundPlayer*> g_BgmLayers;
int g_BgmLayerIndex;
int g_BgmPreferredLayer;

namespace {

using SoundPlayer::CSoundPlayer;

constexpr float kLayerSwitchSeconds = 0.005f;

struct BgmMusic {
  int firstId, lastId;
  // The single track; u"" opens the null player of an empty path (a silent track beside layers).
  const char16_t* track;
  const char16_t* layers[2];
  double loopStartSeconds;  // 0: the file's own loop
};

const BgmMusic kBgmTable[] = {
    {1, 7, u"BGM/stage.ogg", {}, 0},
    {8, 8, u"BGM/stageselect.ogg", {}, 0},
    {10, 10, u"BGM/water_stage01.ogg", {}, 0},
    {11, 11, nullptr, {u"BGM/stage_athletic.ogg", u"BGM/stage_athletic_w.ogg"}, 0},
    {12, 12, u"", {u"BGM/summerstage01.ogg", u"BGM/summerstage01_w.ogg"}, 0},
    {13, 13, nullptr, {u"BGM/world04_sweet.ogg", u"BGM/world04_sweet_w.ogg"}, 0},
    {14, 14, nullptr, {u"BGM/world04_water.ogg", u"BGM/world04_water_w.ogg"}, 0},
    {15, 15, nullptr, {u"BGM/utukusisugitasekai.ogg", u"BGM/utukusisugitasekai_w.ogg"}, 0},
    {16, 16, u"BGM/world06_castle.ogg", {}, 0},
    {17, 18, u"BGM/world05_snow.ogg", {}, 0},
    {19, 19, u"BGM/laststage.ogg", {}, 0},
    {20, 20, nullptr, {u"BGM/title.ogg", u"BGM/stageselect.ogg"}, 0},
    {21, 21, u"BGM/stageselect.ogg", {}, 0},
    {22, 22, u"BGM/ending.ogg", {}, 0},
    {23, 23, u"BGM/invinsible.ogg", {}, 0},
    {24, 24, u"BGM/shop.ogg", {}, 0},
    {25, 25, u"BGM/stageclear.ogg", {}, 0},
    {26, 26, u"BGM/epiloguetalk.ogg", {}, 0},
    {27, 27, u"BGM/staffroll.ogg", {}, 0},
    {30, 30, u"BGM/boss_world01.ogg", {}, 0},
    {31, 31, u"BGM/boss_world02.ogg", {}, 0},
    {32, 32, u"BGM/boss_world03.ogg", {}, 0},
    {34, 34, u"BGM/boss_world05.ogg", {}, 44.393},
    {35, 35, u"BGM/boss_world06.ogg", {}, 47.117},
    {40, 40, u"BGM/Wendle goes to the moon.ogg", {}, 0},
};

const BgmMusic* FindBgmMusic(int id) {
  for (const BgmMusic& music : kBgmTable)
    if (id >= music.firstId && id <= music.lastId) return &music;
  return nullptr;
}

// A repeated id keeps its music while the single track is playing or paused, or (with no single track
// playing) while any layer plays. A layered id has no single track, so repeating it never restarts it.
bool RepeatKeepsMusic() {
  if (!g_BgmPlayer || g_BgmPlayer->GetState() != 0) return true;
  for (CSoundPlayer* layer : g_BgmLayers)
    if (layer->GetState() == 1) return true;
  return false;
}

void OpenBgmMusic(const BgmMusic& music) {
  if (music.track) {
    g_BgmPlayer = LoadSound(music.track, nullptr, true);
    if (music.loopStartSeconds > 0) g_BgmPlayer->SetLoopStartSeconds(music.loopStartSeconds);
  }
  for (const char16_t* layer : music.layers)
    if (layer) AddBgmLayer(LoadSound(layer, nullptr, true));
}

// A fade level set while no fade runs reaches the kit only with the next volume change: apply it now.
void SetFadeLevelNow(CSoundPlayer* player, float level) {
  player->SetFadeLevel(level);
  player->SetVolume(player->Volume());
}

}  // namespace

void PlayBgm(int id) {
  if (id == g_CurrentBgmId && RepeatKeepsMusic()) return;
  if (g_BgmPlayer) {
    g_BgmPlayer->Stop();
    delete g_BgmPlayer;
    g_BgmPlayer = nullptr;
  }
  StopBgmLayers();
  ReleaseBgmLayers();
  if (const BgmMusic* music = FindBgmMusic(id)) OpenBgmMusic(*music);
  const float volume = static_cast<float>(g_GlobalSaveData.BgmVolume) / 100.0f;
  if (g_BgmPlayer) g_BgmPlayer->SetVolume(volume);
  SetBgmLayerVolume(volume);
  SwitchBgmLayer(kLayerSwitchSeconds, 0.0f, g_BgmPreferredLayer);
  // The single track first, then the layers in order, all from the top: the layers start in step.
  if (g_BgmPlayer) g_BgmPlayer->PlayLoop();
  for (CSoundPlayer* layer : g_BgmLayers) layer->PlayLoop();
  g_CurrentBgmId = id;
}

int AddBgmLayer(CSoundPlayer* player) {
  const int index = static_cast<int>(g_BgmLayers.size());
  player->SetVolume(1.0f);
  g_BgmLayers.push_back(player);
  player->SetFadeLevel(index == g_BgmLayerIndex ? 1.0f : 0.0f);
  return index;
}

void SwitchBgmLayer(float fadeSeconds, float delaySeconds, int index) {
  const int count = static_cast<int>(g_BgmLayers.size());
  if (index < 0 || index >= count) return;
  // An index left over from music with more layers names no layer here: there is nothing to fade out.
  CSoundPlayer* current =
      g_BgmLayerIndex >= 0 && g_BgmLayerIndex < count ? g_BgmLayers[static_cast<size_t>(g_BgmLayerIndex)] : nullptr;
  CSoundPlayer* next = g_BgmLayers[static_cast<size_t>(index)];
  if (g_BgmLayers[0]->GetState() == 0) {
    // Stopped layers take the levels at once, and the kit hears them now rather than at the next volume
    // change (else the old layer stays audible when PlayBgm set the volume before switching).
    if (current) SetFadeLevelNow(current, 0.0f);
    SetFadeLevelNow(next, 1.0f);
  } else {
    if (current) current->FadeTo(delaySeconds, fadeSeconds, 0.0f);
    next->FadeTo(0.0f, fadeSeconds, 1.0f);
  }
  g_BgmLayerIndex = index;
}

void StopBgmLayers() {
  for (CSoundPlayer* layer : g_BgmLayers) layer->Stop();
}

void ReleaseBgmLayers() {
  for (CSoundPlayer* layer : g_BgmLayers) {
    layer->Stop();
    layer->Release();
  }
  g_BgmLayers.clear();
}

void SetBgmLayerVolume(float volume) {
  for (CSoundPlayer* layer : g_BgmLayers) layer->SetVolume(volume);
}

void DestroyBgmLayerList() {
  ReleaseBgmLayers();
  std::vector<CSoundPlayer*>().swap(g_BgmLayers);
}

void ReleaseBgm() {
  ReleaseBgmLayers();
  delete g_BgmPlayer;
  g_BgmPlayer = nullptr;
}

void ResetBgm() {
  ReleaseBgm();
  g_CurrentBgmId = 0;
  g_BgmLayerIndex = 0;
  g_BgmPreferredLayer = 0;
}
