// ADVDrawList: the talk screen's display list. Each listed object stands under an integer priority (a
// smaller one drawn in front); a set of hidden priorities is skipped when drawing.
//
// Invariants: an object is listed at most once and an empty pointer never; entries stay in ascending
// priority, equal priorities in the order they were inserted. The list shares ownership of its objects.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "advtalk/draw/IDrawObject.h"

class IDrawPhysicalLayer;
class IFontPhysicalLayer;

class ADVDrawList {
 public:
  ADVDrawList(std::shared_ptr<IDrawPhysicalLayer> drawLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer);

  // Lists the object; an object already listed keeps its priority.
  void Add(int32_t priority, const DrawObjectPtr& object);
  // Moves a listed object behind the entries already at the new priority (the same value leaves it in
  // place); lists an unlisted one.
  void SetPriority(int32_t priority, const DrawObjectPtr& object);
  void Remove(const DrawObjectPtr& object);
  void RemovePriority(int32_t priority);
  // Removes every entry; the hidden priorities stay hidden.
  void Clear();
  void HidePriority(int32_t priority);
  void ShowPriority(int32_t priority);
  // Queues every visible object not flagged deleted, in ascending priority, between the font layer's hooks.
  void Draw();
  // The talk layer's per-frame pass, in ascending priority: erases each entry whose object is flagged
  // deleted and steps every other object once with the finish flag.
  void StepObjects(bool finish);

  const std::shared_ptr<IDrawPhysicalLayer>& GetDrawLayer() const { return drawLayer_; }
  const std::shared_ptr<IFontPhysicalLayer>& GetFontLayer() const { return fontLayer_; }
  std::size_t Size() const { return entries_.size(); }
  bool Contains(const IDrawObject* object) const { return Find(object) != entries_.end(); }
  // The priority of a listed object; false when it is not listed.
  bool PriorityOf(const IDrawObject* object, int32_t* priority) const;
  // Calls f(priority, object) for every entry in drawing order, read-only (tests print the list with it).
  template <class F>
  void ForEachEntry(F&& f) const {
    for (const Entry& entry : entries_) f(entry.priority, static_cast<const IDrawObject&>(*entry.object));
  }
  // The hidden priorities, ascending.
  std::vector<int32_t> HiddenPriorities() const;

 private:
  struct Entry {
    int32_t priority;
    DrawObjectPtr object;
  };
  using Entries = std::vector<Entry>;

  Entries::const_iterator Find(const IDrawObject* object) const;
  void Insert(int32_t priority, const DrawObjectPtr& object);

  std::shared_ptr<IDrawPhysicalLayer> drawLayer_;
  std::shared_ptr<IFontPhysicalLayer> fontLayer_;
  // Sorted by priority; identity is found by a scan, the list holding tens of objects.
  Entries entries_;
  std::unordered_set<int32_t> hidden_;
};
