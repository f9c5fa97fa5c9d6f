// Stand-in for the image services the error record calls
// (utils/image-services.h), for the foundation's own tests: images with a
// memory pool and an assembly name. Images are opaque addresses whose data
// lives here; pool allocations are kept per image and released by reset(), as
// an image's memory pool releases them all at once.
#pragma once

#include "utils/image-services.h"

namespace fake_image_services {
VexaImage* new_image(const char* assembly_name);
// Makes the image's pool string copies fail after `successes` more copies
// (negative: never fail).
void fail_pool_strdup_after(VexaImage* image, int successes);
// Frees every image and pool allocation made so far.
void reset();
}  // namespace fake_image_services
