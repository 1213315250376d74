// The stage source compiler and the solution-file parser.
#include "tools/stagewriter/stage_source.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

#include <msgpack.hpp>

namespace stagewriter {
namespace {

// Thrown by the parsing helpers and caught at the two entry points, which prefix the reason with
// the file name and line.
struct SourceError {
  std::string reason;
};

// Class names to the first map id of their kind.
const std::map<std::string, int>& NameTable() {
  // Built once on first use; lookup is exact and case-sensitive, and a class not listed must be
  // given by its number.
  static const std::map<std::string, int> table = {
      {"NormalKarakuriRobo", 1}, {"Onigiri", 6}, {"Ottilie", 7}, {"RoboBase", 8}, {"AttributeAdd", 9},
      {"MedalMaker", 10}, {"Coin", 17}, {"Tutorialobj", 19}, {"SlipBlock", 22}, {"TouchBrakeBlock", 23},
      {"BeltConvear", 24}, {"TogeBall", 36}, {"Toge_Move", 37}, {"WarpPoint", 41}, {"ArrowGear", 43},
      {"BoundFloor", 44}, {"Bomb", 46}, {"LineBlock", 49}, {"LineLift_Line_Start", 56}, {"Toge_Normal", 65},
      {"Toge_Death", 69}, {"AngleBlock", 73}, {"BrakeBlock", 74}, {"BrakeBlock_Fire", 75},
      {"BrakeBlock_Ice", 79}, {"MoveIceBlock", 99}, {"TimeChangeBlock", 114}, {"ScrewTogebar", 120},
      {"AppearBlockSwitch", 127}, {"HiddenBlockSwitch", 128}, {"AppearBlock", 129}, {"HiddenBlock", 130},
      {"ColorSwitch", 131}, {"TogeGear", 142}, {"IceBlock_melt", 143}, {"Togeball_Bar", 144}, {"Hasigo", 150},
      {"ColorBlock", 151}, {"Hasigo_Move", 157}, {"Hasigo_Kasoku", 158}, {"ItemBlock", 164},
      {"ColorSwitch_Shot", 174}, {"NormalDoor", 200}, {"ScreenOutChangeMap", 201}, {"WorldSelectDoor", 202},
      {"ShortMessageObj", 208}, {"ChuukanPoint", 209}, {"SecretMoonHintobj", 215}, {"StageSelect_Stage", 240},
      {"StaffRollObj", 247}, {"StaffRollEvent", 248}, {"TalkTestObj", 270}, {"PlayerStart", 300},
  };
  return table;
}

// Split by type because Pack writes elements 9-12 as float32 and all others as integers, in index
// order.
struct ObjectLine {
  int ints[18] = {};  // elements 0-8 and 13-17
  float floats[4] = {};  // elements 9-12
};

struct MapBlock {
  int width = 0, height = 0, index = 0;
  std::vector<int> chips;
  std::vector<ObjectLine> objects;
};

struct Stage {
  // world stays -1 until a "stage" line sets it, which is how Run detects a missing one.
  int world = -1, stage = -1, background = 0, chipSet = 0;
  std::string title;
  std::vector<MapBlock> maps;
};

// Splits a line into words; a quoted word keeps its spaces, "#" outside quotes ends the line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : line) {
    if (quoted) {
      // Inside quotes every character, '#' and spaces included, joins the word until the closing
      // quote.
      if (c == '"') quoted = false;
      else word += c;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      // A quote opens or continues a word, so "" gives an empty word and a"b c" gives the one word
      // ab c.
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // Tabs and carriage returns separate words too, so CRLF sources split like LF ones.
      if (inWord) words.push_back(word), word.clear(), inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) throw SourceError{"a quote is not closed"};
  if (inWord) words.push_back(word);
  return words;
}

long Integer(const std::string& word) {
  char* end = nullptr;
  // errno is cleared first because strtol only sets it, on overflow.
  errno = 0;
  const long v = std::strtol(word.c_str(), &end, 10);
  // The whole word must be a signed decimal inside the 32-bit range even where long is 64-bit:
  // "12x" and "3000000000" both fail.
  if (word.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    throw SourceError{"\"" + word + "\" is not an integer"};
  return v;
}

float Number(const std::string& word) {
  char* end = nullptr;
  const float v = std::strtof(word.c_str(), &end);
  // Any form strtof accepts passes, exponents such as 1e3 included.
  if (word.empty() || *end != '\0') throw SourceError{"\"" + word + "\" is not a number"};
  return v;
}

void Expect(const std::vector<std::string>& w, size_t count) {
  // The count excludes the keyword: Expect(w, 3) on "stage 1" reports "takes 2 values".
  if (w.size() != count) throw SourceError{"\"" + w[0] + "\" takes " + std::to_string(count - 1) + " values"};
}

// "<c>"=<value> entries of a map line.
std::map<char, int> Legend(const std::vector<std::string>& w, size_t from) {
  std::map<char, int> legend;
  for (size_t i = from; i < w.size(); ++i) {
    const size_t eq = w[i].rfind('=');
    // The last '=' must sit at index 1, so the key is one character and may itself be '=': "x=-3"
    // maps 'x' to -3, "==3" maps '=' to 3, "x==3" fails.
    if (eq != 1) throw SourceError{"legend entry \"" + w[i] + "\" is not <character>=<value>"};
    // A later entry for the same character replaces an earlier one.
    legend[w[i][0]] = static_cast<int>(Integer(w[i].substr(2)));
  }
  return legend;
}

void SetObjectValue(ObjectLine& o, const std::string& key, const std::string& value) {
  // The named floats fill elements 9-12 in order; vN keys skip element 3 (the id), so v11 is
  // element 4, and 16-17 (column, row) have no key, so pairs cannot overwrite them.
  static const std::map<std::string, int> kFloats = {{"speed", 0}, {"state", 1}, {"A", 2}, {"B", 3}};
  static const std::map<std::string, int> kInts = {{"v8", 0},  {"v9", 1},  {"v10", 2}, {"v11", 4},
                                                    {"v12", 5}, {"v13", 6}, {"v14", 7}, {"v15", 8},
                                                    {"v5", 13}, {"v6", 14}, {"v7", 15}};
  // A key given twice keeps its last value.
  if (auto f = kFloats.find(key); f != kFloats.end()) o.floats[f->second] = Number(value);
  else if (auto i = kInts.find(key); i != kInts.end()) o.ints[i->second] = static_cast<int>(Integer(value));
  else throw SourceError{"unknown object value \"" + key + "\""};
}

ObjectLine ReadObject(const std::vector<std::string>& w) {
  // The keyword, id, column and row make four words and the rest come in key-value pairs, hence an
  // even count.
  if (w.size() < 4 || w.size() % 2 != 0) throw SourceError{"object takes an id, a column, a row and value pairs"};
  ObjectLine o;
  const auto named = NameTable().find(w[1]);
  // A class name wins; otherwise a word starting with a digit or '-' is a raw id, so "object 46 3
  // 4" and "object Bomb 3 4" give the same id.
  if (named != NameTable().end()) o.ints[3] = named->second;
  else if (!w[1].empty() && (std::isdigit(static_cast<unsigned char>(w[1][0])) || w[1][0] == '-'))
    o.ints[3] = static_cast<int>(Integer(w[1]));
  else throw SourceError{"unknown object \"" + w[1] + "\""};
  // Column and row go to the last two elements.
  o.ints[16] = static_cast<int>(Integer(w[2]));
  o.ints[17] = static_cast<int>(Integer(w[3]));
  for (size_t i = 4; i < w.size(); i += 2) SetObjectValue(o, w[i], w[i + 1]);
  return o;
}

// Reads the source line by line and counts lines so a SourceError can be placed; Map takes grid
// rows itself through Next, so they are counted but never parsed as statements.
class Parser {
 public:
  explicit Parser(const std::string& text) : in_(text) {}

  Stage Run() {
    std::string line;
    while (Next(line)) {
      const std::vector<std::string> w = Words(line);
      if (w.empty()) continue;
      Statement(w);
    }
    if (stage_.world < 0) throw SourceError{"no \"stage\" line"};
    if (stage_.maps.empty()) throw SourceError{"no map"};
    return std::move(stage_);
  }
  // After a throw this is the line being read, a grid row included.
  int Line() const { return line_; }

 private:
  bool Next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++line_;
    return true;
  }
  void Statement(const std::vector<std::string>& w) {
    // stage, title, background and chipset may repeat; the last occurrence wins.
    if (w[0] == "stage") {
      Expect(w, 3);
      stage_.world = static_cast<int>(Integer(w[1]));
      stage_.stage = static_cast<int>(Integer(w[2]));
    } else if (w[0] == "title") {
      Expect(w, 2);
      stage_.title = w[1];
    } else if (w[0] == "background") {
      Expect(w, 2);
      stage_.background = static_cast<int>(Integer(w[1]));
    } else if (w[0] == "chipset") {
      Expect(w, 2);
      stage_.chipSet = static_cast<int>(Integer(w[1]));
    } else if (w[0] == "map") {
      Map(w);
    } else if (w[0] == "object") {
      // An object belongs to the most recent map line.
      if (stage_.maps.empty()) throw SourceError{"an object before any map"};
      stage_.maps.back().objects.push_back(ReadObject(w));
    } else {
      throw SourceError{"unknown statement \"" + w[0] + "\""};
    }
  }
  void Map(const std::vector<std::string>& w) {
    // Fixed layout: map <w> <h> index <n> chips, with legend entries from word 6 on.
    if (w.size() < 6 || w[3] != "index" || w[5] != "chips") throw SourceError{"map takes <w> <h> index <n> chips ..."};
    MapBlock map;
    map.width = static_cast<int>(Integer(w[1]));
    map.height = static_cast<int>(Integer(w[2]));
    map.index = static_cast<int>(Integer(w[4]));
    // A zero height reads no rows; a zero width demands rows that are empty after trimming.
    if (map.width < 0 || map.height < 0 || map.width > 1000 || map.height > 1000)
      throw SourceError{"map size out of 0..1000"};
    const std::map<char, int> legend = Legend(w, 6);
    std::string row;
    for (int r = 0; r < map.height; ++r) {
      // Rows bypass Words, so '#' and quotes in a row are plain characters for the legend.
      if (!Next(row)) throw SourceError{"the grid ends after " + std::to_string(r) + " rows"};
      while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.pop_back();
      if (static_cast<int>(row.size()) != map.width)
        throw SourceError{"grid row of " + std::to_string(row.size()) + " characters, expected " +
                          std::to_string(map.width)};
      for (char c : row) {
        const auto entry = legend.find(c);
        if (entry == legend.end()) throw SourceError{std::string("character '") + c + "' has no legend entry"};
        // Chips are stored row by row, width × height in all: a 3 × 2 map gives six chips, its
        // second row starting at index 3.
        map.chips.push_back(entry->second);
      }
    }
    stage_.maps.push_back(std::move(map));
  }

  std::istringstream in_;
  int line_ = 0;
  Stage stage_;
};

// Always the float32 form: the packer would write an integral float as an integer.
void PackFloat32(msgpack::sbuffer& buffer, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  // 0xCA is the MessagePack float32 marker and the four bytes follow big-endian, so 1.0f is
  // written CA 3F 80 00 00.
  const char bytes[5] = {static_cast<char>(0xCA), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 8), static_cast<char>(bits)};
  // Written straight into the buffer between the packer's calls, which keeps order because the
  // packer appends to the same sbuffer.
  buffer.write(bytes, 5);
}

// Integers go in their shortest form (the packer picks it), floats as float32.
std::vector<uint8_t> Pack(const Stage& s) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  // Five top-level elements: the maps, then 0, the title, an empty string and 0.
  p.pack_array(5);
  p.pack_array(static_cast<uint32_t>(s.maps.size()));
  for (const MapBlock& m : s.maps) {
    // Thirteen elements in order: empty string, 0, background, height, index, chips, 0, empty
    // string, objects, 0, chip set, 0, width.
    p.pack_array(13);
    p.pack(std::string()), p.pack(0), p.pack(s.background), p.pack(m.height), p.pack(m.index);
    p.pack_array(static_cast<uint32_t>(m.chips.size()));
    // Each chip is wrapped in its own one-element array.
    for (int chip : m.chips) p.pack_array(1), p.pack(chip);
    p.pack(0), p.pack(std::string());
    p.pack_array(static_cast<uint32_t>(m.objects.size()));
    for (const ObjectLine& o : m.objects) {
      p.pack_array(18);
      for (int i = 0; i < 9; ++i) p.pack(o.ints[i]);
      for (float f : o.floats) PackFloat32(buffer, f);
      for (int i = 13; i < 18; ++i) p.pack(o.ints[i]);
    }
    p.pack(0), p.pack(s.chipSet), p.pack(0), p.pack(m.width);
  }
  p.pack(0), p.pack(s.title), p.pack(std::string()), p.pack(0);
  const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
  return std::vector<uint8_t>(data, data + buffer.size());
}

}  // namespace

bool CompileStageSource(const std::string& text, const std::string& name, std::vector<uint8_t>& out,
                        std::string& error) {
  // Created outside the try so its line count is still readable in the handler.
  Parser parser(text);
  try {
    // out is assigned only when parsing succeeded; on an error it keeps its old contents.
    out = Pack(parser.Run());
    return true;
  } catch (const SourceError& e) {
    // Formatted as <name>:<line>: <reason>; a missing stage or map is reported at the last line of
    // the text.
    error = name + ":" + std::to_string(parser.Line()) + ": " + e.reason;
    return false;
  }
}

bool ParseSolution(const std::string& text, const std::string& name, std::vector<SolutionMove>& moves,
                   std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Cleared up front, so after an error the moves of earlier lines remain.
  moves.clear();
  try {
    while (std::getline(in, line)) {
      ++number;
      const std::vector<std::string> w = Words(line);
      // Blank lines and lines holding only a # comment are skipped.
      if (w.empty()) continue;
      SolutionMove move;
      move.verb = w[0];
      size_t next = 1;
      // Reads column and row into out[0] and out[1]; after the word "slot" it sets fromSlot, puts
      // the next number in out[0] and leaves out[1] as it was: "turn 4 7" gives 4, 7, "turn slot
      // 2" gives slot 2.
      auto place = [&](int* out) {
        if (w[next] == "slot") move.fromSlot = true;
        else out[0] = static_cast<int>(Integer(w[next]));
        out[move.fromSlot ? 0 : 1] = static_cast<int>(Integer(w[next + 1]));
        next += 2;
      };
      if (move.verb == "drag") {
        // Words 1-2 are the place and 3-4 the target, so "drag slot 2 5 6" and "drag 1 1 5 6" both
        // have five words.
        if (w.size() != 5) throw SourceError{"drag takes a place, a column and a row"};
        place(move.place);
        move.target[0] = static_cast<int>(Integer(w[3]));
        move.target[1] = static_cast<int>(Integer(w[4]));
      } else if (move.verb == "turn") {
        if (w.size() != 3) throw SourceError{"turn takes a place"};
        place(move.place);
      } else if (move.verb == "wait") {
        if (w.size() != 2) throw SourceError{"wait takes a frame count"};
        move.frames = static_cast<int>(Integer(w[1]));
      } else if (move.verb != "start" || w.size() != 1) {
        throw SourceError{"unknown move \"" + line + "\""};
      }
      moves.push_back(move);
    }
  } catch (const SourceError& e) {
    // Same format as stage errors, with the solution's line number.
    error = name + ":" + std::to_string(number) + ": " + e.reason;
    return false;
  }
  return true;
}

}  // namespace stagewriter
