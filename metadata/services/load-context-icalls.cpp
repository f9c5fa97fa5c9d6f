// The internal calls of the managed AssemblyLoadContext and Assembly that hand
// reflection objects to managed code: loading an assembly by name, from a
// file or from bytes into a context, the list of every loaded assembly, and
// the context that owns an assembly. Each reports failures in the error record its wrapper turns into
// the managed exception.
#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/loader/image-storage.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/objects/string-convert.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"

namespace {

// Turns loader results into managed reflection objects. The three loading calls share one path:
// check the input, prepare a request bound to a context, let the loader open or find the assembly,
// then wrap it in its reflection object. They differ in how a miss is reported, since loading by
// name returns null quietly while the file and byte loads set an error. The class cached here
// types the array of loaded assemblies, and threads that race to fill the cache look up the same
// class.
VexaClass* assembly_class() {
  static std::atomic<VexaClass*> cached{nullptr};
  VexaClass* klass = cached.load(std::memory_order_acquire);
  if (!klass) {
    klass = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection", "Assembly");
    cached.store(klass, std::memory_order_release);
  }
  return klass;
}

}  // namespace

extern "C" {

intptr_t ves_icall_System_Runtime_Loader_AssemblyLoadContext_GetLoadContextForAssembly(VexaObjectHandle assembly,
                                                                                       VexaError*) {
  VexaImage* image = vexa_assembly_from_object(*assembly)->image;
  // An image without a context of its own is reported as belonging to the default one. Managed
  // code receives the context's GC handle as an integer, not the native pointer.
  VexaAssemblyLoadContext* alc = image->alc ? image->alc : vexa_alc_get_default();
  return reinterpret_cast<intptr_t>(alc->gchandle);
}

VexaObjectHandle ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalGetLoadedAssemblies(VexaError* error) {
  GPtrArray* assemblies = vexa_alc_get_all_loaded_assemblies();
  VexaObjectHandle res = vexa_array_new_handle(assembly_class(), assemblies->len, error);
  // The loop condition also covers a failed array allocation, so res is not touched in that case.
  // The array's address is read from its handle after each reflection object is made, because
  // making one may allocate.
  for (uint32_t i = 0; is_ok(error) && i < assemblies->len; i++) {
    VexaObjectHandle obj = vexa_assembly_get_object_handle(static_cast<VexaAssembly*>(assemblies->pdata[i]), error);
    if (!is_ok(error)) break;
    auto* array = reinterpret_cast<VexaArray*>(*res);
    vexa_gc_wbarrier_set_arrayref(array, vexa_array_addr_with_size_fast(array, sizeof(VexaObject*), i), *obj);
  }
  // The list is freed on success and failure alike, so the loop leaves by break and not by return.
  vexaeg_g_ptr_array_free(assemblies, true);
  return is_ok(error) ? res : nullptr;
}

VexaObjectHandle ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalLoadFile(VexaAssemblyLoadContext* alc,
                                                                                      VexaObjectHandle path,
                                                                                      void* stack_mark,
                                                                                      VexaError* error) {
  VexaAssembly* caller = vexa_runtime_get_caller_from_stack_mark(stack_mark);
  if (VEXA_HANDLE_IS_NULL(path)) {
    vexa_error_set_argument_null(error, "assemblyFile", "%s", "");
    return nullptr;
  }
  char* filename = vexa_string_handle_to_utf8(path, error);
  if (!is_ok(error)) return nullptr;
  VexaObjectHandle res = nullptr;
  // From here on filename is owned by this function, so failures fall through to the shared free
  // at the end instead of returning.
  if (!vexaeg_g_path_is_absolute(filename)) {
    vexa_error_set_argument(error, "assemblyFile", "Absolute path information is required.");
  } else {
    VexaAssemblyOpenRequest req;
    vexa_assembly_request_prepare_open(&req, alc);
    // Contexts other than the default ask for a fresh load, so a file already loaded elsewhere can
    // be loaded again in this one.
    req.request.force_new = !vexa_alc_is_default(alc);
    req.requesting_assembly = caller;
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_request_open(filename, &req, &status);
    // An image that was found but is malformed becomes a bad-image error; every other failure
    // status is reported as file not found.
    if (assembly)
      res = vexa_assembly_get_object_handle(assembly, error);
    else if (status == VEXA_IMAGE_INVALID)
      vexa_error_set_bad_image_by_name(error, filename, "Invalid Image: %s", filename);
    else
      vexa_error_set_file_not_found(error, filename, "%s", "");
  }
  vexaeg_g_free(filename);
  return res;
}

VexaObjectHandle ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalLoadFromStream(
    VexaAssemblyLoadContext* alc, const uint8_t* data, int32_t length, const uint8_t* symbols, int32_t symbol_length,
    VexaError* error) {
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  // An empty or negative length never reaches the image reader and is reported as a bad image.
  VexaImage* image = length > 0 ? vexa_image_open_from_data_internal(alc, (char*)data, (uint32_t)length, true, &status,
                                                                     false, nullptr, nullptr)
                                : nullptr;
  if (!image) {
    vexa_error_set_bad_image_by_name(error, "In memory assembly", "0x%p", data);
    return nullptr;
  }
  // Symbols are optional, and are registered while the image is open, before the assembly is
  // created from it.
  if (symbols && symbol_length > 0) vexa_debug_open_image_from_memory(image, symbols, symbol_length);
  VexaAssemblyLoadRequest req;
  vexa_assembly_request_prepare_load(&req, alc);
  req.force_new = 1;
  VexaAssembly* assembly = vexa_assembly_request_load_from(image, "", &req, &status);
  // Releases the reference taken by opening the image. It comes after the load, which still needs
  // the image, and before the test, so both outcomes release it.
  vexa_image_close(image);
  if (!assembly) {
    vexa_error_set_bad_image_by_name(error, "In Memory assembly", "0x%p", data);
    return nullptr;
  }
  return vexa_assembly_get_object_handle(assembly, error);
}

// Loads by name in a context (the caller's when none is given). A name that
// does not parse, or that nothing answers to, gives null and no error.
VexaObjectHandle ves_icall_System_Reflection_Assembly_InternalLoad(VexaObjectHandle name, void* stack_mark,
                                                                  VexaAssemblyLoadContext* alc, VexaError* error) {
  VexaAssembly* caller = vexa_runtime_get_caller_from_stack_mark(stack_mark);
  if (!alc) {
    // With no context given, the caller's is the only source, so a caller that has one is a
    // precondition here.
    vexa_assert(caller);
    alc = caller->image->alc;
    vexa_assert(alc);
  }
  char* text = vexa_string_handle_to_utf8(name, error);
  if (!is_ok(error) || !text) return nullptr;
  VexaAssemblyName aname{};
  bool parsed = vexa_assembly_name_parse(text, &aname);
  vexaeg_g_free(text);
  if (!parsed) return nullptr;
  VexaAssemblyByNameRequest req;
  vexa_assembly_request_prepare_byname(&req, alc);
  req.requesting_assembly = caller;
  if (vexa_loader_get_strict_assembly_name_check()) {
    req.request.predicate = vexa_assembly_candidate_predicate_sn_same_name;
    // The request keeps a pointer to the local aname, so the name must not be freed until the
    // lookup has finished.
    req.request.predicate_ud = &aname;
  }
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_request_byname(&aname, &req, &status);
  vexa_assembly_name_free_internal(&aname);
  return assembly ? vexa_assembly_get_object_handle(assembly, error) : nullptr;
}

}  // extern "C"
