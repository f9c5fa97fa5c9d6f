// Stand-in for the type system's names and owners used by the error record:
// there are no classes, methods or objects before the type system exists.
#include <stdlib.h>
#include <string.h>

#include "utils/error-externals.h"

extern "C" {
VexaImage* vexa_class_get_image(VexaClass*) { return nullptr; }
const char* vexa_class_get_name(VexaClass*) { return ""; }
VexaClass* vexa_method_get_class(VexaMethod*) { return nullptr; }
char* vexa_method_full_name(VexaMethod*, bool) { return strdup("<method>"); }
VexaClass* vexa_object_get_class(VexaObject*) { return nullptr; }
}
