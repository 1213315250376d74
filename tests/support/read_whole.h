// A file on disk read whole: tests and the whole-program probe load the generated game data, the content
// sources and what a run left behind with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// The file's bytes; empty when it cannot be opened.
inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same as bytes, for the binary readers.
inline std::vector<uint8_t> ReadWholeBytes(const std::filesystem::path& path) {
  const std::string whole = ReadWhole(path);
  return {whole.begin(), whole.end()};
}

}  // namespace testsupport
