// NativeLibrary's internal calls: the managed strings become UTF-8 and the
// assembly object its runtime assembly, then the native-library layer loads,
// looks up and frees (a missing library or export becomes the managed
// exception it reports).
#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/types/method.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/native-library.h"

extern "C" {

intptr_t ves_icall_System_Runtime_InteropServices_NativeLibrary_LoadFromPath(VexaObjectHandle path, bool throw_on_error,
                                                                             VexaError* error) {
  char* text = vexa_string_handle_to_utf8(path, error);
  if (!text) return 0;
  void* handle = vexa_native_library_load_from_path(text, throw_on_error, error);
  vexaeg_g_free(text);
  return reinterpret_cast<intptr_t>(handle);
}

intptr_t ves_icall_System_Runtime_InteropServices_NativeLibrary_LoadByName(VexaObjectHandle name,
                                                                           VexaObjectHandle assembly,
                                                                           bool has_search_flags, uint32_t search_flags,
                                                                           bool throw_on_error, VexaError* error) {
  char* text = vexa_string_handle_to_utf8(name, error);
  if (!text) return 0;
  VexaObject* assembly_object = vexa_handle_get(assembly);
  VexaAssembly* requesting = assembly_object ? vexa_assembly_from_object(assembly_object) : nullptr;
  void* handle =
      vexa_native_library_load_by_name(text, requesting, has_search_flags, search_flags, throw_on_error, error);
  vexaeg_g_free(text);
  return reinterpret_cast<intptr_t>(handle);
}

intptr_t ves_icall_System_Runtime_InteropServices_NativeLibrary_GetSymbol(intptr_t handle, VexaObjectHandle name,
                                                                          bool throw_on_error, VexaError* error) {
  char* text = vexa_string_handle_to_utf8(name, error);
  if (!text) return 0;
  void* address = vexa_native_library_get_symbol(reinterpret_cast<void*>(handle), text, throw_on_error, error);
  vexaeg_g_free(text);
  return reinterpret_cast<intptr_t>(address);
}

void ves_icall_System_Runtime_InteropServices_NativeLibrary_FreeLib(intptr_t handle, VexaError* error) {
  vexa_native_library_free_lib(reinterpret_cast<void*>(handle), error);
}

// Resolves a platform-invoke method's native target now, so that a missing
// library or export is reported here; other methods need nothing.
void ves_icall_System_Runtime_InteropServices_Marshal_Prelink(VexaObjectHandle method_object, VexaError* error) {
  // A method object's first instance field is its VexaMethod.
  VexaObject* obj = vexa_handle_get(method_object);
  auto* method = *reinterpret_cast<VexaMethod**>(reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject));
  if (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) vexa_lookup_pinvoke_call_internal(method, error);
}

}  // extern "C"
