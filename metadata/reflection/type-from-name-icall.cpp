// RuntimeTypeHandle.internal_from_name: a type by its name, searched from
// the calling assembly. A name with an assembly part is searched in that
// assembly; one without is searched in the caller's assembly, then with the
// usual order (the core library included). The managed type-resolve event is
// asked only in a last search of the assembly, after the others found
// nothing.
#include <string>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/type-name-lookup.h"

namespace {

// The assembly a name's assembly part names, loaded on behalf of `caller`.
VexaAssembly* request_named_assembly(VexaAssemblyLoadContext* alc, VexaTypeNameParse* info, VexaAssembly* caller) {
  VexaAssemblyByNameRequest req;
  vexa_assembly_request_prepare_byname(&req, alc);
  req.requesting_assembly = caller;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  return vexa_assembly_request_byname(&info->assembly, &req, &status);
}

void set_not_found(VexaTypeNameParse* info, VexaAssembly* searched, VexaError* error) {
  std::string type_name = *info->name_space ? std::string(info->name_space) + "." + info->name : info->name;
  char* assembly_name = info->assembly.name ? vexa_stringify_assembly_name(&info->assembly)
                        : searched           ? vexa_stringify_assembly_name(&searched->aname)
                                             : vexaeg_g_strdup("");
  vexa_error_set_type_load_name(error, vexaeg_g_strdup(type_name.c_str()), assembly_name,
                                "Could not load type '%s' from assembly '%s'.", type_name.c_str(), assembly_name);
}

VexaType* search(VexaTypeNameParse* info, void* stack_mark, bool ignore_case, VexaAssembly** searched,
                 VexaError* error) {
  VexaAssemblyLoadContext* alc = vexa_alc_get_default();
  VexaAssembly* caller = vexa_runtime_get_caller_from_stack_mark(stack_mark);
  if (!caller) vexaeg_g_warning("%s:%d: the caller of internal_from_name was not found", __FILE__, __LINE__);
  VexaImage* rootimage = caller ? caller->image : nullptr;
  // Set: the first searches leave the type-resolve event alone.
  bool type_resolve = true;
  VexaAssembly* assembly = info->assembly.name ? request_named_assembly(alc, info, caller) : caller;
  *searched = assembly;
  VexaType* type = nullptr;
  if (assembly) {
    type = vexa_reflection_get_type_checked(alc, rootimage, assembly->image, info, ignore_case, true, &type_resolve,
                                            error);
    if (!is_ok(error)) return nullptr;
  }
  if (!info->assembly.name && !type) {
    type = vexa_reflection_get_type_checked(alc, rootimage, nullptr, info, ignore_case, true, &type_resolve, error);
    if (!is_ok(error)) return nullptr;
  }
  if (assembly && !type && type_resolve) {
    type_resolve = false;
    type = vexa_reflection_get_type_checked(alc, rootimage, assembly->image, info, ignore_case, true, &type_resolve,
                                            error);
  }
  return type;
}

}  // namespace

extern "C" {

void ves_icall_System_RuntimeTypeHandle_internal_from_name(char* name, void* stack_mark, VexaObject** res,
                                                           bool throw_on_error, bool ignore_case, VexaError* error) {
  // The parser writes into its text; the caller's buffer stays as it was.
  char* text = vexaeg_g_strdup(name ? name : "");
  VexaTypeNameParse info;
  if (vexa_reflection_parse_type_checked(text, &info, error)) {
    VexaAssembly* searched = nullptr;
    VexaType* type = search(&info, stack_mark, ignore_case, &searched, error);
    if (type) {
      VexaObject* obj = vexa_type_get_object_checked(type, error);
      if (obj) *res = obj;  // a slot on the caller's stack
    } else if (is_ok(error) && throw_on_error) {
      set_not_found(&info, searched, error);
    }
  }
  vexa_reflection_free_type_info(&info);
  vexaeg_g_free(text);
  if (!throw_on_error) {
    vexa_error_cleanup(error);
    error_init(error);
  }
}

}  // extern "C"
