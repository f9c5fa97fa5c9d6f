// The engine's side of the marshalling layer's icall registration
// (metadata/marshal/jit-icall-registration.h): the record of the id, the
// signature its id list gives it.
#include "metadata/marshal/jit-icall-registration.h"
#include "mini/engine/seams/jit-icall.h"
#include "utils/assert-text.h"

extern "C" void vexa_marshal_register_jit_icall(int id, const void* func, const char* name, int no_wrapper) {
  VexaJitICallIdEntry entry;
  vexa_assert_text(vexa_jit_icall_id_entry(id, &entry), "marshalling icall id in the id list");
  vexa_register_jit_icall_info(vexa_find_jit_icall_info(id), func, name, entry.sig, no_wrapper, entry.c_symbol);
}
