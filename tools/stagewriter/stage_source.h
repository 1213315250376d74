// Stage sources: the text form of a stage file (header, maps with a character grid and its legend, one
// line per object) compiled into the msgpack bytes the game reads. Shared by the stagewriter tool, the
// tests, the benchmarks and the fuzz corpus, so every stage file comes from one writer.
//
//   stage <world> <stage>
//   title "<text>"                    optional
//   background <id>
//   chipset <id>                      optional; 0 = use the background id
//   map <width> <height> index <n> chips "<c>"=<value> ...
//   <height rows of width characters, each with a legend entry>
//   object <id or class name> <column> <row> [<name> <value>]...
//
// Object value names: state, speed, A, B (floats, elements 10, 9, 11, 12), v8 v9 v10 (elements 0-2),
// v11..v15 (elements 4-8), v5 v6 v7 (elements 13-15); unnamed values are 0. "#" outside a grid row and
// outside quotes starts a comment. The same source gives the same bytes on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stagewriter {

// Compiles a source; on failure returns false and error holds "<name>:<line>: <reason>".
bool CompileStageSource(const std::string& text, const std::string& name, std::vector<uint8_t>& out,
                        std::string& error);

// One move of a solution file: drag <place> <column> <row> | turn <place> | start | wait <frames>, a place
// being "slot <n>" or "<column> <row>".
struct SolutionMove {
  std::string verb;
  bool fromSlot = false;
  int place[2] = {};  // slot in place[0], or column and row
  int target[2] = {};
  int frames = 0;
};
bool ParseSolution(const std::string& text, const std::string& name, std::vector<SolutionMove>& moves,
                   std::string& error);

}  // namespace stagewriter
