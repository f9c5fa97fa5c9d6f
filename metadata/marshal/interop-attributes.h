// The interop attributes the wrapper getters read from metadata:
// UnmanagedFunctionPointerAttribute on a delegate class (the calling
// convention, character set and last-error setting of the native function
// pointers its delegates stand for) and the CallConvs array of
// UnmanagedCallConvAttribute on a platform invoke or of
// UnmanagedCallersOnlyAttribute on a method native code calls.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

#ifdef __cplusplus
extern "C" {
#endif

// The values of a delegate class's UnmanagedFunctionPointerAttribute
// (CallingConvention and CharSet numbering of the core library; a character
// set not given is 0).
typedef struct {
  int32_t call_conv;
  int32_t char_set;
  bool set_last_error;
} VexaUnmanagedFunctionPointerAttr;

// Whether the class (or, for a generic instance, its definition) carries
// the attribute with a readable value; `out` is filled when it does.
bool vexa_marshal_get_unmanaged_function_pointer_attr(VexaClass* klass, VexaUnmanagedFunctionPointerAttr* out);

// The platform-invoke flags the attribute stands for:
// (calling convention << 8) | (character set ? 2 * character set - 2 : 1) | set-last-error, in 16 bits.
uint16_t vexa_marshal_unmanaged_function_pointer_flags(const VexaUnmanagedFunctionPointerAttr* attr);

// Fills a zeroed platform-invoke record's flags from the class's attribute;
// without the attribute the record is left as it is.
void parse_unmanaged_function_pointer_attr(VexaClass* klass, VexaMethodPInvoke* piinfo);

// The calling-convention classes named by the CallConvs field of the
// method's attribute `attr_name` (in System.Runtime.InteropServices), in
// order, each resolved in the method's image and then the core library
// (null for a name that names no class). Returns false when the method has
// no such attribute or its value cannot be read; `*count` is then 0. The
// array is freed with vexaeg_g_free.
bool vexa_marshal_get_call_convs(VexaMethod* method, const char* attr_name, VexaClass*** classes, int32_t* count);

#ifdef __cplusplus
}
#endif
