// libFuzzer target: message markup texts. Parsing may throw only the markup error; anything else escapes
// and aborts the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "advtalk/MessageMarkupError.h"
#include "advtalk/MessageParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageParser parser(std::string(reinterpret_cast<const char*>(data), size));
  MessageStructureList nodes;
  try {
    parser.ParseAll(nodes);
  } catch (const MessageMarkupError& e) {
    if (e.Offset() > size) __builtin_trap();
    return 0;
  }
  return 0;
}
