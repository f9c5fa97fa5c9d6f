// The toggle-reference callback that "toggleref-test" in VEXA_GC_PARAMS
// installs, for testing toggle references without an embedder: each object
// decides its own fate by its 32-bit instance field "__test" (0 drop, 1
// strong, 2 weak). The field is looked up by name in the class of the first
// object shown and kept for every later call. It needs the type system, so
// it lives apart from the toggle-reference array.
#include <stdio.h>

#include "metadata/types/class-queries.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/gc-client/sgen-toggleref.h"
#include "utils/assert-text.h"

namespace {
VexaClassField* vexa_toggleref_test_field;
}  // namespace

extern "C" {

VexaToggleRefStatus test_toggleref_callback(VexaObject* obj) {
  if (!vexa_toggleref_test_field) {
    vexa_toggleref_test_field = vexa_class_get_field_from_name_full(obj->vtable->klass, "__test", nullptr);
    vexa_assert_text(vexa_toggleref_test_field, "vexa_toggleref_test_field");
  }
  int32_t status = 0;
  vexa_field_get_value_internal(obj, vexa_toggleref_test_field, &status);
  printf("toggleref-cb obj %d\n", status);
  return (VexaToggleRefStatus)status;
}

void sgen_register_test_toggleref_callback(void) { vexa_gc_toggleref_register_callback(test_toggleref_callback); }
}
