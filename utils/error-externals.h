/*
 * Services of the layers above the foundation that the error record calls:
 * GC handles (collector), pool allocation and names (metadata and type
 * system). They are plain extern "C" entry points defined by those layers;
 * until those layers exist, tests link small fakes of them.
 *
 * Only the record types' names are declared here; their layouts belong to the
 * layers that define them.
 */
#ifndef VEXA_UTILS_ERROR_EXTERNALS_H
#define VEXA_UTILS_ERROR_EXTERNALS_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaClass VexaClass;
typedef struct VexaImage VexaImage;
typedef struct VexaMethod VexaMethod;
typedef struct VexaObject VexaObject;
/* The runtime's form of a GC handle: a pointer-sized word; null is no handle. */
typedef struct VexaGCHandleOpaque* VexaGCHandle;

/* Collector: strong (optionally pinned) handles, their targets, release. */
VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool pinned);
VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle);
void vexa_gchandle_free_internal(VexaGCHandle gchandle);
/* Type system: a new strong GC handle for the object a handle (the address of
 * a handle-stack slot) holds. */
VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned);

/* Metadata: allocation from an image's memory pool; null when it fails. */
void* vexa_image_alloc(VexaImage* image, uint32_t size);
char* vexa_image_strdup(VexaImage* image, const char* text);
/* The image's assembly name (null for a module without an Assembly row). */
const char* vexa_image_get_name(VexaImage* image);

/* Type system: names and owners. */
VexaImage* vexa_class_get_image(VexaClass* klass);
const char* vexa_class_get_name(VexaClass* klass);
VexaClass* vexa_method_get_class(VexaMethod* method);
/* A newly allocated display name of the method; the caller frees it. */
char* vexa_method_full_name(VexaMethod* method, bool signature);
VexaClass* vexa_object_get_class(VexaObject* obj);

#ifdef __cplusplus
}
#endif

#endif /* VEXA_UTILS_ERROR_EXTERNALS_H */
