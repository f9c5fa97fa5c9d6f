// The internal calls behind an assembly's and a module's contents: a type by
// name inside one assembly, the assembly's location, code base, display name
// and metadata version, its manifest module, its manifest resources (names,
// bytes), and a module's types and version GUID.
//
// Resources live in the manifest image or in a file of the assembly; a
// resource another assembly holds is not read through these calls.
#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-name-lookup.h"
#include "metadata/types/class-internals.h"
#include "utils/collector-services.h"

namespace {

// System.Reflection.RuntimeAssembly: the native assembly first.
struct RuntimeAssemblyObject {
  VexaObject object;
  VexaAssembly* assembly;
  VexaObject* keepalive;
};

VexaAssembly* assembly_of(VexaObjectHandle obj) {
  return VEXA_HANDLE_IS_NULL(obj) ? nullptr : reinterpret_cast<RuntimeAssemblyObject*>(*obj)->assembly;
}

void set_ref(VexaObjectHandle array, uint32_t index, VexaObjectHandle value) {
  auto* arr = reinterpret_cast<VexaArray*>(*array);
  vexa_gc_wbarrier_set_arrayref_internal(&arr->obj, reinterpret_cast<VexaObject**>(arr->vector) + index, *value);
}

void null_argument(VexaError* error) { vexa_error_set_argument_null(error, "assembly", "%s", ""); }

// The parsed name, freed with its text when the scope ends.
struct ParsedName {
  char* text = nullptr;
  VexaTypeNameParse info{};
  ~ParsedName() {
    vexa_reflection_free_type_info(&info);
    vexaeg_g_free(text);
  }
};

VexaImage* search_image(VexaAssembly* assembly, VexaObjectHandle module) {
  if (!VEXA_HANDLE_IS_NULL(module)) return reinterpret_cast<VexaReflectionModule*>(*module)->image;
  return assembly->image;
}

// A type missing from the assembly: TypeLoadException naming the name as the
// caller gave it and the assembly's display name.
void set_type_not_found(const char* name, VexaAssembly* assembly, VexaError* error) {
  char* assembly_name = vexa_stringify_assembly_name(&assembly->aname);
  vexa_error_set_type_load_name(error, vexaeg_g_strdup(name), assembly_name,
                                "Could not load type '%s' from assembly '%s'.", name, assembly_name);
}

// Row `row0` (from 0) of the ManifestResource table whose name is `name`, or -1.
int find_resource(VexaImage* image, const char* name, uint32_t* cols) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_MANIFESTRESOURCE);
  for (uint32_t i = 0; i < rows; i++) {
    if (!vexa_metadata_try_decode_table_row(image, VEXA_TABLE_MANIFESTRESOURCE, i, cols, VEXA_MANIFESTRESOURCE_SIZE))
      continue;
    const char* row_name = vexa_metadata_string_heap(image, cols[VEXA_MANIFESTRESOURCE_NAME]);
    if (row_name && strcmp(row_name, name) == 0) return (int)i;
  }
  return -1;
}

// The image a resource row's bytes live in: the manifest image, or the file
// its implementation names (loaded on demand). Null when it lives elsewhere
// or its file cannot be loaded (the error set for a failed load).
VexaImage* resource_image(VexaImage* image, uint32_t implementation, VexaError* error) {
  if (implementation == 0) return image;
  if ((implementation & 3) != 0) return nullptr;  // another assembly, or an exported type
  return vexa_image_load_file_for_image_checked(image, implementation >> 2, error);
}

// Types of a module: every TypeDef row but the module's own pseudo-type, in
// row order. A class that does not load leaves a null entry and its failure,
// as an exception, at the same index of `*exceptions`.
VexaObjectHandle module_types(VexaImage* image, VexaObjectHandle* exceptions, VexaError* error) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
  uint32_t count = rows > 0 ? rows - 1 : 0;
  VexaObjectHandle types = vexa_array_new_handle(vexa_defaults.runtimetype_class, count, error);
  if (!is_ok(error)) return nullptr;
  *exceptions = vexa_array_new_handle(vexa_defaults.exception_class, count, error);
  if (!is_ok(error)) return nullptr;
  for (uint32_t i = 0; i < count; i++) {
    VexaError load;
    error_init(&load);
    VexaClass* klass = vexa_class_get_checked(image, 0x02000000u | (i + 2), &load);
    if (klass) {
      VexaObjectHandle type = vexa_type_get_object_handle(&klass->byval_arg, &load);
      if (is_ok(&load)) {
        set_ref(types, i, type);
        continue;
      }
    }
    if (is_ok(&load)) vexa_error_set_type_load_class(&load, klass, "Could not load the type.");
    VexaObjectHandle exc = vexa_error_convert_to_exception_handle(&load);
    set_ref(*exceptions, i, exc);
  }
  return types;
}

}  // namespace

extern "C" {

VexaObjectHandle ves_icall_System_Reflection_Assembly_InternalGetType(VexaObjectHandle assembly_obj,
                                                                      VexaObjectHandle module,
                                                                      VexaObjectHandle name, bool throw_on_error,
                                                                      bool ignore_case, VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj);
  if (!assembly) {
    null_argument(error);
    return nullptr;
  }
  if (VEXA_HANDLE_IS_NULL(name)) {
    vexa_error_set_argument_null(error, "name", "%s", "");
    return nullptr;
  }
  ParsedName parsed;
  parsed.text = vexa_string_handle_to_utf8(name, error);
  if (!is_ok(error)) return nullptr;
  const std::string given = parsed.text;
  if (!vexa_reflection_parse_type_checked(parsed.text, &parsed.info, error)) {
    vexa_error_cleanup(error);
    error_init(error);
    if (throw_on_error) vexa_error_set_argument(error, "typeName@0", "failed to parse the type");
    return nullptr;
  }
  if (parsed.info.assembly.name) {
    if (throw_on_error)
      vexa_error_set_argument(error, nullptr, "Type names passed to Assembly.GetType() must not specify an assembly.");
    return nullptr;
  }
  VexaType* type = vexa_reflection_get_type_checked(vexa_alc_get_default(), nullptr, search_image(assembly, module),
                                                    &parsed.info, ignore_case, false, nullptr, error);
  if (!is_ok(error)) return nullptr;
  if (!type) {
    if (throw_on_error) set_type_not_found(given.c_str(), assembly, error);
    return nullptr;
  }
  if (throw_on_error && type->type == VEXA_TYPE_CLASS) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    if (klass && vexa_class_has_failure(klass)) {
      vexa_error_set_for_class_failure(error, klass);
      return nullptr;
    }
  }
  return vexa_type_get_object_handle(type, error);
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeAssembly_GetInfo(VexaObjectHandle assembly_obj, int32_t kind,
                                                                     VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj);
  if (!assembly) {
    null_argument(error);
    return nullptr;
  }
  VexaImage* image = assembly->image;
  const char* file = image ? vexa_image_get_filename(image) : nullptr;
  switch (kind) {
    case 1:  // location
      return vexa_string_new_handle(file ? file : "", error);
    case 2: {  // code base
      if (!file) return nullptr;
      std::string path = vexaeg_g_path_is_absolute(file) ? std::string(file)
                                                          : std::string(assembly->basedir ? assembly->basedir : "") +
                                                                "/" + file;
      return vexa_string_new_handle(("file://" + path).c_str(), error);
    }
    case 3: {  // display name
      char* text = vexa_stringify_assembly_name(&assembly->aname);
      VexaObjectHandle result = vexa_string_new_handle(text, error);
      vexaeg_g_free(text);
      return result;
    }
    case 4:  // metadata version
      return vexa_string_new_handle(image && image->version ? image->version : "", error);
    default:
      vexa_error_set_argument(error, "kind", "Unknown assembly information kind.");
      return nullptr;
  }
}

VexaObjectHandle ves_icall_System_Reflection_Assembly_GetManifestModuleInternal(VexaObjectHandle assembly_obj,
                                                                                VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj);
  if (!assembly) {
    null_argument(error);
    return nullptr;
  }
  return vexa_module_get_object_handle(assembly->image, error);
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceNames(VexaObjectHandle assembly_obj,
                                                                                      VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj);
  if (!assembly) {
    null_argument(error);
    return nullptr;
  }
  VexaImage* image = assembly->image;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_MANIFESTRESOURCE);
  VexaObjectHandle names = vexa_array_new_handle(vexa_defaults.string_class, rows, error);
  if (!is_ok(error)) return nullptr;
  for (uint32_t i = 0; i < rows; i++) {
    uint32_t cols[VEXA_MANIFESTRESOURCE_SIZE];
    const char* name = "";
    if (vexa_metadata_try_decode_table_row(image, VEXA_TABLE_MANIFESTRESOURCE, i, cols, VEXA_MANIFESTRESOURCE_SIZE))
      name = vexa_metadata_string_heap(image, cols[VEXA_MANIFESTRESOURCE_NAME]);
    VexaObjectHandle text = vexa_string_new_handle(name ? name : "", error);
    if (!is_ok(error)) return nullptr;
    set_ref(names, i, text);
  }
  return names;
}

void* ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceInternal(VexaObjectHandle assembly_obj,
                                                                             VexaObjectHandle name, int32_t* size,
                                                                             VexaObject** module, VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj);
  if (!assembly) {
    null_argument(error);
    return nullptr;
  }
  if (VEXA_HANDLE_IS_NULL(name)) {
    vexa_error_set_argument_null(error, "name", "%s", "");
    return nullptr;
  }
  char* text = vexa_string_handle_to_utf8(name, error);
  if (!is_ok(error)) return nullptr;
  uint32_t cols[VEXA_MANIFESTRESOURCE_SIZE];
  int row = find_resource(assembly->image, text, cols);
  vexaeg_g_free(text);
  if (row < 0) return nullptr;
  VexaImage* image = resource_image(assembly->image, cols[VEXA_MANIFESTRESOURCE_IMPLEMENTATION], error);
  if (!image) return nullptr;
  VexaObjectHandle module_obj = vexa_module_get_object_handle(image, error);
  if (!is_ok(error)) return nullptr;
  uint32_t length = 0;
  const char* data = vexa_image_get_resource(image, cols[VEXA_MANIFESTRESOURCE_OFFSET], &length);
  if (!data || length > INT32_MAX) return nullptr;
  if (module) vexa_gc_wbarrier_generic_store_internal(module, *module_obj);
  if (size) *size = (int32_t)length;
  return const_cast<char*>(data);
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(VexaImage* image, VexaError* error) {
  if (!image) return vexa_array_new_handle(vexa_defaults.runtimetype_class, 0, error);
  VexaObjectHandle exceptions = nullptr;
  VexaObjectHandle types = module_types(image, &exceptions, error);
  if (!is_ok(error)) return nullptr;
  auto* list = reinterpret_cast<VexaArray*>(*exceptions);
  for (uintptr_t i = 0; i < vexa_array_length(list); i++) {
    VexaObject* exc = reinterpret_cast<VexaObject**>(list->vector)[i];
    if (exc) {
      vexa_error_set_exception_instance(error, exc);
      return nullptr;
    }
  }
  return types;
}

void ves_icall_System_Reflection_RuntimeModule_GetGuidInternal(VexaImage* image, VexaObjectHandle guid,
                                                               VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(guid) || vexa_array_length(reinterpret_cast<VexaArray*>(*guid)) != 16) {
    vexa_error_set_argument(error, "guid", "The GUID buffer must hold 16 bytes.");
    return;
  }
  auto* bytes = reinterpret_cast<uint8_t*>(reinterpret_cast<VexaArray*>(*guid)->vector);
  memset(bytes, 0, 16);
  if (!image || image->heap_guid.size < 16 || !image->heap_guid.data) return;
  memcpy(bytes, image->heap_guid.data, 16);
}

}  // extern "C"
