// The string allocation internal call and the constructor marker's
// neighbours: String.FastAllocateString hands out a zeroed string of a
// length, or leaves OutOfMemoryException in the error record.
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"

extern "C" {

VexaObjectHandle ves_icall_System_String_FastAllocateString(int32_t length, VexaError* error) {
  return vexa_string_new_size_handle(length, error);
}

}  // extern "C"
