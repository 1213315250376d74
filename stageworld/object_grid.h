// A spatial index of the stage objects that can push a coin or stop a bullet (solid, one-way or second-solid
// objects, and the kinds below 5 that are solid to all), rebuilt at the start of each pass that uses it.
//
// The index holds list positions, never pointers, and is trusted only while the list has the size and
// storage it was built over: the coin and bullet passes never move, add or remove a stage object, so the
// boxes they read stay as indexed. Each object stands in every cell its box touches; cells beyond the
// grid's reach are folded into its edge cells, so a query over any box, however far off the board or large,
// finds every indexed object whose box may meet it (it may also name some that do not).
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "stageworld/cEnemyObjectBase.h"

class ObjectGrid {
 public:
  using ObjectList = std::vector<std::unique_ptr<cEnemyObjectBase>>;

  void Build(const ObjectList& objects);
  // Whether the index was built over exactly this list as it is now.
  bool Covers(const ObjectList& objects) const;
  // The lowest list position above `after` among the objects in the cells `box` touches, or -1.
  int NextNear(const ObjectBox& box, int after) const;
  // Calls visit(position) for the objects in the cells `box` touches; a position may come more than once.
  template <typename Visit>
  void ForEachNear(const ObjectBox& box, Visit visit) const;
  // Whether test(position) holds for an object after list position `after` among the kinds below 5, or
  // among the solid objects whose box reaches horizontally into [left, right] (the whole grid's height).
  template <typename Test>
  bool AnySolidToAllAfter(int after, Test test) const;
  template <typename Test>
  bool AnyInColumnsAfter(float left, float right, int after, Test test) const;

  // A run of cells along one axis, first..last (empty when last < first).
  struct Span {
    int first = 0, last = -1;
  };
  // The cell of a coordinate: monotonic in v (subtraction and division by a positive size keep order), so
  // two ranges that share a point share a cell; out-of-reach and infinite values land in the edge cells.
  static int CellOf(float v, float origin, float size, int count);
  // The cells from a to b (either order) among `count` cells of `size` from `origin`; none when either is NaN.
  static Span Along(float a, float b, float origin, float size, int count);

 private:
  Span Columns(float a, float b) const { return Along(a, b, left_, cellWidth_, columns_); }
  Span Rows(float a, float b) const { return Along(a, b, top_, cellHeight_, rows_); }
  void PlaceInCells(const ObjectList& objects);
  void PlaceInColumns(const ObjectList& objects);

  const ObjectList* list_ = nullptr;
  const void* storage_ = nullptr;
  size_t count_ = 0;
  float left_ = 0.0f, top_ = 0.0f, cellWidth_ = 80.0f, cellHeight_ = 80.0f;
  int columns_ = 1, rows_ = 1;
  // Cell c holds cellObjects_[cellStart_[c] .. cellStart_[c + 1]), in list order; likewise the column
  // strips of the solid objects, which the five-pixel test reads over the whole height.
  std::vector<int> cellStart_, cellObjects_;
  std::vector<int> columnStart_, columnObjects_;
  std::vector<int> solidToAll_;  // list positions of the kinds below 5, in order
  std::vector<int> fill_;        // scratch for the counting sort
};

// The grid of the coin or bullet pass now running, built over the stage objects at the first call of the
// pass (a pass with no coin or bullet builds none); null outside them, where every test walks the list.
const ObjectGrid* PassGrid();

// Opens a pass whose testers never move, add or remove a stage object, for the life of the scope.
class PassGridScope {
 public:
  PassGridScope();
  ~PassGridScope();
  PassGridScope(const PassGridScope&) = delete;
  PassGridScope& operator=(const PassGridScope&) = delete;
};

// Off, the passes walk every object for every coin and bullet as the plain reference does (tests compare
// the two); on by default.
void UseObjectGrid(bool on);

// Inline: every coin and bullet asks for its cells several times a frame.
inline int ObjectGrid::CellOf(float v, float origin, float size, int count) {
  const float c = (v - origin) / size;
  if (!(c >= 0.0f)) return 0;
  if (c >= static_cast<float>(count - 1)) return count - 1;
  return static_cast<int>(c);
}

inline ObjectGrid::Span ObjectGrid::Along(float a, float b, float origin, float size, int count) {
  if (a != a || b != b) return {};
  return {CellOf(std::min(a, b), origin, size, count), CellOf(std::max(a, b), origin, size, count)};
}

template <typename Visit>
void ObjectGrid::ForEachNear(const ObjectBox& box, Visit visit) const {
  const Span cs = Columns(box.left, box.right), rs = Rows(box.top, box.bottom);
  for (int r = rs.first; r <= rs.last; ++r) {
    for (int c = cs.first; c <= cs.last; ++c) {
      const int cell = r * columns_ + c;
      for (int i = cellStart_[size_t(cell)]; i < cellStart_[size_t(cell) + 1]; ++i) visit(cellObjects_[size_t(i)]);
    }
  }
}

template <typename Test>
bool ObjectGrid::AnySolidToAllAfter(int after, Test test) const {
  for (auto i = solidToAll_.rbegin(); i != solidToAll_.rend() && *i > after; ++i)
    if (test(*i)) return true;
  return false;
}

template <typename Test>
bool ObjectGrid::AnyInColumnsAfter(float left, float right, int after, Test test) const {
  const Span cs = Columns(left, right);
  for (int c = cs.first; c <= cs.last; ++c) {
    for (int i = columnStart_[size_t(c) + 1] - 1; i >= columnStart_[size_t(c)] && columnObjects_[size_t(i)] > after; --i)
      if (test(columnObjects_[size_t(i)])) return true;
  }
  return false;
}

// The update pass's index of the stage objects for the robots' piece passes. Objects move during the
// update pass, so the pass reports each object it has updated, and one whose draw position or box has
// changed since the index was taken is visited by every later query. An object's update moves only itself,
// except the robot's jump onto its base in the edit sub-state, which sends pieces back to their tool slots:
// once an object updates in the edit sub-state the index is given up for the rest of the pass.
class UpdatePassIndexScope {
 public:
  UpdatePassIndexScope();
  ~UpdatePassIndexScope();
  UpdatePassIndexScope(const UpdatePassIndexScope&) = delete;
  UpdatePassIndexScope& operator=(const UpdatePassIndexScope&) = delete;
  void BeforeUpdate();
  void AfterUpdate(size_t position);
};

// Whether a running robot's piece pass acts on objects of this kind (the only ones the index holds).
bool RobotMeetsKind(int kind);

// The list positions, in order, of the stage objects a robot meets whose draw position or box may lie in
// `area`; null
// when no update pass is open or its index was given up (the caller then walks the whole list). The list
// stays valid until the next call.
const std::vector<int>* ObjectsNear(const ObjectBox& area);

// The list positions, in order, of the stage objects of this kind, for passes that act on one kind (the
// robots' trail of carried onigiri); null when no update pass is open or the grids are off (the caller
// then walks the whole list). Taken once per update pass and extended by the objects added since (an
// object's kind never changes and the pass removes none); the list stays valid until the next call.
const std::vector<int>* ObjectsOfKind(int kind);
