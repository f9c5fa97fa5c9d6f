// The runtime callback init_class: marks the core library's vector types as
// SIMD types, so that code generation keeps them in vector registers.
#include <string.h>

#include "metadata/types/class-record.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/element-types.h"
#include "utils/assert-text.h"

namespace {

bool is_one_of(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (!strcmp(name, n))
      return true;
  return false;
}

// A primitive element type other than bool and char.
bool is_simd_element(VexaType* type) {
  return !vexa_type_is_byref_internal(type) && vexa_element_is_primitive(type->type) &&
         type->type != VEXA_TYPE_BOOLEAN && type->type != VEXA_TYPE_CHAR;
}

}  // namespace

extern "C" void init_class(VexaClass* klass) {
  if (vexa_class_get_image(klass) != vexa_get_corlib())
    return;
  if (!strcmp(klass->name_space, "System.Numerics") && is_one_of(klass->name, {"Vector4", "Quaternion", "Plane"})) {
    vexa_class_set_is_simd_type(klass, 1);
    return;
  }
  if (klass->byval_arg.type != VEXA_TYPE_GENERICINST)
    return;
  if (!is_one_of(klass->name, {"Vector`1", "Vector64`1", "Vector128`1", "Vector256`1", "Vector512`1"}))
    return;
  VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass);
  vexa_assert_text(gclass, "gclass");
  VexaGenericInst* inst = gclass->context.class_inst;
  if (inst && inst->type_argc > 0 && is_simd_element(inst->type_argv[0]))
    vexa_class_set_is_simd_type(klass, 1);
}
