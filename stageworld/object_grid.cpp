// The spatial index of the stage objects for the coin and bullet passes: a counting sort of list positions
// into cells of at least a board cell, so each cell's positions stay in list order.
#include "stageworld/object_grid.h"

#include <algorithm>
#include <cstring>

#include "stageworld/character_manager.h"

namespace {

constexpr float kCellSize = 80.0f;
constexpr int kMostCells = 128;       // a side; a wider spread makes the cells larger
constexpr float kReach = 16384.0f;  // positions beyond fold into the edge cells

bool IsNumber(float v) {
  return v == v;
}

bool PushesCoins(const cEnemyObjectBase& o) {
  return o.Solid || o.OneWay || o.Solid2;
}

// Kinds below 5 are solid to every other object whatever their collision bytes say (see the push-out).
bool SolidToAll(const cEnemyObjectBase& o) {
  return o.KindNumber < 5;
}

bool InCells(const cEnemyObjectBase& o) {
  const ObjectBox& b = o.Box;
  return (PushesCoins(o) || SolidToAll(o)) && IsNumber(b.left) && IsNumber(b.right) && IsNumber(b.top) &&
         IsNumber(b.bottom);
}

bool InColumns(const cEnemyObjectBase& o) {
  return PushesCoins(o) && IsNumber(o.Box.left) && IsNumber(o.Box.right);
}

struct Extent {
  float low = kReach, high = -kReach;
  void Add(float a, float b) {
    low = std::min({low, a, b});
    high = std::max({high, a, b});
  }
};

// Fits the cells over an extent: origin, cell size and count.
void Fit(const Extent& e, float& origin, float& size, int& count) {
  const float low = std::clamp(e.low, -kReach, kReach), high = std::clamp(e.high, -kReach, kReach);
  const float width = std::max(high - low, 0.0f);
  origin = low;
  size = std::max(kCellSize, width / static_cast<float>(kMostCells - 1));
  count = std::min(static_cast<int>(width / size) + 1, kMostCells);
}

// Turns per-bucket counts (at start[b + 1]) into starts, and copies the starts into `fill`.
void Accumulate(std::vector<int>& start, std::vector<int>& fill) {
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  fill.assign(start.begin(), start.end() - 1);
}

// A counting sort of list positions 0..count-1 into buckets, so each bucket's positions stay in list order.
// `forBuckets(i, put)` calls put(bucket) for every bucket position i stands in (none leaves it out); it runs
// twice per position, to count and to place. `start` ends holding each bucket's first entry, then the total.
template <class ForBuckets>
void FillBuckets(size_t count, size_t buckets, ForBuckets forBuckets, std::vector<int>& start,
                 std::vector<int>& fill, std::vector<int>& entries) {
  start.assign(buckets + 1, 0);
  for (size_t i = 0; i < count; ++i) forBuckets(i, [&](size_t b) { ++start[b + 1]; });
  Accumulate(start, fill);
  entries.resize(size_t(start.back()));
  for (size_t i = 0; i < count; ++i) forBuckets(i, [&](size_t b) { entries[size_t(fill[b]++)] = static_cast<int>(i); });
}

bool passOpen = false, gridBuilt = false;
bool gridsOn = true;

// At namespace scope: PassGrid runs for every coin and bullet, and a local static would be guarded.
ObjectGrid theGrid;

}  // namespace

void ObjectGrid::Build(const ObjectList& objects) {
  list_ = &objects;
  storage_ = objects.data();
  count_ = objects.size();
  Extent across, down;
  solidToAll_.clear();
  for (size_t i = 0; i < objects.size(); ++i) {
    const cEnemyObjectBase& o = *objects[i];
    if (SolidToAll(o)) solidToAll_.push_back(static_cast<int>(i));
    if (InColumns(o) || InCells(o)) across.Add(o.Box.left, o.Box.right);
    if (InCells(o)) down.Add(o.Box.top, o.Box.bottom);
  }
  Fit(across, left_, cellWidth_, columns_);
  Fit(down, top_, cellHeight_, rows_);
  PlaceInCells(objects);
  PlaceInColumns(objects);
}

void ObjectGrid::PlaceInCells(const ObjectList& objects) {
  const auto forCells = [&](size_t i, auto put) {
    const cEnemyObjectBase& o = *objects[i];
    if (!InCells(o)) return;
    const Span cs = Columns(o.Box.left, o.Box.right), rs = Rows(o.Box.top, o.Box.bottom);
    for (int r = rs.first; r <= rs.last; ++r)
      for (int c = cs.first; c <= cs.last; ++c) put(size_t(r) * size_t(columns_) + size_t(c));
  };
  FillBuckets(objects.size(), size_t(columns_) * size_t(rows_), forCells, cellStart_, fill_, cellObjects_);
}

void ObjectGrid::PlaceInColumns(const ObjectList& objects) {
  const auto forColumns = [&](size_t i, auto put) {
    const cEnemyObjectBase& o = *objects[i];
    if (!InColumns(o)) return;
    const Span cs = Columns(o.Box.left, o.Box.right);
    for (int c = cs.first; c <= cs.last; ++c) put(size_t(c));
  };
  FillBuckets(objects.size(), size_t(columns_), forColumns, columnStart_, fill_, columnObjects_);
}

bool ObjectGrid::Covers(const ObjectList& objects) const {
  return list_ == &objects && storage_ == objects.data() && count_ == objects.size();
}

int ObjectGrid::NextNear(const ObjectBox& box, int after) const {
  int next = -1;
  const Span cs = Columns(box.left, box.right), rs = Rows(box.top, box.bottom);
  for (int r = rs.first; r <= rs.last; ++r) {
    for (int c = cs.first; c <= cs.last; ++c) {
      const size_t cell = size_t(r) * size_t(columns_) + size_t(c);
      const auto begin = cellObjects_.begin() + cellStart_[cell], end = cellObjects_.begin() + cellStart_[cell + 1];
      const auto found = std::upper_bound(begin, end, after);
      if (found != end && (next < 0 || *found < next)) next = *found;
    }
  }
  return next;
}

const ObjectGrid* PassGrid() {
  if (!passOpen || !gridsOn) return nullptr;
  if (!gridBuilt) {
    theGrid.Build(cCharacterManagerObj.StageObjects);
    gridBuilt = true;
  }
  return &theGrid;
}

PassGridScope::PassGridScope() {
  passOpen = true;
  gridBuilt = false;
}

PassGridScope::~PassGridScope() {
  passOpen = gridBuilt = false;
}

void UseObjectGrid(bool on) {
  gridsOn = on;
}

namespace {

// The box around an object's draw position and its hit box, from the coordinates that are numbers (a
// NaN one meets nothing); `empty` when none is.
struct Reach {
  ObjectBox box;
  bool empty = true;
};

void Widen(float& low, float& high, float v, bool& first) {
  if (!IsNumber(v)) return;
  low = first ? v : std::min(low, v);
  high = first ? v : std::max(high, v);
  first = false;
}

Reach ReachOf(const cEnemyObjectBase& o) {
  Reach r;
  bool firstX = true, firstY = true;
  for (float x : {o.DrawPosition.x, o.Box.left, o.Box.right}) Widen(r.box.left, r.box.right, x, firstX);
  for (float y : {o.DrawPosition.y, o.Box.top, o.Box.bottom}) Widen(r.box.top, r.box.bottom, y, firstY);
  r.empty = firstX || firstY;
  return r;
}

bool SameReach(const Reach& a, const Reach& b) {
  return a.empty == b.empty && std::memcmp(&a.box, &b.box, sizeof(ObjectBox)) == 0;
}

class PieceIndex {
 public:
  bool open = false, givenUp = false, built = false;

  void Build(const ObjectGrid::ObjectList& objects);
  void NoteUpdated(size_t position);
  const std::vector<int>& Near(const ObjectBox& area);

 private:
  using Span = ObjectGrid::Span;
  // What a query has gathered into near_ so far: the cells that held anything, and whether near_ is still
  // ascending.
  struct Gathered {
    int runs = 0;
    bool ordered = true;
  };

  void NextStamp();
  Gathered GatherCells(Span columns, Span rows);
  void AddRun(int begin, int end, Gathered& gathered);
  void AddMoved(Gathered& gathered);
  void PutInOrder();

  size_t count_ = 0;
  std::vector<Reach> reach_;
  std::vector<uint8_t> moved_;
  std::vector<int> movedList_;
  float left_ = 0, top_ = 0, cellWidth_ = kCellSize, cellHeight_ = kCellSize;
  int columns_ = 1, rows_ = 1;
  std::vector<int> cellStart_, cellObjects_, fill_, near_;
  // seen_[p] == stamp_ when the query now running has gathered position p.
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  // The draw position and box each reach was taken from: an object whose six numbers are bitwise the same
  // has the same reach.
  struct Taken {
    Vec2f draw;
    ObjectBox box;
  };
  std::vector<Taken> taken_;
};

void PieceIndex::Build(const ObjectGrid::ObjectList& objects) {
  built = true;
  count_ = objects.size();
  reach_.resize(count_);
  taken_.resize(count_);
  moved_.assign(count_, 0);
  if (seen_.size() < count_) seen_.resize(count_, 0u);
  movedList_.clear();
  Extent across, down;
  for (size_t i = 0; i < count_; ++i) {
    const cEnemyObjectBase& o = *objects[i];
    taken_[i] = {o.DrawPosition, o.Box};
    reach_[i] = RobotMeetsKind(o.KindNumber) ? ReachOf(o) : Reach{};
    if (reach_[i].empty) continue;
    across.Add(reach_[i].box.left, reach_[i].box.right);
    down.Add(reach_[i].box.top, reach_[i].box.bottom);
  }
  Fit(across, left_, cellWidth_, columns_);
  Fit(down, top_, cellHeight_, rows_);
  const auto forCells = [&](size_t i, auto put) {
    if (reach_[i].empty) return;
    const ObjectBox& b = reach_[i].box;
    const Span cs = ObjectGrid::Along(b.left, b.right, left_, cellWidth_, columns_);
    const Span rs = ObjectGrid::Along(b.top, b.bottom, top_, cellHeight_, rows_);
    for (int r = rs.first; r <= rs.last; ++r)
      for (int c = cs.first; c <= cs.last; ++c) put(size_t(r) * size_t(columns_) + size_t(c));
  };
  FillBuckets(count_, size_t(columns_) * size_t(rows_), forCells, cellStart_, fill_, cellObjects_);
}

void PieceIndex::NoteUpdated(size_t position) {
  if (!built || position >= count_ || moved_[position]) return;
  const cEnemyObjectBase& o = *cCharacterManagerObj.StageObjects[position];
  if (!RobotMeetsKind(o.KindNumber)) return;
  const Taken& t = taken_[position];
  if (std::memcmp(&t.draw, &o.DrawPosition, sizeof(Vec2f)) == 0 && std::memcmp(&t.box, &o.Box, sizeof(ObjectBox)) == 0)
    return;
  if (SameReach(reach_[position], ReachOf(o))) return;
  moved_[position] = 1;
  movedList_.push_back(static_cast<int>(position));
}

// Each cell holds its positions in list order, once each. A lone run (the common case: one cell with anything
// in it and nothing moved) is the answer as it stands; otherwise the positions are gathered once each by a
// stamp per position, and put in order by a sort when few or by a sweep over the stamps when many.
const std::vector<int>& PieceIndex::Near(const ObjectBox& area) {
  near_.clear();
  NextStamp();
  Gathered gathered = GatherCells(ObjectGrid::Along(area.left, area.right, left_, cellWidth_, columns_),
                                  ObjectGrid::Along(area.top, area.bottom, top_, cellHeight_, rows_));
  if (!movedList_.empty()) AddMoved(gathered);
  if (!gathered.ordered) PutInOrder();
  // Objects added since the index was taken are in no cell, and come after every indexed one.
  for (size_t i = count_; i < cCharacterManagerObj.StageObjects.size(); ++i) near_.push_back(static_cast<int>(i));
  return near_;
}

// A stamp no position carries yet; when the count wraps, every position's stamp is cleared first.
void PieceIndex::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    stamp_ = 1;
  }
}

PieceIndex::Gathered PieceIndex::GatherCells(Span columns, Span rows) {
  Gathered gathered;
  for (int r = rows.first; r <= rows.last; ++r) {
    for (int c = columns.first; c <= columns.last; ++c) {
      const size_t cell = size_t(r) * size_t(columns_) + size_t(c);
      const int begin = cellStart_[cell], end = cellStart_[cell + 1];
      if (begin != end) AddRun(begin, end, gathered);
    }
  }
  return gathered;
}

// A cell's positions cellObjects_[begin, end): the first run is taken as it stands and stamped only when a
// second one comes; later runs add the positions not yet stamped.
void PieceIndex::AddRun(int begin, int end, Gathered& gathered) {
  if (++gathered.runs == 1) {
    near_.insert(near_.end(), cellObjects_.begin() + begin, cellObjects_.begin() + end);
    return;
  }
  if (gathered.runs == 2) {
    for (const int p : near_) seen_[size_t(p)] = stamp_;
  }
  for (int i = begin; i < end; ++i) {
    const int p = cellObjects_[size_t(i)];
    if (seen_[size_t(p)] == stamp_) continue;
    seen_[size_t(p)] = stamp_;
    gathered.ordered = gathered.ordered && p > near_.back();
    near_.push_back(p);
  }
}

// The objects that moved since the index was taken, wherever they are now, each once.
void PieceIndex::AddMoved(Gathered& gathered) {
  if (gathered.runs == 1) {
    for (const int p : near_) seen_[size_t(p)] = stamp_;
  }
  for (const int p : movedList_) {
    if (seen_[size_t(p)] == stamp_) continue;
    seen_[size_t(p)] = stamp_;
    gathered.ordered = gathered.ordered && (near_.empty() || p > near_.back());
    near_.push_back(p);
  }
}

// near_ in list order: a sort costs about n log n, the sweep reads every indexed position once.
void PieceIndex::PutInOrder() {
  const size_t n = near_.size();
  if (n * 8 < count_) {
    std::sort(near_.begin(), near_.end());
  } else {
    near_.clear();
    for (size_t i = 0; i < count_; ++i)
      if (seen_[i] == stamp_) near_.push_back(static_cast<int>(i));
  }
}

PieceIndex& ThePieceIndex() {
  static PieceIndex index;
  return index;
}

// One kind's list positions for the update pass now open; its storage is kept from pass to pass.
struct KindList {
  bool open = false, built = false;
  int kind = 0;
  size_t count = 0;  // the list positions scanned so far
  std::vector<int> positions;
};

KindList& TheKindList() {
  static KindList list;
  return list;
}

}  // namespace

UpdatePassIndexScope::UpdatePassIndexScope() {
  PieceIndex& index = ThePieceIndex();
  index.open = true;
  index.givenUp = !gridsOn;
  index.built = false;
  KindList& kinds = TheKindList();
  kinds.open = true;
  kinds.built = false;
}

UpdatePassIndexScope::~UpdatePassIndexScope() {
  PieceIndex& index = ThePieceIndex();
  index.open = index.built = false;
  KindList& kinds = TheKindList();
  kinds.open = kinds.built = false;
}

void UpdatePassIndexScope::BeforeUpdate() {
  if (g_StagePlaySubState == kStageEdit) ThePieceIndex().givenUp = true;
}

void UpdatePassIndexScope::AfterUpdate(size_t position) {
  ThePieceIndex().NoteUpdated(position);
}

const std::vector<int>* ObjectsNear(const ObjectBox& area) {
  PieceIndex& index = ThePieceIndex();
  if (!index.open || index.givenUp) return nullptr;
  if (!index.built) index.Build(cCharacterManagerObj.StageObjects);
  return &index.Near(area);
}

const std::vector<int>* ObjectsOfKind(int kind) {
  KindList& list = TheKindList();
  if (!list.open || !gridsOn) return nullptr;
  const auto& objects = cCharacterManagerObj.StageObjects;
  if (!list.built || list.kind != kind || objects.size() < list.count) {
    list.built = true;
    list.kind = kind;
    list.count = 0;
    list.positions.clear();
  }
  for (; list.count < objects.size(); ++list.count) {
    if (objects[list.count]->KindNumber == kind) list.positions.push_back(static_cast<int>(list.count));
  }
  return &list.positions;
}
