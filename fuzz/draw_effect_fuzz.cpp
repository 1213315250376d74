// libFuzzer target: talk effects and objects driven by a program decoded from the input, with the raw
// values a script can pass (NaN, infinities, 0xFFFFFFFF, INT_MIN). Only the loop refusal may be thrown, and
// every pooled block must be released once the program's objects are gone.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "shell/game_hooks.h"

namespace {

// Work per input stays bounded: every loop can multiply the effects evaluated per frame, every AddDrawEffect
// of a shared set doubles its list.
constexpr int kMaxOps = 256, kMaxLoops = 12, kMaxAdds = 6;

// Reads past the end give 0, so a short input still runs a whole program, ending in zero operands.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool Done() const { return p_ == end_; }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  template <class T>
  T Raw() {
    // Missing bytes stay zero. memcpy puts the bytes into T in host byte order without needing
    // alignment.
    T value{};
    uint8_t bytes[sizeof(T)] = {};
    for (auto& b : bytes) b = Byte();
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  // A byte below 8 picks an edge value; anything else reads the raw bytes.
  uint32_t U32() {
    static const uint32_t kEdges[] = {0, 1, 29, 30, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    const uint8_t pick = Byte();
    // One pick byte, then four raw bytes only when the pick is 8 or above. For example, 05 gives
    // 0x80000000, and 09 AA BB CC DD gives those four bytes as the value.
    return pick < 8 ? kEdges[pick] : Raw<uint32_t>();
  }
  int32_t I32() { return int32_t(U32()); }
  double Double() {
    static const double kEdges[] = {0, -0.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(), 3.14159};
    const uint8_t pick = Byte();
    return pick < 8 ? kEdges[pick] : Raw<double>();
  }
  // Each double edge, NaN and the infinities included, reaches the float callers through this
  // conversion.
  float Float() { return float(Double()); }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

struct World {
  stImageSet image;
  stMessageWindowSetting setting;
  // Four shared effect sets, picked by index, so several objects and loops can refer to the same
  // set.
  std::vector<DrawEffect> sets = std::vector<DrawEffect>(4);
  std::vector<DrawObjectPtr> objects;
  std::shared_ptr<ImageDrawObject> firstImage;
  ADVDrawList list{std::make_shared<DrawPhysicalLayer>(), std::make_shared<FontPhysicalLayer>()};
  int loops = 0, adds = 0;

  World() {
    // A nonzero handle is enough for the image objects' sprites to be queued.
    image.Handles = {1};
    firstImage = MakeImageDrawObject({10, 20}, &image, {0, 0, 32, 32}, 0xFFFFFFFF, false);
    auto group = MakeMultiDrawObject({300, 400});
    group->AddChild(MakeImageDrawObject({0, 0}, &image, {0, 0, 16, 16}, 0xFFFFFFFF, false));
    group->AddChild(MakeImageDrawObject({4, 4}, &image, {16, 0, 16, 16}, 0xFFFFFFFF, true));
    auto text = MakeStringDrawObject({50, 60});
    text->AddLaidOutChild(MakeTextCHANGESPIRITObject(26, 0x8000, 0xFFFF0000));
    text->AddLaidOutChild(MakeTextDrawObject({50, 60}, "\xE3\x81\x82", 3));
    text->AddLaidOutChild(MakeTextDrawObject({76, 60}, "a", 1));
    auto sentence = MakeSentStringDrawObject({0, 0}, &setting);
    sentence->AddLaidOutChild(MakeTextDrawObject({0, 0}, "b", 1));
    sentence->SetRevealCountdown(40);
    // This order fixes which object each index byte picks. The group, the text and the sentence
    // have children, so effects also reach nested objects.
    objects = {firstImage, group, text, sentence, MakeNullDrawObject()};
    // Each object is listed at a priority equal to its index.
    for (size_t i = 0; i < objects.size(); ++i) list.Add(int32_t(i), objects[i]);
  }

  // The index is a byte mod 4, so two picks can land on the same set.
  DrawEffect& Set(Input& in) { return sets[in.Byte() % sets.size()]; }
  IDrawObject& Object(Input& in) { return *objects[in.Byte() % objects.size()]; }
};

void RunBuilder(World& w, Input& in, uint8_t op) {
  DrawEffect& e = w.Set(in);
  // start and duration are read before the switch, so every builder takes its operands in the same
  // order.
  const uint32_t start = in.U32(), duration = in.U32();
  switch (op % 8) {
    case 0: e.move(start, duration, in.I32(), in.I32(), in.I32()); break;
    case 1: e.movePersistent(start, duration, in.I32(), in.I32(), in.I32()); break;
    case 2: e.rotate(start, duration, in.Double(), in.I32()); break;
    case 3: e.rotatePersistent(start, duration, in.Double(), in.I32()); break;
    case 4: e.alpha(start, duration, in.I32(), in.I32()); break;
    case 5: e.alphaPersistent(start, duration, in.I32(), in.I32()); break;
    case 6: e.color(start, duration, in.I32(), in.I32()); break;
    default: e.colorPersistent(start, duration, in.I32(), in.I32()); break;
  }
}

void RunLoop(World& w, Input& in, bool persistent) {
  DrawEffect& e = w.Set(in);
  // Can be the same set as e, which makes a set loop over itself.
  const DrawEffect& over = w.Set(in);
  const uint32_t start = in.U32(), count = in.U32();
  // The budget is checked after the operands are read, so the rest of the program reads the same
  // bytes whether or not the loop runs.
  if (++w.loops > kMaxLoops) return;
  try {
    // Only LoopRefusedError is caught; any other exception escapes and ends the run.
    persistent ? e.loopPersistent(start, over) : e.loop(start, count, over);
  } catch (const LoopRefusedError&) {
  }
}

void RunObjectOp(World& w, Input& in, uint8_t op) {
  IDrawObject& object = w.Object(in);
  switch (op % 10) {
    case 0: object.SetDrawEffect(w.Set(in)); break;
    case 1:
      // Each AddDrawEffect of a shared set can double its list, so only kMaxAdds are allowed per
      // input.
      if (++w.adds > kMaxAdds) break;
      try {
        object.AddDrawEffect(w.Set(in));
      } catch (const LoopRefusedError&) {
      }
      break;
    case 2: object.ClearEffect(); break;
    case 3: object.SetFinal(); break;
    case 4: object.SetDelete(in.I32()); break;
    case 5: {
      const uint8_t length = in.Byte() % 16;
      std::string text;
      for (int i = 0; i < length; ++i) text += char(in.Byte());
      // A length of 15 passes a null pointer in place of the text.
      object.SetColor(length == 15 ? nullptr : text.c_str());
      break;
    }
    case 6: object.Update(in.U32()); break;
    case 7: object.Step(in.Byte() & 1); break;
    // Only the low 8 bits of the value become the alpha.
    case 8: object.SetAlpha(uint8_t(in.U32())); object.SetAngle(in.Double()); break;
    default: object.SetPos(CADVPoint(in.Float(), in.Float())); break;
  }
}

void RunListOp(World& w, Input& in, uint8_t op) {
  switch (op % 6) {
    case 0: w.list.StepObjects(in.Byte() & 1); break;
    case 1: w.list.Draw(); SortDrawQueue(); ResetDrawQueueState(); break;
    case 2: w.list.SetPriority(in.I32(), w.objects[in.Byte() % w.objects.size()]); break;
    // % keeps the sign, so priorities from -7 to 7 reach Hide and Show.
    case 3: w.list.HidePriority(in.I32() % 8); break;
    case 4: w.list.ShowPriority(in.I32() % 8); break;
    default: {
      // SetSrcRect hands back firstImage's source rectangle by reference, so the five floats are
      // written straight into it.
      CADVRect& source = w.firstImage->SetSrcRect();
      source.set(in.Float(), in.Float(), in.Float(), in.Float(), in.Float());
      break;
    }
  }
}

// The low part of the op byte (op % 6) picks a group, and op / 6 picks the operation within it.
// For example, 200 gives 200 % 6 = 2, a loop, with (200 / 6) & 1 = 33 & 1 = 1, so it is
// persistent.
void Run(const uint8_t* data, size_t size) {
  World w;
  Input in(data, size);
  for (int ops = 0; ops < kMaxOps && !in.Done(); ++ops) {
    const uint8_t op = in.Byte();
    switch (op % 6) {
      case 0: case 1: RunBuilder(w, in, op / 6); break;
      case 2: RunLoop(w, in, (op / 6) & 1); break;
      case 3: case 4: RunObjectOp(w, in, op / 6); break;
      default: RunListOp(w, in, op / 6); break;
    }
  }
  // A last step and draw run every pending effect once more. Resetting the queue state keeps this
  // input's sprites from reaching the next one.
  w.list.StepObjects(false);
  w.list.Draw();
  SortDrawQueue();
  ResetDrawQueueState();
}

}  // namespace

// The globals kept outside a record get their start values, as at the game's start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetProgramStartValues(ProgramStart::kHarness);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Taken before the World exists. The World is destroyed when Run returns, so every block its
  // objects took must be back by then.
  const size_t baseline = adv_pool::LiveBlocksTotal();
  Run(data, size);
  if (adv_pool::LiveBlocksTotal() != baseline) __builtin_trap();  // a cycle or a leak keeps blocks alive
  return 0;
}
