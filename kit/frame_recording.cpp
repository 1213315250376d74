// Headless drawing kept as renderer operations and run only when pixels are read; see
// kit/internal/frame_recording.h.
#include "kit/internal/frame_recording.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/testing/headless.h"

namespace kit::detail {
namespace {

// Presented frames kept at most: frames that never clear the back buffer pile up until then.
constexpr size_t kMaxPresentedFrames = 4;
// Vertices (20 bytes each) and operations kept at most over all frames, whatever the frames do.
constexpr size_t kMaxVertices = size_t(1) << 20;
constexpr size_t kMaxOperations = size_t(1) << 16;

enum class OpKind : uint8_t { Clear, Box, QuadRun, Fan, Pieces };

struct Op {
  OpKind kind = OpKind::Clear;
  bool fill = false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_Color color{0, 0, 0, 0};
  SDL_Rect rect{0, 0, 0, 0};
  // The frame's vertices (and indices, for a fan) this operation draws; the pieces' four corners.
  int firstVertex = 0, vertexCount = 0;
  int firstIndex = 0, indexCount = 0;
  TextureRef texture;  // sampled; null for a clear or a box
  TextureRef target;   // drawn into; null for the back buffer
};

// The operations between two presents, or since the last one. Kept for reuse once dropped, with their
// storage, so frames stop allocating after the first few.
struct Frame {
  std::vector<Op> ops;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  size_t live = 0;  // ops before this one were run or dropped

  bool Idle() const { return live == ops.size(); }
  void Clear() {
    ops.clear();
    vertices.clear();
    indices.clear();
    live = 0;
  }
};

struct Recording {
  bool on = false;
  bool keepPresented = false;
  bool presented = false;        // a frame was presented this session
  bool presentedCopied = false;  // the presented-frame copy holds the frame last presented
  bool presentedLost = false;    // the frame last presented was drawn over with no copy taken
  bool drawnSincePresent = false;
  TextureRef target;
  // The presented frames still kept, oldest first, then the frame being drawn (always there while on).
  std::vector<std::unique_ptr<Frame>> frames;
  std::vector<std::unique_ptr<Frame>> spare;
  size_t keptVertices = 0;  // in the presented frames kept
  size_t keptOps = 0;
};

// Never destroyed: textures released while the program's statics are torn down may still flush a run of
// quads into it, and dropping its textures then would reach a renderer already gone.
Recording& rec = *new Recording();

Frame& Drawing() { return *rec.frames.back(); }

std::unique_ptr<Frame> TakeFrame() {
  if (rec.spare.empty()) return std::make_unique<Frame>();
  std::unique_ptr<Frame> frame = std::move(rec.spare.back());
  rec.spare.pop_back();
  return frame;
}

void Recycle(std::unique_ptr<Frame> frame) {
  frame->Clear();
  rec.spare.push_back(std::move(frame));
}

// Runs one operation, choosing its target first when it is not the one chosen last.
void Run(const Frame& frame, const Op& op, const TextureHold*& chosen) {
  if (op.target.get() != chosen) {
    RunSelectTarget(op.target.get());
    chosen = op.target.get();
  }
  const SDL_Vertex* vertices = frame.vertices.data() + op.firstVertex;
  bool ok = true;
  switch (op.kind) {
    case OpKind::Clear: RunClear(op.color); break;
    case OpKind::Box: RunBox(op.blend, op.color, op.rect, op.fill); break;
    case OpKind::QuadRun: ok = RunQuadRun(*op.texture, op.blend, op.scale, vertices, op.vertexCount); break;
    case OpKind::Fan:
      ok = RunFan(*op.texture, op.blend, op.scale, vertices, op.vertexCount,
                  frame.indices.data() + op.firstIndex, op.indexCount);
      break;
    case OpKind::Pieces: {
      const SDL_Vertex corners[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
      ok = RunPieces(*op.texture, op.blend, op.scale, corners);
      break;
    }
  }
  if (!ok) ReportDrawingFailure();
}

// Runs ops [from, to) of the frame; with targetsOnly, only those drawing into a render target (the back
// buffer's are dead). Leaves the renderer on the back buffer.
void RunOps(const Frame& frame, size_t from, size_t to, bool targetsOnly) {
  const RendererTimeScope timed;
  const TextureHold* chosen = nullptr;
  for (size_t i = from; i < to; ++i)
    if (!targetsOnly || frame.ops[i].target) Run(frame, frame.ops[i], chosen);
  if (chosen) RunSelectTarget(nullptr);
}

void DropPresentedFrame() {
  rec.keptVertices -= rec.frames.front()->vertices.size();
  rec.keptOps -= rec.frames.front()->ops.size();
  Recycle(std::move(rec.frames.front()));
  rec.frames.erase(rec.frames.begin());
}

// Runs the presented frames kept: the renderer then holds the frame last presented.
void RunPresentedFrames() {
  while (rec.frames.size() > 1) {
    Frame& frame = *rec.frames.front();
    RunOps(frame, frame.live, frame.ops.size(), false);
    DropPresentedFrame();
  }
}

// Runs what is being drawn: the renderer then holds everything drawn so far.
void RunDrawing() {
  Frame& frame = Drawing();
  RunOps(frame, frame.live, frame.ops.size(), false);
  frame.Clear();
}

// Before anything drawn since the last present reaches the renderer: the frame last presented is copied
// when wanted, else it is lost.
void LeavePresentedFrame() {
  if (!rec.presented || rec.presentedCopied || rec.presentedLost) return;
  if (!rec.keepPresented) {
    rec.presentedLost = true;
    return;
  }
  RunPresentedFrames();
  rec.presentedCopied = CopyPresentedFrame();
  rec.presentedLost = !rec.presentedCopied;
}

// Everything before the latest full clear of the back buffer among the presented frames no longer shows:
// the back buffer's operations there are dropped unrun, the render targets' are run (a target may be
// sampled later).
void DropDeadOperations() {
  for (size_t f = rec.frames.size() - 1; f-- > 0;) {
    Frame& frame = *rec.frames[f];
    for (size_t i = frame.ops.size(); i-- > frame.live;) {
      const Op& op = frame.ops[i];
      if (op.kind != OpKind::Clear || op.target) continue;
      while (f > 0) {
        Frame& older = *rec.frames.front();
        RunOps(older, older.live, older.ops.size(), true);
        DropPresentedFrame();
        --f;
      }
      RunOps(frame, frame.live, i, true);
      frame.live = i;
      return;
    }
  }
}

// Keeps what is recorded bounded while a frame is drawn.
void BoundDrawing() {
  const Frame& frame = Drawing();
  if (rec.keptVertices + frame.vertices.size() > kMaxVertices || rec.keptOps + frame.ops.size() > kMaxOperations)
    RenderRecorded();
}

Op& AddOp(OpKind kind) {
  rec.drawnSincePresent = true;
  Frame& frame = Drawing();
  frame.ops.emplace_back();
  Op& op = frame.ops.back();
  op.kind = kind;
  op.target = rec.target;
  return op;
}

void AddVertices(Op& op, const SDL_Vertex* vertices, int count) {
  Frame& frame = Drawing();
  op.firstVertex = static_cast<int>(frame.vertices.size());
  op.vertexCount = count;
  frame.vertices.insert(frame.vertices.end(), vertices, vertices + count);
}

}  // namespace

void StartFrameRecording(bool keepPresented) {
  StopFrameRecording();
  rec.on = true;
  rec.keepPresented = keepPresented;
  rec.frames.push_back(TakeFrame());
}

void StopFrameRecording() {
  while (!rec.frames.empty()) {
    Recycle(std::move(rec.frames.back()));
    rec.frames.pop_back();
  }
  rec.target.reset();
  rec.on = rec.keepPresented = rec.presented = rec.presentedCopied = rec.presentedLost = false;
  rec.drawnSincePresent = false;
  rec.keptVertices = rec.keptOps = 0;
}

bool FrameRecordingOn() { return rec.on; }

void RecordTarget(const TextureRef& target) { rec.target = target; }

const TextureRef& RecordedTarget() { return rec.target; }

void RecordClear(SDL_Color color) {
  AddOp(OpKind::Clear).color = color;
  BoundDrawing();
}

void RecordBox(SDL_BlendMode blend, SDL_Color color, const SDL_Rect& rect, bool fill) {
  Op& op = AddOp(OpKind::Box);
  op.blend = blend;
  op.color = color;
  op.rect = rect;
  op.fill = fill;
  BoundDrawing();
}

void RecordQuadRun(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                   int vertexCount) {
  Op& op = AddOp(OpKind::QuadRun);
  op.texture = texture;
  op.blend = blend;
  op.scale = scale;
  AddVertices(op, vertices, vertexCount);
  BoundDrawing();
}

void RecordFan(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
               int vertexCount, const int* indices, int indexCount) {
  Op& op = AddOp(OpKind::Fan);
  op.texture = texture;
  op.blend = blend;
  op.scale = scale;
  AddVertices(op, vertices, vertexCount);
  Frame& frame = Drawing();
  op.firstIndex = static_cast<int>(frame.indices.size());
  op.indexCount = indexCount;
  frame.indices.insert(frame.indices.end(), indices, indices + indexCount);
  BoundDrawing();
}

void RecordPieces(const TextureRef& texture, SDL_BlendMode blend, SDL_ScaleMode scale,
                  const SDL_Vertex (&corners)[4]) {
  Op& op = AddOp(OpKind::Pieces);
  op.texture = texture;
  op.blend = blend;
  op.scale = scale;
  AddVertices(op, corners, 4);
  BoundDrawing();
}

void RecordPresent() {
  if (!rec.drawnSincePresent) {
    // Nothing drawn since the last present: the same frame again, and a copy of it still holds.
    rec.presented = true;
    return;
  }
  rec.presented = true;
  rec.presentedCopied = rec.presentedLost = false;
  rec.drawnSincePresent = false;
  rec.keptVertices += Drawing().vertices.size();
  rec.keptOps += Drawing().ops.size();
  rec.frames.push_back(TakeFrame());
  DropDeadOperations();
  if (rec.frames.size() - 1 > kMaxPresentedFrames || rec.keptVertices > kMaxVertices ||
      rec.keptOps > kMaxOperations)
    RunPresentedFrames();
}

void RenderRecorded() {
  if (!rec.on) return;
  if (!Drawing().Idle()) LeavePresentedFrame();
  RunPresentedFrames();
  RunDrawing();
}

void RenderRecordedBeforeChange() {
  if (!rec.on) return;
  LeavePresentedFrame();
  RunPresentedFrames();
  RunDrawing();
  rec.drawnSincePresent = true;  // the back buffer changes: the next present shows it as it is then
}

bool RenderPresentedFrame() {
  if (!rec.on || !rec.presented || rec.presentedLost) return false;
  if (rec.presentedCopied) return true;
  RunPresentedFrames();
  rec.presentedCopied = CopyPresentedFrame();
  rec.presentedLost = !rec.presentedCopied;
  return rec.presentedCopied;
}

}  // namespace kit::detail

namespace kit::testing {

int RecordedOperations() {
  size_t count = 0;
  for (const auto& frame : detail::rec.frames) count += frame->ops.size() - frame->live;
  return static_cast<int>(count);
}

}  // namespace kit::testing
