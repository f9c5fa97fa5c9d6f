// Stand-in for the metadata and type-system services the error record calls:
// images with a memory pool and an assembly name, classes with a name and an
// image, methods with a class and a display name, objects with a class. The
// records are opaque addresses; their data lives in the fake.
#pragma once

#include "utils/error-externals.h"

namespace fake_metadata {
VexaImage* new_image(const char* assembly_name);
VexaClass* new_class(const char* name, VexaImage* image);
VexaMethod* new_method(VexaClass* klass, const char* full_name);
VexaObject* new_object(VexaClass* klass);
// Makes the image's pool string copies fail after `successes` more copies
// (negative: never fail).
void fail_pool_strdup_after(VexaImage* image, int successes);
// Frees every record and pool allocation made so far.
void reset();
}  // namespace fake_metadata
