// The internal calls of the core library's GC class that need no more of
// the collector than its services seam: the oldest generation's number,
// the root domain's ephemeron tombstone, and a new finaliser registration.
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"

extern "C" {

// A minor and a major generation.
int32_t ves_icall_System_GC_GetMaxGeneration(void) { return 1; }

VexaObjectHandle ves_icall_System_GC_get_ephemeron_tombstone(VexaError*) {
  return vexa_handle_new(vexa_get_root_domain()->ephemeron_tombstone, nullptr);
}

void ves_icall_System_GC_ReRegisterForFinalize(VexaObjectHandle obj, VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return;
  }
  vexa_object_register_finalizer(*obj);
}

}  // extern "C"
