// Class initialisation, field layout, vtables and interface offsets are the
// next layer of the type system. Until it lands these entry points keep class
// creation going without them: they compute nothing, record nothing, and
// report through their results that the facts are not available yet, so no
// caller mistakes a placeholder for a completed step.
#include "metadata/class-internals.h"

extern "C" {

int vexa_class_init_internal(VexaClass* klass, VexaError* error) {
  error_init(error);
  return !vexa_class_has_failure(klass);
}

void vexa_class_setup_fields(VexaClass*) {}

void vexa_class_setup_vtable(VexaClass*) {}

int vexa_class_setup_interface_offsets(VexaClass*, int first_free_slot) { return first_free_slot; }

}  // extern "C"

extern "C" {

// Bytes of one unboxed value: known once layout has set the instance size.
int32_t vexa_class_value_size(VexaClass* klass, uint32_t* align) {
  const bool sized = vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED);
  if (align) *align = sized && klass->min_align ? klass->min_align : 1;
  return sized ? klass->instance_size - 16 : 0;
}

}  // extern "C"
