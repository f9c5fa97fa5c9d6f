// The value-type layout the call planner uses once native layouts exist:
// platform-invoke questions are answered from the marshalling layer's
// native layout (native size, scalar fields at their native offsets), the
// others from the managed layout.
#include "metadata/marshal/native-layout.h"
#include "mini/amd64/calling-convention.h"

namespace {

static_assert(sizeof(FlatField) == sizeof(VexaNativeFlatField));

uint32_t native_struct_size(VexaClass* klass, int native) {
  if (!native) return vexa_managed_value_layout.struct_size(klass, 0);
  int32_t size = vexa_class_native_size(klass, nullptr);
  return size > 0 ? (uint32_t)size : 0;
}

int32_t native_fields(VexaClass* klass, int native, FlatField* out, int32_t capacity) {
  if (!native) return vexa_managed_value_layout.collect_fields(klass, 0, out, capacity);
  return vexa_marshal_native_flat_fields(klass, reinterpret_cast<VexaNativeFlatField*>(out), capacity);
}

}  // namespace

extern "C" const VexaValueLayoutProvider vexa_native_value_layout = {native_struct_size, native_fields};
