// Character settings bytes through the settings parser, as a new-format and as an old-format document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "advtalk/layer/chara_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int32_t format : {kCharaFormatNew, kCharaFormatOld}) {
    const CharaSettingDocument document = ParseCharaSetting(bytes, format);
    for (const CharaPicture& picture : document.pictures) {
      // Accepted pictures keep their face range and cell positions inside 32 bits.
      if (picture.problem.empty() && (picture.sideFaceNum < 1 || picture.width < 0 || picture.faceNum < 0)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
