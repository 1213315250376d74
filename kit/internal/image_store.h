// Image handles as the loaders see them: decoded pixels in, a drawable handle out. Textures are made and
// destroyed on the main thread only. Pixels given before DxInit (tests, tools) are kept and become a
// texture on the first draw; DxShutdown releases every image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/internal/handle_table.h"
#include "kit/testing/images.h"

namespace kit::detail {

// 8-bit RGBA, rows top-down, width x height x 4 bytes: the same record tests hand in through kit/testing.
using DecodedImage = kit::testing::RgbaImage;

// A new image object with no pixels yet, to be added through SubmitLoad.
std::shared_ptr<HandleObject> NewImageObject();
// Gives an image object its pixels (main thread: this creates the texture when a renderer exists). False,
// with the reason logged, when the size is empty or rgba does not hold width x height x 4 bytes.
bool UploadImagePixels(HandleObject& image, const DecodedImage& pixels);
// Creates a ready image handle from pixels at once (main thread). -1 on failure.
int CreateImageFromPixels(const DecodedImage& pixels);

}  // namespace kit::detail
