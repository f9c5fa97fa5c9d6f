// The type system's names and owners that the error record reads to describe
// a failure: a class's name and image, a method's class and display name, an
// object's class. The records stay opaque here; their layouts belong to the
// type system.
//
// This header is the one declaration of that seam; the type system defines
// these entry points. The foundation's and the metadata
// library's own tests link tests/support/fake-type-system-names.cpp.
#pragma once

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaClass VexaClass;
typedef struct VexaImage VexaImage;
typedef struct VexaMethod VexaMethod;
typedef struct VexaObject VexaObject;

VexaImage* vexa_class_get_image(VexaClass* klass);
const char* vexa_class_get_name(VexaClass* klass);
VexaClass* vexa_method_get_class(VexaMethod* method);
// A newly allocated display name of the method; the caller frees it.
char* vexa_method_full_name(VexaMethod* method, bool signature);
VexaClass* vexa_object_get_class(VexaObject* obj);

#ifdef __cplusplus
}
#endif
