// The recording stand-in's value and object copies and vtable bits (see
// fake-collector-services.h): plain copies of the size the type system gives,
// for programs that link the type system but not the runtime side's
// type-system part (metadata_gc_client_types).
#include <cstring>

#include "fake-collector-services.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/sgen-client.h"

extern "C" {

void vexa_gc_wbarrier_value_copy_internal(void* dest, const void* src, int count, VexaClass* klass) {
  if (count > 0) memmove(dest, src, (size_t)count * (size_t)vexa_class_value_size(klass, nullptr));
}

// Copies what follows the header, up to the end of the source's block.
void vexa_gc_wbarrier_object_copy_internal(VexaObject* obj, VexaObject* src) {
  VexaClass* klass = *reinterpret_cast<VexaClass**>(*reinterpret_cast<void**>(src));
  size_t size = (size_t)vexa_class_value_size(klass, nullptr);
  memmove(reinterpret_cast<char*>(obj) + SGEN_CLIENT_OBJECT_HEADER_SIZE,
          reinterpret_cast<char*>(src) + SGEN_CLIENT_OBJECT_HEADER_SIZE, size);
}

int vexa_gc_get_vtable_bits(VexaClass*) { return 0; }

}  // extern "C"
