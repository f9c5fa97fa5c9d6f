// Opening, sharing, registering and closing images.
//
// The bytes of an image live in a VexaImageStorage: a file mapping (or, when
// mapping fails, a read of the file) or a caller's buffer, reference-counted
// and published in a process-wide table under its key, so that every image of
// one file or name shares one copy. An opened image is registered in its load
// context's loaded-images registry; a second open of the same path or name
// returns the registered image with one more reference. Closing runs in two
// phases: vexa_image_close_except_pools frees everything but the memory pool
// once the last reference is gone, vexa_image_close_finish frees the pool and
// the record.
#pragma once

#include <stdint.h>

#include "metadata/image/image.h"
#include "utils/refcount.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImageStorage VexaImageStorage;
struct VexaImageStorage {
  VexaRefCount ref;
  char* key;
  void* raw_buffer;
  char* raw_data;
  uint32_t raw_data_len;
  uint8_t raw_buffer_used;
  uint8_t raw_data_allocated;
  uint8_t fileio_used;
};

typedef enum {
  VEXA_IMAGE_OK = 0,
  VEXA_IMAGE_FILE_ERROR = 1,
  VEXA_IMAGE_MISSING_REFERENCE = 2,
  VEXA_IMAGE_INVALID = 3,
  VEXA_IMAGE_NOT_SUPPORTED = 4,
} VexaImageOpenStatus;

// Load-option word: stop after the PE data, or after choosing the loader.
enum { VEXA_IMAGE_LOAD_SKIP_CLI = 1u << 0, VEXA_IMAGE_LOAD_SKIP_PE = 1u << 1 };
// Open-flag word.
enum { VEXA_IMAGE_OPEN_NOT_EXECUTABLE = 1u << 0, VEXA_IMAGE_OPEN_METADATA_ONLY = 1u << 1 };

typedef struct {
  uint32_t load_options;
  uint32_t open_flags;
} VexaImageOpenOptions;

typedef void (*VexaImageUnloadFunc)(VexaImage* image, void* user_data);

void vexa_images_init(void);
void vexa_images_lock(void);
void vexa_images_unlock(void);
void vexa_install_image_unload_hook(VexaImageUnloadFunc func, void* user_data);

VexaImage* vexa_image_open_a_lot(VexaAssemblyLoadContext* alc, const char* fname, VexaImageOpenStatus* status,
                                 const VexaImageOpenOptions* options);
VexaImage* do_vexa_image_open(VexaAssemblyLoadContext* alc, const char* fname, VexaImageOpenStatus* status,
                              const VexaImageOpenOptions* options);
VexaImage* vexa_image_open_metadata_only(VexaAssemblyLoadContext* alc, const char* fname,
                                         VexaImageOpenStatus* status);
VexaImage* vexa_image_open_from_data_internal(VexaAssemblyLoadContext* alc, char* data, uint32_t data_len,
                                              int need_copy, VexaImageOpenStatus* status, int metadata_only,
                                              const char* name, const char* filename);
VexaImageStorage* vexa_image_storage_new_raw_data(char* datac, uint32_t data_len, int raw_data_allocated,
                                                  const char* name);
int vexa_image_storage_trypublish(VexaImageStorage* candidate, VexaImageStorage** out_storage);

void vexa_image_addref(VexaImage* image);
void vexa_image_close(VexaImage* image);
int vexa_image_close_except_pools(VexaImage* image);
void vexa_image_close_finish(VexaImage* image);
void vexa_image_init(VexaImage* image);

VexaImage* vexa_image_load_module_checked(VexaImage* image, int idx, VexaError* error);
VexaImage* vexa_image_load_file_for_image_checked(VexaImage* image, uint32_t fileidx, VexaError* error);

#ifdef __cplusplus
}
#endif
