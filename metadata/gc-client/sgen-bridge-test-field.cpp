// The type-system side of the collector's test bridge ("bridge=" in
// VEXA_GC_DEBUG): two of its cross-reference callbacks read and write each
// object's 32-bit instance field "__test". The field is looked up in the class of the first
// object shown and kept for every later call, as the test bridge's graphs use
// one class (or its subclasses) throughout.
#include "metadata/types/class-queries.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/sgen-client.h"
#include "utils/assert-text.h"

namespace {
VexaClassField* vexa_bridge_test_field;

VexaClassField* test_field(GCObject* obj) {
  if (!vexa_bridge_test_field) {
    vexa_bridge_test_field = vexa_class_get_field_from_name_full(((VexaObject*)obj)->vtable->klass, "__test", nullptr);
    vexa_assert_text(vexa_bridge_test_field, "vexa_bridge_test_field");
  }
  return vexa_bridge_test_field;
}
}  // namespace

extern "C" {

int32_t sgen_client_bridge_test_field_get(GCObject* obj) {
  int32_t value = 0;
  vexa_field_get_value_internal((VexaObject*)obj, test_field(obj), &value);
  return value;
}

void sgen_client_bridge_test_field_set(GCObject* obj, int32_t value) {
  vexa_field_set_value_internal((VexaObject*)obj, test_field(obj), &value);
}
}
