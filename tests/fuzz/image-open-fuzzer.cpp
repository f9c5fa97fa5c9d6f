// libFuzzer target: arbitrary bytes opened as a PE image and as a bare
// metadata blob; whatever the reader accepts is read in full through the
// unchecked accessors. Any sanitizer report or crash is a finding.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "fuzz-context.h"
#include "metadata/image-walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Context ctx;
  if (size == 0 || size > (1u << 24))
    return 0;
  for (int metadata_only = 0; metadata_only < 2; metadata_only++) {
    std::vector<char> copy(data, data + size);
    VexaImageOpenStatus status;
    VexaImage* image = vexa_image_open_from_data_internal(&ctx.alc, copy.data(), (uint32_t)size, 1, &status,
                                                          metadata_only, nullptr, nullptr);
    if (image) {
      metadata_test::walk_image(image);
      vexa_image_close(image);
    }
  }
  return 0;
}
