// The save files' msgpack formats. One table of stored members per file drives both the writer and the
// reader, so the two cannot disagree on order or shape. The reader walks the msgpack items itself, with the
// game's shared msgpack head decoder, and converts as it goes: it allocates nothing whatever the counts in
// the file say, refuses nesting deeper than 8 and any array longer than its member, and tracks the byte
// offset of each item so a refusal says where.
#include "records/save_files.h"

#include <msgpack.hpp>

#include "engine/msgpack_view.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace {

constexpr size_t kMaxDepth = 8;
constexpr int kMaxRank = 4;

// One stored member: its ints in row-major order and the length of each array level; rank 0 is one int.
template <class Int>
struct Field {
  Int* values;
  int rank;
  std::array<uint32_t, kMaxRank> dims;
};

template <class Member, class Int = std::conditional_t<std::is_const_v<Member>, const int, int>>
Field<Int> FieldOf(Member& member) {
  static_assert(std::is_same_v<std::remove_cv_t<std::remove_all_extents_t<Member>>, int>);
  return {reinterpret_cast<Int*>(&member), int(std::rank_v<Member>),
          {uint32_t(std::extent_v<Member, 0>), uint32_t(std::extent_v<Member, 1>),
           uint32_t(std::extent_v<Member, 2>), uint32_t(std::extent_v<Member, 3>)}};
}

// save.dat's twenty elements in file order; Record is stSaveData or const stSaveData.
template <class Record>
auto SaveFields(Record& r) {
  return std::array{FieldOf(r.World),         FieldOf(r.Stage),          FieldOf(r.PlaySeconds),
                    FieldOf(r.UnlockCounts),  FieldOf(r.ClearedStageCount), FieldOf(r.StartCounts),
                    FieldOf(r.BestValues),    FieldOf(r.ClearCounts),    FieldOf(r.SecondClearMarks),
                    FieldOf(r.SelectMapCells), FieldOf(r.InfoBlock),     FieldOf(r.Reserved11),
                    FieldOf(r.Gems),          FieldOf(r.GemsEarned),     FieldOf(r.CollectedFlags),
                    FieldOf(r.ShopPurchases), FieldOf(r.RetryCount),     FieldOf(r.Reserved17),
                    FieldOf(r.GemsSpent),     FieldOf(r.ProgressMark)};
}

// globalsave.dat's fourteen elements in file order.
template <class Record>
auto GlobalFields(Record& r) {
  return std::array{FieldOf(r.SeVolume),   FieldOf(r.BgmVolume),        FieldOf(r.VoiceVolume),
                    FieldOf(r.StageStarts), FieldOf(r.TotalPlaySeconds), FieldOf(r.ScreenMode),
                    FieldOf(r.Reserved6),  FieldOf(r.SlotBlock),        FieldOf(r.Reserved8),
                    FieldOf(r.Reserved9),  FieldOf(r.Reserved10),       FieldOf(r.Reserved11),
                    FieldOf(r.MilestoneFlags), FieldOf(r.EnjoyMode)};
}

// ---- writing ----

// The packer's stream: appends to the file's bytes.
struct ByteSink {
  std::vector<uint8_t>& out;
  void write(const char* bytes, size_t n) { out.insert(out.end(), bytes, bytes + n); }
};
using Packer = msgpack::packer<ByteSink>;

// msgpack's packer already picks the shortest form of every signed int and array header.
void PackLevel(Packer& packer, const Field<const int>& field, int level, const int*& next) {
  if (level == field.rank) {
    packer.pack_int(*next++);
    return;
  }
  packer.pack_array(field.dims[level]);
  for (uint32_t i = 0; i < field.dims[level]; ++i) PackLevel(packer, field, level + 1, next);
}

template <size_t N>
std::vector<uint8_t> PackStampedRecord(const std::array<Field<const int>, N>& fields, size_t expectedBytes) {
  std::vector<uint8_t> out;
  out.reserve(expectedBytes);
  ByteSink sink{out};
  Packer packer(sink);
  packer.pack_uint32(kSaveVersionStamp);
  packer.pack_array(N);
  for (const Field<const int>& field : fields) {
    const int* next = field.values;
    PackLevel(packer, field, 0, next);
  }
  return out;
}

// ---- reading ----

// Bytes of the msgpack item at data[at]. ParseItems has checked the item is complete before the reader
// sees it.
size_t ItemSize(const uint8_t* data, size_t size, size_t at) { return loader::ReadMsgpackHead(data, size, at).bytes; }

// The second object: the record array, converted element by element into the fields as ParseItems feeds
// it the items in file order.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, size_t size, size_t offset, const Field<int>* fields, size_t fieldCount)
      : data_(data), size_(size), offset_(offset), fields_(fields), fieldCount_(fieldCount) {}

  bool visit_positive_integer(uint64_t v) {
    return v <= uint64_t(INT32_MAX) ? Int(int(v)) : Refuse("an integer above 2147483647");
  }
  bool visit_negative_integer(int64_t v) {
    return v >= int64_t(INT32_MIN) ? Int(int(v)) : Refuse("an integer below -2147483648");
  }
  bool visit_nil() { return Other("nil"); }
  bool visit_boolean() { return Other("a boolean"); }
  bool visit_float() { return Other("a float"); }
  bool visit_str() { return Other("a string"); }
  bool visit_bin() { return Other("binary data"); }
  bool visit_ext() { return Other("an extension object"); }
  bool start_array(uint32_t length);
  bool start_array_item() {
    ++frames_[depth_ - 1].item;
    return true;
  }
  bool end_array() { return --depth_, true; }
  bool start_map();
  bool end_map() { return --depth_, true; }
  void parse_error() { Refuse("a byte that starts no msgpack item"); }
  void insufficient_bytes() {
    Refuse(offset_ >= size_ ? "the data ends before the record is complete" : "the data ends inside an item");
  }

  const std::string& Reason() const { return reason_; }
  size_t Offset() const { return offset_; }

 private:
  enum class Kind { Record, Member, Skip };
  // An open array or map: a member's array at level, whose items start at flat index prefix × dims[level].
  struct Frame {
    Kind kind;
    int field;
    int level;
    size_t prefix;
    uint32_t item;  // index of the item being read; starts at UINT32_MAX so the first item is 0
  };
  // What the item about to be read is for.
  struct Slot {
    enum { Record, Skip, Int, Array } kind;
    int field = -1;
    int level = 0;  // of an Array
    size_t prefix = 0;
    int* value = nullptr;  // of an Int
  };

  Slot Next() const;
  bool Int(int v);
  bool Other(const char* what);
  bool Push(Kind kind, int field, int level, size_t prefix);
  bool Refuse(const std::string& what);

  const uint8_t* data_;
  size_t size_;
  size_t offset_;
  const Field<int>* fields_;
  size_t fieldCount_;
  std::array<Frame, kMaxDepth> frames_{};
  size_t depth_ = 0;
  std::string reason_;
};

RecordReader::Slot RecordReader::Next() const {
  if (depth_ == 0) return {Slot::Record};
  const Frame& top = frames_[depth_ - 1];
  if (top.kind == Kind::Skip) return {Slot::Skip};
  if (top.kind == Kind::Record) {
    if (top.item >= fieldCount_) return {Slot::Skip};  // elements past the last member are ignored
    const Field<int>& field = fields_[top.item];
    if (field.rank == 0) return {Slot::Int, int(top.item), 0, 0, field.values};
    return {Slot::Array, int(top.item), 0, 0};
  }
  const Field<int>& field = fields_[top.field];
  const size_t index = top.prefix * field.dims[top.level] + top.item;
  if (top.level + 1 == field.rank) return {Slot::Int, top.field, 0, 0, field.values + index};
  return {Slot::Array, top.field, top.level + 1, index};
}

bool RecordReader::Int(int v) {
  const Slot slot = Next();
  if (slot.kind == Slot::Record) return Refuse("the record is an integer, not an array");
  if (slot.kind == Slot::Array) return Refuse("an integer where an array belongs");
  if (slot.kind == Slot::Int) *slot.value = v;
  offset_ += ItemSize(data_, size_, offset_);
  return true;
}

bool RecordReader::Other(const char* what) {
  const Slot slot = Next();
  if (slot.kind != Slot::Skip) {
    const char* expected = slot.kind == Slot::Int ? "an integer" : "an array";
    return Refuse(std::string(what) + " where " + expected + " belongs");
  }
  offset_ += ItemSize(data_, size_, offset_);
  return true;
}

bool RecordReader::start_array(uint32_t length) {
  const Slot slot = Next();
  switch (slot.kind) {
    case Slot::Record: return Push(Kind::Record, -1, 0, 0);
    case Slot::Skip: return Push(Kind::Skip, -1, 0, 0);
    case Slot::Int: return Refuse("an array where an integer belongs");
    case Slot::Array: break;
  }
  const uint32_t longest = fields_[slot.field].dims[slot.level];
  if (length > longest)
    return Refuse("an array of " + std::to_string(length) + " where at most " + std::to_string(longest) +
                  " belong");
  return Push(Kind::Member, slot.field, slot.level, slot.prefix);
}

bool RecordReader::start_map() {
  const Slot slot = Next();
  if (slot.kind != Slot::Skip) return Other("a map");
  return Push(Kind::Skip, -1, 0, 0);
}

bool RecordReader::Push(Kind kind, int field, int level, size_t prefix) {
  if (depth_ == kMaxDepth) return Refuse("arrays or maps nested deeper than 8");
  frames_[depth_++] = Frame{kind, field, level, prefix, UINT32_MAX};
  offset_ += ItemSize(data_, size_, offset_);
  return true;
}

bool RecordReader::Refuse(const std::string& what) {
  if (!reason_.empty()) return false;
  const Frame* member = nullptr;
  for (size_t i = 0; i < depth_; ++i)
    if (frames_[i].kind == Kind::Record) member = &frames_[i];
  const bool inElement = member && member->item != UINT32_MAX && member->item < fieldCount_;
  reason_ = inElement ? "element " + std::to_string(member->item) + ": " + what : what;
  return false;
}

// One scalar or container header handed to the reader; false when the reader refuses it.
bool Visit(RecordReader& reader, const loader::MsgpackHead& head) {
  using Kind = loader::MsgpackHead::Kind;
  switch (head.kind) {
    case Kind::kNil: return reader.visit_nil();
    case Kind::kBoolean: return reader.visit_boolean();
    case Kind::kInteger:
      return head.negative ? reader.visit_negative_integer(head.signedValue)
                           : reader.visit_positive_integer(head.unsignedValue);
    case Kind::kFloat: return reader.visit_float();
    case Kind::kString: return reader.visit_str();
    case Kind::kBinary: return reader.visit_bin();
    case Kind::kExtension: return reader.visit_ext();
    case Kind::kArray: return reader.start_array(uint32_t(head.children));
    case Kind::kMap: return reader.start_map();
  }
  return false;
}

// Feeds the reader the items of the msgpack value at data[offset], each once its bytes are all there, and
// closes every array or map after its last element. Nothing is allocated whatever the counts say: a count
// larger than the data simply runs into its end. False when the data ends or is malformed (the reader
// says why) or the reader refused an item.
bool ParseItems(const uint8_t* data, size_t size, size_t offset, RecordReader& reader) {
  struct Open {
    bool array;
    uint64_t owed;  // elements still to come
  };
  std::array<Open, kMaxDepth> open{};  // the reader refuses nesting deeper than this
  size_t depth = 0;
  for (;;) {
    if (depth > 0 && open[depth - 1].array) reader.start_array_item();
    const loader::MsgpackHead head = loader::ReadMsgpackHead(data, size, offset);
    if (head.fault == loader::MsgpackHead::Fault::kNoItem) return reader.parse_error(), false;
    if (head.fault != loader::MsgpackHead::Fault::kNone) return reader.insufficient_bytes(), false;
    if (!Visit(reader, head)) return false;
    offset += head.bytes;
    const bool container = head.kind == loader::MsgpackHead::Kind::kArray || head.kind == loader::MsgpackHead::Kind::kMap;
    if (container && head.children > 0) {
      open[depth++] = Open{head.kind == loader::MsgpackHead::Kind::kArray, head.children};
      continue;
    }
    if (container) head.kind == loader::MsgpackHead::Kind::kArray ? reader.end_array() : reader.end_map();
    // The item is complete: so is every container it was the last element of.
    while (depth > 0 && --open[depth - 1].owed == 0) {
      --depth;
      open[depth].array ? reader.end_array() : reader.end_map();
    }
    if (depth == 0) return true;
  }
}

template <size_t N>
bool DecodeStampedRecord(const uint8_t* data, size_t size, const std::array<Field<int>, N>& fields,
                         SaveFileError& error) {
  if (size == 0) return error = {"the file is empty", 0}, false;
  const loader::MsgpackHead stamp = loader::ReadMsgpackHead(data, size, 0);
  const bool cut = stamp.fault == loader::MsgpackHead::Fault::kCut || stamp.fault == loader::MsgpackHead::Fault::kPastTheEnd;
  if (cut || stamp.fault != loader::MsgpackHead::Fault::kNone || stamp.kind != loader::MsgpackHead::Kind::kInteger ||
      stamp.negative) {
    error = {cut ? "the data ends inside the version stamp" : "the first object is not a positive integer", 0};
    return false;
  }
  if (stamp.unsignedValue != uint64_t(kSaveVersionStamp)) {
    error = {"version stamp " + std::to_string(stamp.unsignedValue) + ", not " + std::to_string(kSaveVersionStamp), 0};
    return false;
  }
  RecordReader reader(data, size, stamp.bytes, fields.data(), N);
  try {
    if (ParseItems(data, size, stamp.bytes, reader)) return true;
    error = {reader.Reason().empty() ? "unreadable msgpack" : reader.Reason(), reader.Offset()};
  } catch (const std::exception& e) {  // memory running out while a reason is worded
    error = {std::string("unreadable msgpack (") + e.what() + ")", reader.Offset()};
  }
  return false;
}

}  // namespace

bool DecodeSaveFile(const uint8_t* data, size_t size, stSaveData& record, SaveFileError& error) {
  return DecodeStampedRecord(data, size, SaveFields(record), error);
}

bool DecodeGlobalSaveFile(const uint8_t* data, size_t size, stGlobalSaveData& record, SaveFileError& error) {
  return DecodeStampedRecord(data, size, GlobalFields(record), error);
}

std::vector<uint8_t> EncodeSaveFile(const stSaveData& record) {
  return PackStampedRecord(SaveFields(record), 128 * 1024);
}

std::vector<uint8_t> EncodeGlobalSaveFile(const stGlobalSaveData& record) {
  return PackStampedRecord(GlobalFields(record), 2048);
}

std::vector<uint8_t> EncodeResultSaveFile(const int (&playCounts)[kSaveWorlds][kSaveShortStages],
                                          const int (&reserved)[kSaveWorlds][kSaveShortStages],
                                          const std::string& note) {
  std::vector<uint8_t> out;
  out.reserve(512 + note.size());
  ByteSink sink{out};
  Packer packer(sink);
  packer.pack_uint32(kSaveVersionStamp);
  packer.pack_array(3);
  for (const Field<const int>& table : {FieldOf(playCounts), FieldOf(reserved)}) {
    const int* next = table.values;
    PackLevel(packer, table, 0, next);
  }
  packer.pack_str(static_cast<uint32_t>(note.size()));
  packer.pack_str_body(note.data(), static_cast<uint32_t>(note.size()));
  return out;
}

std::vector<uint8_t> EncodeAchievements(const std::set<int>& ids) {
  std::vector<uint8_t> out;
  ByteSink sink{out};
  Packer packer(sink);
  packer.pack_array(static_cast<uint32_t>(ids.size()));
  for (int id : ids) packer.pack_int(id);
  return out;
}
