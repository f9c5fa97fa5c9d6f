// The image services that the error record calls: allocation from an image's
// memory pool, and the image's assembly name; and the bytes all memory pools
// hold, which the collector's heap dump reports. The image record stays opaque
// here.
//
// This header is the one declaration of that seam; the metadata layer defines
// these entry points (metadata/image/image.h includes this header). The foundation's
// own tests link tests/support/fake-image-services.cpp instead.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImage VexaImage;

// Allocation from the image's memory pool; null when it fails.
void* vexa_image_alloc(VexaImage* image, uint32_t size);
char* vexa_image_strdup(VexaImage* image, const char* text);
// The image's assembly name (null for a module without an Assembly row).
const char* vexa_image_get_name(VexaImage* image);
uint64_t vexa_mempool_get_bytes_allocated(void);

#ifdef __cplusplus
}
#endif
