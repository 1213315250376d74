// The talk display list: ordered insertion, hiding, drawing between the font hooks, and the step pass that
// erases flagged objects while it walks.
#include "advtalk/draw/ADVDrawList.h"

#include <algorithm>

#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"

namespace {

constexpr std::size_t kInitialCapacity = 64;

}  // namespace

ADVDrawList::ADVDrawList(std::shared_ptr<IDrawPhysicalLayer> drawLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer)
    : drawLayer_(std::move(drawLayer)), fontLayer_(std::move(fontLayer)) {
  entries_.reserve(kInitialCapacity);
}

ADVDrawList::Entries::const_iterator ADVDrawList::Find(const IDrawObject* object) const {
  return std::find_if(entries_.begin(), entries_.end(), [object](const Entry& e) { return e.object.get() == object; });
}

// After every entry of the same priority: equal priorities keep their insertion order.
void ADVDrawList::Insert(int32_t priority, const DrawObjectPtr& object) {
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), priority,
                                   [](int32_t p, const Entry& e) { return p < e.priority; });
  entries_.insert(at, Entry{priority, object});
}

void ADVDrawList::Add(int32_t priority, const DrawObjectPtr& object) {
  if (!object || Contains(object.get())) return;
  Insert(priority, object);
}

void ADVDrawList::SetPriority(int32_t priority, const DrawObjectPtr& object) {
  if (!object) return;
  const auto it = Find(object.get());
  if (it != entries_.end()) {
    if (it->priority == priority) return;
    entries_.erase(it);
  }
  Insert(priority, object);
}

void ADVDrawList::Remove(const DrawObjectPtr& object) {
  const auto it = Find(object.get());
  if (it != entries_.end()) entries_.erase(it);
}

void ADVDrawList::RemovePriority(int32_t priority) {
  std::erase_if(entries_, [priority](const Entry& e) { return e.priority == priority; });
}

void ADVDrawList::Clear() { entries_.clear(); }

void ADVDrawList::HidePriority(int32_t priority) { hidden_.insert(priority); }

void ADVDrawList::ShowPriority(int32_t priority) { hidden_.erase(priority); }

std::vector<int32_t> ADVDrawList::HiddenPriorities() const {
  std::vector<int32_t> sorted(hidden_.begin(), hidden_.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

bool ADVDrawList::PriorityOf(const IDrawObject* object, int32_t* priority) const {
  const auto it = Find(object);
  if (it == entries_.end()) return false;
  if (priority) *priority = it->priority;
  return true;
}

void ADVDrawList::Draw() {
  if (!drawLayer_ || !fontLayer_) return;
  IDrawPhysicalLayer& draw = *drawLayer_;
  IFontPhysicalLayer& font = *fontLayer_;
  for (const Entry& e : entries_) {
    IDrawObject& object = *e.object;
    if (object.IsDeleted() || (!hidden_.empty() && hidden_.count(e.priority))) continue;
    font.BeginObjectDraw();
    object.Draw(draw, font, object.CurrentRect(), e.priority, object.CurrentColor(), object.CurrentAngle());
    font.EndObjectDraw();
    font.FinishObjectDraw();
  }
}

// Compacts in place: kept entries slide down over erased ones, so the walk never holds an iterator across
// an erase. An object flagged during its own step stays listed until the next pass.
void ADVDrawList::StepObjects(bool finish) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].object->IsDeleted()) continue;
    entries_[i].object->Step(finish);
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  entries_.erase(entries_.begin() + std::ptrdiff_t(kept), entries_.end());
}
