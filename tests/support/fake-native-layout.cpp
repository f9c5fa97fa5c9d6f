// Stands in for the marshalling layer's native layout in programs that link
// the type system without it (its wrappers come from the tools' stand-in): a
// value type's native size is taken to be its managed value size.
#include "metadata/loader/type-system.h"
#include "metadata/marshal/native-layout.h"

extern "C" int32_t vexa_class_native_size(VexaClass* klass, uint32_t* align) {
  return vexa_class_value_size(klass, align);
}
