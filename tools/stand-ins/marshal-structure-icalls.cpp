// Stand-in for the Marshal class's structure internal calls and the
// StringBuilder, as-any and delegate-pointer conversions that the marshalling
// layer defines, for the tools and tests that link the internal-call table
// without that layer: each fails with NotImplementedException.
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/icall-wrappers.h"

extern "C" {

// The returned number is no size. The failure is reported through `error`, so a caller has to look
// there before using the result. The other functions here that take an `error` work the same way.
int32_t ves_icall_System_Runtime_InteropServices_Marshal_SizeOfHelper(VexaObjectHandle, bool, VexaError* error) {
  return vexa_icall::not_implemented<int32_t>(error);
}
// With no return value, `error` is the only sign that nothing was copied.
void ves_icall_System_Runtime_InteropServices_Marshal_StructureToPtr(VexaObjectHandle, void*, bool, VexaError* error) {
  vexa_icall::not_implemented<void>(error);
}
// The pointer is not read and the object is not filled in; both parameters are unused.
void ves_icall_System_Runtime_InteropServices_Marshal_PtrToStructureInternal(void*, VexaObjectHandle, bool,
                                                                             VexaError* error) {
  vexa_icall::not_implemented<void>(error);
}
int32_t ves_icall_System_Runtime_InteropServices_Marshal_OffsetOf(VexaObjectHandle, VexaObjectHandle, VexaError* error) {
  return vexa_icall::not_implemented<int32_t>(error);
}
// Fails like the copying calls, and leaves the memory passed in untouched.
void ves_icall_System_Runtime_InteropServices_Marshal_DestroyStructure(void*, VexaObjectHandle, VexaError* error) {
  vexa_icall::not_implemented<void>(error);
}

// The builder is not read, so the result must not be taken for a converted buffer.
uint16_t* vexa_string_builder_to_utf16_impl(VexaObjectHandle, VexaError* error) {
  return vexa_icall::not_implemented<uint16_t*>(error);
}
char* vexa_string_builder_to_utf8_impl(VexaObjectHandle, VexaError* error) {
  return vexa_icall::not_implemented<char*>(error);
}
// The builder keeps its contents, because neither it nor the source text is used.
void vexa_string_utf16_to_builder_impl(VexaObjectHandle, const uint16_t*, VexaError* error) {
  vexa_icall::not_implemented<void>(error);
}
void vexa_string_utf8_to_builder_impl(VexaObjectHandle, const char*, VexaError* error) {
  vexa_icall::not_implemented<void>(error);
}
// Unlike the two functions above, this form takes no existing builder and would return one, so its
// failure has to be typed as a handle.
VexaObjectHandle vexa_string_utf16_to_builder2_impl(const uint16_t*, VexaError* error) {
  return vexa_icall::not_implemented<VexaObjectHandle>(error);
}
VexaObjectHandle vexa_string_utf8_to_builder2_impl(const char*, VexaError* error) {
  return vexa_icall::not_implemented<VexaObjectHandle>(error);
}

void* vexa_marshal_asany_impl(VexaObjectHandle, int32_t, int32_t, VexaError* error) {
  return vexa_icall::not_implemented<void*>(error);
}
// The release half fails as well, so a caller that cleans up after a failed conversion gets an
// error from this call too.
void vexa_marshal_free_asany_impl(VexaObjectHandle, void*, int32_t, int32_t, VexaError* error) {
  vexa_icall::not_implemented<void>(error);
}


// Delegates as native function pointers (none is handed out here).
void vexa_delegate_free_ftnptr(VexaObject*) {}
// Because this conversion fails, no native pointer exists for the free function above to release,
// and that function can be empty. It has no `error` parameter to report through.
void* vexa_delegate_to_ftnptr_impl(VexaObjectHandle, VexaError* error) {
  return vexa_icall::not_implemented<void*>(error);
}
VexaObjectHandle vexa_ftnptr_to_delegate_impl(VexaClass*, void*, VexaError* error) {
  return vexa_icall::not_implemented<VexaObjectHandle>(error);
}
// The internal call behind the managed method fails in the same way as the conversion helper
// above, without calling it.
void* ves_icall_System_Runtime_InteropServices_Marshal_GetFunctionPointerForDelegateInternal(VexaObjectHandle,
                                                                                            VexaError* error) {
  return vexa_icall::not_implemented<void*>(error);
}
// C linkage puts only the name in the symbol. A caller compiled with another parameter order would
// still link, so the order here must stay as declared: the pointer first, then the handle.
VexaObjectHandle ves_icall_System_Runtime_InteropServices_Marshal_GetDelegateForFunctionPointerInternal(
    void*, VexaObjectHandle, VexaError* error) {
  return vexa_icall::not_implemented<VexaObjectHandle>(error);
}
// Neither handle is examined, so the outcome is the same for whatever arguments are passed.
VexaObjectHandle ves_icall_System_Runtime_InteropServices_Marshal_GetCustomMarshalerInstance(VexaObjectHandle,
                                                                                     VexaObjectHandle,
                                                                                     VexaError* error) {
  return vexa_icall::not_implemented<VexaObjectHandle>(error);
}

}  // extern "C"
