// The value-type layout the call planner uses while native layouts do not
// exist: sizes and scalar fields of the managed layout, for managed and
// platform-invoke signatures alike. Fields of nested value types are
// flattened with their offsets from the start of the outermost value; static
// fields take no room in the value.
#include <algorithm>
#include <vector>

#include "metadata/objects/object-layout.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "mini/amd64/calling-convention.h"

namespace {

uint32_t managed_struct_size(VexaClass* klass, int) { return (uint32_t)vexa_class_value_size(klass, nullptr); }

void collect_managed(VexaClass* klass, uint32_t base, std::vector<FlatField>& out) {
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    if (vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC)
      continue;
    VexaType* type = vexa_field_get_type_internal(field);
    uint32_t offset = base + (uint32_t)field->offset - VEXA_OBJECT_HEADER_SIZE;
    if (vexa_type_is_struct(type))
      collect_managed(vexa_class_from_vexa_type_internal(type), offset, out);
    else
      out.push_back({type, (uint32_t)vexa_type_size(type, nullptr), offset});
  }
}

int32_t managed_fields(VexaClass* klass, int, FlatField* out, int32_t capacity) {
  std::vector<FlatField> fields;
  collect_managed(klass, 0, fields);
  std::copy_n(fields.begin(), std::min<size_t>(fields.size(), (size_t)capacity), out);
  return (int32_t)fields.size();
}

}  // namespace

extern "C" const VexaValueLayoutProvider vexa_managed_value_layout = {managed_struct_size, managed_fields};
