// libFuzzer target: arbitrary bytes opened as a PE image and as a bare
// metadata blob; whatever the reader accepts is read in full through the
// unchecked accessors. Any sanitizer report or crash is a finding.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "eglib/glib.h"
#include "metadata/assembly-load-context.h"
#include "metadata/image-storage.h"
#include "metadata/image-walk.h"

namespace {

void quiet_log(const char*, const char*, const char*, int32_t, void*) {}

struct Context {
  VexaAssemblyLoadContext alc{};
  VexaLoadedImages registry{};
  Context() {
    vexa_trace_set_log_handler(quiet_log, nullptr);  // unknown-stream messages are expected here
    vexa_images_init();
    vexa_loaded_images_init(&registry, &alc);
    alc.loaded_images = &registry;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Context ctx;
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
