// The loaded-images registry of a load context: the images it opened, by
// file name (or memory-image name) and by assembly name, so that a second
// open of the same image finds it. Guarded by the images mutex.
#pragma once

#include "eglib/hash-table.h"
#include "metadata/image/image.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  VexaAssemblyLoadContext* owner;
  GHashTable* loaded_images_hash;
  GHashTable* loaded_images_by_name_hash;
} VexaLoadedImages;

void vexa_loaded_images_init(VexaLoadedImages* li, VexaAssemblyLoadContext* owner);
GHashTable* vexa_loaded_images_get_hash(VexaLoadedImages* li);
GHashTable* vexa_loaded_images_get_by_name_hash(VexaLoadedImages* li);
VexaLoadedImages* vexa_alc_get_loaded_images(VexaAssemblyLoadContext* alc);
int vexa_loaded_images_remove_image(VexaImage* image);

#ifdef __cplusplus
}
#endif
