// MoskADV: the overrides of the game's talk layer and its voices. The script names of the game are in
// MoskADV_binding.cpp.
#include "advtalk/layer/MoskADV.h"

#include <cmath>
#include <limits>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/script/script_host.h"
#include "engine/encoding.h"
#include "engine/sound_player.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"
#include "records/bgm.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"

MoskADV::MoskADV(std::shared_ptr<IDrawPhysicalLayer> drawLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
                 std::shared_ptr<InputFunctionLayer> buttons)
    : BasicADVLayer(std::move(drawLayer), std::move(fontLayer), std::move(buttons)),
      layout_(std::make_shared<MoskADVDrawLayer>(GetDrawList(), this)) {}

MoskADV::~MoskADV() {
  layout_.reset();
  ReleaseVoice();
}

void MoskADV::Update() {
  cCharacterManagerObj.ActivateInView();
  BasicADVLayer::Update();
}

void MoskADV::Draw() { drawList_->Draw(); }

void MoskADV::CHANGESPIRITBGM(int id) { PlayBgm(id); }

std::shared_ptr<ADVDrawLayer> MoskADV::GetDrawLayer() { return layout_; }

void MoskADV::Reset() {
  ReleaseVoice();
  BasicADVLayer::Reset();
}

void MoskADV::ReleaseVoice() {
  if (!voice_) return;
  voice_->Stop();
  voice_->Release();
  voice_ = nullptr;
}

int MoskADV::PlayVoice(const std::u16string& speaker, int number) {
  ReleaseVoice();
  // One unit more than the path may use: a path that fills it was cut and is refused.
  char16_t path[kVoicePathCapacity + 1];
  const int units = DxFormatString(path, kVoicePathCapacity + 1, u"voice/%s_%03d.wav", speaker.c_str(), number);
  if (units < 0 || static_cast<size_t>(units) >= kVoicePathCapacity) {
    std::u16string line = u"The voice path of \"" + speaker + u"\" number ";
    for (const char c : std::to_string(number)) line += char16_t(c);
    kit::LogAdd(line + u" is longer than 99 characters; no voice is played.");
    return -1;
  }
  // The speaker's name is the script's free text: the path is resolved inside the game's data like every path
  // a script names, so a name with ".." parts or a colon cannot reach a file outside it.
  std::u16string resolved;
  Utf8ToWide(ResolveScriptPath("the voice path", WideToUtf8(path)), resolved);
  // Charged before the load reads the file, as a picture's bytes are: a voice past the budget is never read.
  GetHost().ChargeRead(static_cast<uint64_t>(SoundFileBytes(resolved)));
  voice_ = LoadSound(resolved, g_VoiceGroupe, false);
  voice_->SetVolume(static_cast<float>(g_GlobalSaveData.VoiceVolume) / 100.0f);
  if (voice_->IsNull()) {
    ReleaseVoice();
    return -1;
  }
  voice_->Play();
  const double frames = std::ceil(voice_->GetLengthSeconds() * kFramesPerSecond);
  // A length that is not a number or does not fit an int has no frame count; such a voice waits nothing.
  if (!(frames >= 0.0 && frames <= double(std::numeric_limits<int>::max()))) return -1;
  return static_cast<int>(frames);
}

void MoskADV::setMessagePos(int x, int y) { layout_->SetMessagePos(static_cast<float>(x), static_cast<float>(y)); }

void MoskADV::resetMessagePos() {
  layout_->SetMessagePos(MoskADVDrawLayer::kMessageX, MoskADVDrawLayer::kMessageY);
}

void MoskADV::setEndingMode(int frames) { layout_->SwitchMode(MoskADVDrawLayer::kModeEnding, frames); }

void MoskADV::setDefaultMode(int frames) { layout_->SwitchMode(MoskADVDrawLayer::kModeDefault, frames); }
