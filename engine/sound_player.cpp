// Sound players and groups, their loaders, and the effect and voice groups.
#include "engine/sound_player.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/graphic_cache.h"
#include "engine/scene_frame.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_sound.h"
#include "kit/dx_time.h"

std::vector<SoundPlayer::CSoundPlayer*> g_SoundPlayers;
SoundPlayer::CPlayerGroupe* g_SeGroupe = nullptr;
SoundPlayer::CPlayerGroupe* g_VoiceGroupe = nullptr;

namespace {

constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 3;
constexpr int kLoadModeMemory = 0;
constexpr int kLoadModeStream = 3;
constexpr int kSoundBuffers = 3;
constexpr int kTickMask = 0x7FFFFFFF;
// An elapsed time above this means the fade's start still lies ahead (a delayed FadeTo).
constexpr uint32_t kFutureStart = 0x4FFFFFFF;

// Seconds to whole milliseconds, truncated; negative or absurd lengths are held to the clock's range.
int ToMs(double seconds) { return static_cast<int>(std::clamp(seconds * 1000.0, 0.0, double(kTickMask))); }

}  // namespace

namespace SoundPlayer {

CSound::CSound(IPlayerGroupe* groupe) : groupe_(groupe) {
  if (groupe_) groupe_->Add(this);
}

CSound::~CSound() {
  if (groupe_) groupe_->Remove(this);
}

CSoundPlayer::CSoundPlayer(int handle, IPlayerGroupe* groupe)
    : CSound(handle == -1 ? nullptr : groupe), null_(handle == -1), handle_(handle) {}

CSoundPlayer::~CSoundPlayer() {
  if (handle_ != -1) DxDeleteHandle(handle_, 0);
  g_SoundPlayers.erase(std::remove(g_SoundPlayers.begin(), g_SoundPlayers.end(), this), g_SoundPlayers.end());
}

void CSoundPlayer::Release() { delete this; }

void CSoundPlayer::StartPlay(int playType) {
  if (null_) return;
  if (state_ != 0) Stop();
  state_ = 1;
  playType_ = playType;
  DxPlaySound(handle_, playType, 1);
}

void CSoundPlayer::Play() { StartPlay(kPlayOnce); }
void CSoundPlayer::PlayLoop() { StartPlay(kPlayLoop); }

void CSoundPlayer::Stop() {
  if (null_) return;
  state_ = 0;
  DxStopSound(handle_);
}

void CSoundPlayer::Pause() {
  if (null_ || state_ != 1) return;
  state_ = 2;
  DxStopSound(handle_);
}

void CSoundPlayer::Resume() {
  if (null_ || state_ != 2) return;
  state_ = 1;
  DxPlaySound(handle_, playType_, 0);
}

// A new fade always starts from where the previous one was heading.
void CSoundPlayer::StartFade(float target, uint32_t delayMs, float seconds) {
  fadeLevel_ = fadeFrom_ = fadeTarget_;
  fadeTarget_ = target;
  fadeStart_ = static_cast<int>((static_cast<uint32_t>(DxGetTickMs()) + delayMs) & kTickMask);
  fadeLength_ = ToMs(seconds);
}

void CSoundPlayer::FadeInLoop(float seconds) {
  if (null_) return;
  StartFade(1.0f, 0, seconds);
  SetVolume(volume_);
  PlayLoop();
}

void CSoundPlayer::FadeInPlay(float seconds) {
  if (null_) return;
  StartFade(1.0f, 0, seconds);
  SetVolume(volume_);
  Play();
}

// Stops at once: the fade only sets where a later fade-in starts from. Callers rely on the silence.
void CSoundPlayer::FadeOutStop(float seconds) {
  if (null_) return;
  StartFade(0.0f, 0, seconds);
  Stop();
}

void CSoundPlayer::FadeTo(float delaySeconds, float seconds, float level) {
  if (null_) return;
  StartFade(level, static_cast<uint32_t>(ToMs(delaySeconds)), seconds);
  SetVolume(volume_);
}

void CSoundPlayer::SetVolume(float volume) {
  if (null_) return;
  volume_ = volume;
  DxSetSoundVolume(handle_, static_cast<int>(fadeLevel_ * volume * 255.0f));
}

void CSoundPlayer::SetFadeLevel(float level) {
  if (null_) return;
  fadeTarget_ = level;
  if (fadeStart_ < 0) fadeLevel_ = level;
}

int CSoundPlayer::CheckLoad() { return null_ ? -1 : DxGetAsyncLoadState(handle_); }

void CSoundPlayer::SetLoopStartSamples(int64_t samples) {
  if (!null_) DxSetSoundLoopStartSamples(handle_, samples);
}

void CSoundPlayer::SetLoopStartSeconds(double seconds) {
  if (!null_) DxSetSoundLoopStartMs(handle_, static_cast<int64_t>(seconds * 1000.0));
}

ISoundPlayer* CSoundPlayer::Copy() { throw std::runtime_error("Copy not supported."); }

double CSoundPlayer::GetLengthSeconds() {
  if (null_) return 0.0;
  return static_cast<double>(DxGetSoundLengthMs(handle_)) / 1000.0;
}

void CSoundPlayer::Update() {
  if (null_ || fadeStart_ < 0 || CheckLoad() == 1) return;
  const uint32_t elapsed = static_cast<uint32_t>(DxGetTickMs() - fadeStart_) & kTickMask;
  if (elapsed > kFutureStart) return;
  const uint32_t length = static_cast<uint32_t>(fadeLength_);
  const uint32_t t = std::min(elapsed, length);
  fadeLevel_ = length == 0 ? fadeTarget_
                           : fadeFrom_ + (fadeTarget_ - fadeFrom_) * static_cast<float>(t) / static_cast<float>(length);
  SetVolume(volume_);
  if (t >= length) fadeStart_ = fadeLength_ = -1;
}

CPlayerGroupe::CPlayerGroupe(bool null) : CSound(nullptr), null_(null), members_(8) {
  members_.max_load_factor(1.0f);
}

// Members outlive their group only by mistake of their owner, but one released later must not reach back
// into a freed group: unlink them all.
CPlayerGroupe::~CPlayerGroupe() {
  for (ISound* member : members_)
    if (auto* sound = dynamic_cast<CSound*>(member)) sound->DetachFromGroupe();
  members_.clear();
}

void CPlayerGroupe::Release() { delete this; }
void CPlayerGroupe::Play() { ForEach([](ISound& s) { s.Play(); }); }
void CPlayerGroupe::PlayLoop() { ForEach([](ISound& s) { s.PlayLoop(); }); }
void CPlayerGroupe::Stop() { ForEach([](ISound& s) { s.Stop(); }); }
void CPlayerGroupe::Pause() { ForEach([](ISound& s) { s.Pause(); }); }
void CPlayerGroupe::Resume() { ForEach([](ISound& s) { s.Resume(); }); }
void CPlayerGroupe::FadeInLoop(float seconds) { ForEach([&](ISound& s) { s.FadeInLoop(seconds); }); }
void CPlayerGroupe::FadeInPlay(float seconds) { ForEach([&](ISound& s) { s.FadeInPlay(seconds); }); }
void CPlayerGroupe::FadeOutStop(float seconds) { ForEach([&](ISound& s) { s.FadeOutStop(seconds); }); }
void CPlayerGroupe::FadeTo(float delay, float seconds, float level) {
  ForEach([&](ISound& s) { s.FadeTo(delay, seconds, level); });
}
// There is no group factor: each member's own volume is replaced.
void CPlayerGroupe::SetVolume(float volume) { ForEach([&](ISound& s) { s.SetVolume(volume); }); }
void CPlayerGroupe::SetFadeLevel(float level) { ForEach([&](ISound& s) { s.SetFadeLevel(level); }); }

int CPlayerGroupe::CheckLoad() {
  for (ISound* member : members_)
    if (member->CheckLoad() == -1) return -1;
  return 1;
}

void CPlayerGroupe::Add(ISound* member) { members_.insert(member); }
void CPlayerGroupe::Remove(ISound* member) { members_.erase(member); }

}  // namespace SoundPlayer

namespace {

using SoundPlayer::CSoundPlayer;

// Whether the kit can take the path whole. Longer paths, or ones holding a NUL, would reach the kit cut short
// and could name another file: they are refused.
bool SoundPathTaken(const std::u16string& path) {
  return path.size() <= kMaxFilePathUnits && path.find(u'\0') == std::u16string::npos;
}

// SoundPathTaken, with a log line for a path refused.
bool SoundPathFits(const std::u16string& path) {
  if (SoundPathTaken(path)) return true;
  kit::LogAdd(u"sound: path refused (longer than " + AsciiToWide(std::to_string(kMaxFilePathUnits)) +
              u" units or holding a NUL): " + path);
  return false;
}

int LoadSoundHandle(const std::u16string& path, bool stream) {
  if (path.empty() || !SoundPathFits(path)) return -1;
  DxSetSoundLoadMode(stream ? kLoadModeStream : kLoadModeMemory);
  int handle = DxLoadSoundFile(path.c_str(), kSoundBuffers, -1);
  DxSetSoundLoadMode(kLoadModeMemory);
  return handle;
}

// A player over the handle in the group, listed for the pump; the null player when there is no handle or
// making the player fails.
CSoundPlayer* MakePlayer(int handle, SoundPlayer::CPlayerGroupe* groupe) {
  if (handle != -1) {
    std::unique_ptr<CSoundPlayer> player;
    try {
      player.reset(new CSoundPlayer(handle, groupe));
      g_SoundPlayers.push_back(player.get());
      return player.release();
    } catch (const std::exception&) {
      if (!player) DxDeleteHandle(handle, 0);
    }
  }
  return new CSoundPlayer(-1, nullptr);
}

}  // namespace

CSoundPlayer* LoadSound(const std::u16string& path, SoundPlayer::CPlayerGroupe* groupe, bool stream) {
  if (DxGetAsyncLoad()) DxSetAsyncLoad(0);
  int handle = g_SoundEnabled ? LoadSoundHandle(path, stream) : -1;
  return MakePlayer(handle, groupe);
}

int64_t SoundFileBytes(const std::u16string& path) {
  if (!g_SoundEnabled || !SoundPathTaken(path)) return 0;
  return std::max<int64_t>(DxGetFileSize(path.c_str()), 0);
}

CSoundPlayer* LoadSoundAsync(Tarvo::Resource::AsyncLoadResourceList& list, const std::u16string& path) {
  if (!g_SoundEnabled) return new CSoundPlayer(-1, nullptr);
  DxSetAsyncLoad(1);
  CSoundPlayer* player = MakePlayer(LoadSoundHandle(path, false), g_SeGroupe);
  list.Add(InitSoundRequest(player, nullptr, nullptr));
  return player;
}

int CheckSoundRequestLoad(SoundPlayer::ISound* sound) { return sound ? sound->CheckLoad() : -1; }

void DeleteRequestSound(SoundPlayer::ISound* sound) { delete sound; }

SoundPlayer::CPlayerGroupe* CreatePlayerGroupe() { return new SoundPlayer::CPlayerGroupe(!g_SoundEnabled); }

void UpdateSoundPlayers() {
  for (size_t i = 0; i < g_SoundPlayers.size(); ++i) g_SoundPlayers[i]->Update();
}

void CreateGameSoundGroups() {
  g_SeGroupe = CreatePlayerGroupe();
  g_VoiceGroupe = CreatePlayerGroupe();
}
