// EffectList: the shared, reference-counted list of effects that effect sets and talk objects hold, with
// the checks that keep loops from reaching themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

#include <boost/container/small_vector.hpp>

#include "advtalk/draw/IDrawEffectObject.h"

using EffectPtr = std::shared_ptr<const IDrawEffectObject>;

struct EffectList {
  // Two inline entries: a revealed character's set holds two effects and needs no further allocation.
  boost::container::small_vector<EffectPtr, 2> Entries;
};

// A new, empty list from its pool, held once.
std::shared_ptr<EffectList> CreateEffectList();
// Lets go of one hold; the last hold releases the entries and returns the block to its pool.
void ReleaseEffectList(std::shared_ptr<EffectList>& list);

// Stable by end frame, ascending: entries with equal end frames keep their order, so a character's
// "hide at 0" and "show at 0" pair always ends shown.
void SortByEndFrame(EffectList& list);
// The last entry's end frame (0 for an empty list): an object's total length once its list is sorted.
uint32_t LastEndFrame(const EffectList& list);
// The largest end frame among the entries (0 for none): the period of a loop over the list.
uint32_t LargestEndFrame(const EffectList* list);

// Evaluation descends at most this many loop levels; a loop over a list already nested this deep is refused.
constexpr int kMaxLoopNesting = 32;

// The one error the effect operations throw (besides std::bad_alloc): a loop that would reach the list it
// is appended to, or nest too deep.
class LoopRefusedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses (throws LoopRefusedError) when a loop over `looped` could reach any of `targets`, or, with
// `boundDepth`, when `looped` already nests kMaxLoopNesting loop levels. An iterative walk: a 10,000-deep
// chain costs no stack.
void CheckLoopOver(const EffectList* looped, std::span<const EffectList* const> targets, bool boundDepth);
// The same for every loop entry of `appended` about to join `targets`.
void CheckLoopsJoining(const EffectList* appended, std::span<const EffectList* const> targets);
