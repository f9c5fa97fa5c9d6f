// The fake collector client's part that the runtime side keeps in its
// type-system library (metadata_gc_client_types): the element layout of an
// array's fake class, and no test toggle-reference callback (the option is
// taken and installs nothing). Programs that link the real part leave this
// file out.
#include "tests/support/fake-sgen-client.h"

#include "metadata/gc-client/sgen-toggleref.h"

extern "C" {

void sgen_client_array_element_layout(GCVTable vtable, size_t* element_size, uintptr_t* element_descriptor,
                                      bool* valuetype) {
  const auto* klass = *(const fake_sgen::Class* const*)vtable;
  *element_size = (size_t)klass->element_size;
  *element_descriptor = klass->element_descriptor;
  *valuetype = klass->element_is_valuetype;
}

void sgen_register_test_toggleref_callback(void) {}

}  // extern "C"
