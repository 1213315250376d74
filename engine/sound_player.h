// Sound players with timed fades, player groups that forward every call to their members, the loaders that
// make them, and the effect and voice groups.
//
// Whoever asked for a sound owns it and ends it with Release. A group does not own its members; a member
// leaves its group when it is destroyed, and a group that goes first unlinks its members.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace SoundPlayer {

class IPlayerGroupe;

class ISound {
 public:
  virtual ~ISound() = default;
  virtual void Release() = 0;
  virtual bool IsNull() = 0;
  virtual void Play() = 0;
  virtual void PlayLoop() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void FadeInLoop(float seconds) = 0;
  virtual void FadeInPlay(float seconds) = 0;
  virtual void FadeOutStop(float seconds) = 0;
  virtual void FadeTo(float delaySeconds, float seconds, float level) = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void SetFadeLevel(float level) = 0;
  // 1 still loading, 0 ready, -1 invalid.
  virtual int CheckLoad() = 0;
};

// Membership of one group (or none): joins it when made, leaves it when destroyed.
class CSound : public virtual ISound {
 public:
  explicit CSound(IPlayerGroupe* groupe);
  ~CSound() override;
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;
  // Called by a group that is going away before its members.
  void DetachFromGroupe() { groupe_ = nullptr; }

 private:
  IPlayerGroupe* groupe_;
};

class ISoundPlayer : public virtual ISound {
 public:
  // 0 stopped, 1 playing, 2 paused.
  virtual int GetState() = 0;
  virtual void SetLoopStartSamples(int64_t samples) = 0;
  virtual void SetLoopStartSeconds(double seconds) = 0;
  // Players cannot be copied: always throws std::runtime_error("Copy not supported.").
  virtual ISoundPlayer* Copy() = 0;
  virtual double GetLengthSeconds() = 0;
  // The fade step, once per frame from the pump.
  virtual void Update() {}
};

class IPlayerGroupe : public virtual ISound {
 public:
  virtual void Add(ISound* member) = 0;
  virtual void Remove(ISound* member) = 0;
};

class CSoundPlayer : public ISoundPlayer, public CSound {
 public:
  // A player over a loaded kit handle, in a group or none; handle -1 makes the null player.
  CSoundPlayer(int handle, IPlayerGroupe* groupe);
  ~CSoundPlayer() override;

  void Release() override;
  bool IsNull() override { return null_ != 0; }
  void Play() override;
  void PlayLoop() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void FadeInLoop(float seconds) override;
  void FadeInPlay(float seconds) override;
  void FadeOutStop(float seconds) override;
  void FadeTo(float delaySeconds, float seconds, float level) override;
  void SetVolume(float volume) override;
  void SetFadeLevel(float level) override;
  int CheckLoad() override;

  int GetState() override { return null_ ? 0 : state_; }
  void SetLoopStartSamples(int64_t samples) override;
  void SetLoopStartSeconds(double seconds) override;
  ISoundPlayer* Copy() override;
  double GetLengthSeconds() override;
  void Update() override;

  int Handle() const { return handle_; }
  float Volume() const { return volume_; }
  float FadeLevel() const { return fadeLevel_; }
  float FadeTarget() const { return fadeTarget_; }
  bool FadeRunning() const { return fadeStart_ >= 0; }

 private:
  void StartFade(float target, uint32_t delayMs, float seconds);
  void StartPlay(int playType);

  uint8_t null_;
  int handle_;
  int state_ = 0;
  float volume_ = 1.0f;
  int playType_ = 1;
  float fadeLevel_ = 1.0f;
  float fadeFrom_ = 1.0f;
  float fadeTarget_ = 1.0f;
  int fadeStart_ = -1;   // ms on the 31-bit kit clock; -1 = no fade
  int fadeLength_ = -1;  // ms
};

class CPlayerGroupe : public IPlayerGroupe, public CSound {
 public:
  explicit CPlayerGroupe(bool null);
  ~CPlayerGroupe() override;

  void Release() override;
  bool IsNull() override { return null_ != 0; }
  void Play() override;
  void PlayLoop() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void FadeInLoop(float seconds) override;
  void FadeInPlay(float seconds) override;
  void FadeOutStop(float seconds) override;
  void FadeTo(float delaySeconds, float seconds, float level) override;
  void SetVolume(float volume) override;
  void SetFadeLevel(float level) override;
  int CheckLoad() override;

  void Add(ISound* member) override;
  void Remove(ISound* member) override;
  size_t MemberCount() const { return members_.size(); }

 private:
  template <class F>
  void ForEach(F&& call) {
    for (ISound* member : members_) call(*member);
  }

  uint8_t null_;
  std::unordered_set<ISound*> members_;
};

}  // namespace SoundPlayer

namespace Tarvo::Resource {
class AsyncLoadResourceList;
}

// Every player with a real handle, in creation order; the frame pump updates each one every frame.
extern std::vector<SoundPlayer::CSoundPlayer*> g_SoundPlayers;
extern SoundPlayer::CPlayerGroupe* g_SeGroupe;
extern SoundPlayer::CPlayerGroupe* g_VoiceGroupe;

// A new player over the file (decoded whole, or streamed from the file), in the group or none. Never null:
// with sound disabled, an empty or too long path or a failed load, a null player in no group.
SoundPlayer::CSoundPlayer* LoadSound(const std::u16string& path, SoundPlayer::CPlayerGroupe* groupe, bool stream);
// The bytes LoadSound reads to decode the file whole: its size, taken with one open that reads nothing; 0
// with sound disabled, and for a path LoadSound refuses or that opens nothing.
int64_t SoundFileBytes(const std::u16string& path);
// The same decoded whole on the kit's loading threads (the asynchronous flag is left on), in g_SeGroupe,
// with a sound request for it appended to the list, which owns it from then on. With sound disabled, a
// null player at once and nothing is appended.
SoundPlayer::CSoundPlayer* LoadSoundAsync(Tarvo::Resource::AsyncLoadResourceList& list, const std::u16string& path);
// A new empty group; a null group while sound is disabled. Never null.
SoundPlayer::CPlayerGroupe* CreatePlayerGroupe();

// The pump's pass over every live player: advances fades.
void UpdateSoundPlayers();
// Creates the effect and voice groups of the game set-up. The shutdown releases them after every player
// (ReleaseGameSounds, records/shared_sounds.h).
void CreateGameSoundGroups();
