// ADVLayer: the draw list made over the physical layers, the message log ring, the base hooks.
#include "advtalk/layer/ADVLayer.h"

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"

void MessageLog::Append(std::string_view speakerName, std::string_view speakerKey, std::string_view text) {
  // Slots fill backwards so that Entry can walk forward from the newest. From slot 0 the next
  // append goes to (0+19)%20 = 19, and once 20 entries are held, that step lands on the oldest
  // entry's slot.
  newest_ = count_ == 0 ? 0 : (newest_ + kCapacity - 1) % kCapacity;
  if (count_ < kCapacity) ++count_;
  stMessageLogEntry& entry = entries_[newest_];
  entry.SpeakerName.assign(speakerName);
  entry.SpeakerKey.assign(speakerKey);
  entry.Text.assign(text);
}

const stMessageLogEntry* MessageLog::Entry(size_t index) const {
  if (index >= count_) return nullptr;
  // With newest_ at 19, index 1 reads slot (19+1)%20 = 0, the entry written just before.
  return &entries_[(newest_ + index) % kCapacity];
}

ADVLayer::ADVLayer(std::shared_ptr<IDrawPhysicalLayer> drawLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
                   std::shared_ptr<InputFunctionLayer> buttons)
    : drawList_(std::make_shared<ADVDrawList>(std::move(drawLayer), std::move(fontLayer))),
      buttons_(std::move(buttons)) {}

ADVLayer::~ADVLayer() = default;

// The base layer has no voices, so it reports none for every speaker and number.
int ADVLayer::PlayVoice(const std::u16string&, int) { return -1; }
