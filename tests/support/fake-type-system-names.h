// Stand-in for the type system's names and owners that the error record reads
// (utils/type-system-names.h): classes with a name and an image, methods with
// a class and a display name, objects with a class. The records are opaque
// addresses whose data lives here; a record this fake did not make has no
// name, image or class (the metadata tests meet those).
#pragma once

#include "utils/type-system-names.h"

namespace fake_type_system_names {
VexaClass* new_class(const char* name, VexaImage* image);
VexaMethod* new_method(VexaClass* klass, const char* full_name);
VexaObject* new_object(VexaClass* klass);
// Forgets every record made so far.
void reset();
}  // namespace fake_type_system_names
