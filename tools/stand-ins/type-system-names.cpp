// The tools' stand-in for the type system's names (utils/type-system-names.h):
// before the type system exists there are no classes, methods or objects to
// name.
#include "utils/type-system-names.h"

#include <string.h>

extern "C" {
VexaImage* vexa_class_get_image(VexaClass*) { return nullptr; }
const char* vexa_class_get_name(VexaClass*) { return ""; }
VexaClass* vexa_method_get_class(VexaMethod*) { return nullptr; }
char* vexa_method_full_name(VexaMethod*, bool) { return strdup("<method>"); }
VexaClass* vexa_object_get_class(VexaObject*) { return nullptr; }
}
