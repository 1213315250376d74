// Effect lists: pooled blocks, the stable sort by end frame, and the walks that refuse loops reaching
// themselves or nesting too deep.
#include "advtalk/draw/EffectList.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "advtalk/draw/ADV_allocator.h"

std::shared_ptr<EffectList> CreateEffectList() { return MakePooled<EffectList>(); }

void ReleaseEffectList(std::shared_ptr<EffectList>& list) { list.reset(); }

void SortByEndFrame(EffectList& list) {
  auto& entries = list.Entries;
  const auto byEnd = [](const EffectPtr& a, const EffectPtr& b) { return a->End() < b->End(); };
  if (std::is_sorted(entries.begin(), entries.end(), byEnd)) return;
  // Insertion sort (stable, no buffer) for the short lists of characters; std::stable_sort beyond.
  if (entries.size() > 16) {
    std::stable_sort(entries.begin(), entries.end(), byEnd);
    return;
  }
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EffectPtr moving = std::move(entries[i]);
    std::size_t j = i;
    for (; j > 0 && byEnd(moving, entries[j - 1]); --j) entries[j] = std::move(entries[j - 1]);
    entries[j] = std::move(moving);
  }
}

uint32_t LastEndFrame(const EffectList& list) { return list.Entries.empty() ? 0 : list.Entries.back()->End(); }

uint32_t LargestEndFrame(const EffectList* list) {
  uint32_t largest = 0;
  if (list)
    for (const EffectPtr& e : list->Entries) largest = std::max(largest, e->End());
  return largest;
}

void CheckLoopOver(const EffectList* looped, std::span<const EffectList* const> targets, bool boundDepth) {
  if (!looped) return;
  // Each list is walked again only when reached at a greater depth, so a shared sub-list costs at most
  // kMaxLoopNesting visits; without the depth bound, once.
  std::unordered_map<const EffectList*, int> deepestVisit;
  std::vector<std::pair<const EffectList*, int>> pending{{looped, 0}};
  while (!pending.empty()) {
    const auto [list, depth] = pending.back();
    pending.pop_back();
    if (std::find(targets.begin(), targets.end(), list) != targets.end())
      throw LoopRefusedError("a loop may not run over the effects it is added to");
    if (boundDepth && depth >= kMaxLoopNesting)
      throw LoopRefusedError("loops may not nest deeper than 32 levels");
    const auto [it, fresh] = deepestVisit.try_emplace(list, depth);
    if (!fresh) {
      if (!boundDepth || it->second >= depth) continue;
      it->second = depth;
    }
    for (const EffectPtr& e : list->Entries)
      if (const EffectList* inner = e->LoopedList()) pending.emplace_back(inner, depth + 1);
  }
}

void CheckLoopsJoining(const EffectList* appended, std::span<const EffectList* const> targets) {
  if (!appended || targets.empty()) return;
  for (const EffectPtr& e : appended->Entries)
    if (const EffectList* inner = e->LoopedList()) CheckLoopOver(inner, targets, false);
}
