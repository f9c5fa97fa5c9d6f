// The internal calls behind an assembly's and a module's contents: a type by
// name inside one assembly, the assembly's location, code base, display name
// and metadata version, its manifest module, its manifest resources (names,
// bytes), and a module's types and version GUID.
//
// Resources live in the manifest image or in a file of the assembly; a
// resource another assembly holds is not read through these calls.
#include <stddef.h>
#include <string.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/metadata-search.h"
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
  // Read straight from the managed object, so its place must match the field order of the managed
  // class.
  VexaAssembly* assembly;
  VexaObject* keepalive;
};

void null_argument(VexaError* error) { vexa_error_set_argument_null(error, "assembly", "%s", ""); }

// The assembly of a RuntimeAssembly object; null, with ArgumentNullException
// set, when there is none.
VexaAssembly* assembly_of(VexaObjectHandle obj, VexaError* error) {
  // A null object and an object without a native assembly are treated alike, so callers need a
  // single test of the result.
  VexaAssembly* assembly =
      VEXA_HANDLE_IS_NULL(obj) ? nullptr : reinterpret_cast<RuntimeAssemblyObject*>(*obj)->assembly;
  if (!assembly) null_argument(error);
  return assembly;
}

// The index is not checked here. The value must be a real handle, though the object in it may be
// null: storing null takes a handle made around null, as GetExportedTypes does.
void set_ref(VexaObjectHandle array, uint32_t index, VexaObjectHandle value) {
  auto* arr = reinterpret_cast<VexaArray*>(*array);
  vexa_gc_wbarrier_set_arrayref_internal(&arr->obj, reinterpret_cast<VexaObject**>(arr->vector) + index, *value);
}


// The parsed name, freed with its text when the scope ends.
struct ParsedName {
  char* text = nullptr;
  VexaTypeNameParse info{};
  ~ParsedName() {
    // The parse record goes first and the text it was parsed from second. The destructor lets
    // InternalGetType return from any point without freeing either by hand.
    vexa_reflection_free_type_info(&info);
    vexaeg_g_free(text);
  }
};

VexaImage* search_image(VexaAssembly* assembly, VexaObjectHandle module) {
  // A module, when given, narrows the search to its own image; otherwise the assembly's manifest
  // image is searched.
  if (!VEXA_HANDLE_IS_NULL(module)) return reinterpret_cast<VexaReflectionModule*>(*module)->image;
  return assembly->image;
}

// A type missing from the assembly: TypeLoadException naming the name as the
// caller gave it and the assembly's display name.
void set_type_not_found(const char* name, VexaAssembly* assembly, VexaError* error) {
  // Neither this string nor the copy of the name is freed here, because both are handed over to
  // the error.
  char* assembly_name = vexa_stringify_assembly_name(&assembly->aname);
  vexa_error_set_type_load_name(error, vexaeg_g_strdup(name), assembly_name,
                                "Could not load type '%s' from assembly '%s'.", name, assembly_name);
}

// Row `row0` (from 0) of the ManifestResource table whose name is `name`, or -1.
int find_resource(VexaImage* image, const char* name, uint32_t* cols) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_MANIFESTRESOURCE);
  for (uint32_t i = 0; i < rows; i++) {
    // An unreadable row is skipped, so it cannot hide a later match. When names repeat, the first
    // row wins. On success cols still holds the matching row, which callers go on to read; after
    // -1 its content means nothing.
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
  // The value packs a table tag in its low two bits and a row number, from 1, above them. 12 is
  // tag 0 and row 3, the third file; 13 is tag 1 and row 3, the third assembly reference. Zero as
  // a whole means this very image.
  if (implementation == 0) return image;
  if ((implementation & 3) != 0) return nullptr;  // another assembly, or an exported type
  return vexa_image_load_file_for_image_checked(image, implementation >> 2, error);
}

// Whether TypeDef row `row` (from 1) is visible outside the assembly: public,
// or nested public inside a type that is itself visible.
bool is_exported_row(VexaImage* image, uint32_t row, int depth = 0) {
  uint32_t cols[VEXA_TYPEDEF_SIZE];
  // The depth limit ends the recursion when damaged metadata nests types in a circle; such a type
  // counts as not exported. Rows are numbered from 1 here but from 0 in the decoder, hence row -
  // 1.
  if (depth > 64 || !vexa_metadata_try_decode_table_row(image, VEXA_TABLE_TYPEDEF, row - 1, cols, VEXA_TYPEDEF_SIZE))
    return false;
  uint32_t visibility = cols[VEXA_TYPEDEF_FLAGS] & 7;
  if (visibility == 1) return true;
  // The remaining values are not public, so a type nested in such a type is hidden too, even if it
  // is nested public itself.
  if (visibility != 2) return false;
  uint32_t enclosing = vexa_metadata_nested_in_typedef(image, row);
  // The mask strips the table number from the token: 0x02000005 becomes row 5.
  return enclosing != 0 && is_exported_row(image, enclosing & 0xFFFFFF, depth + 1);
}

// Types of a module: every TypeDef row but the module's own pseudo-type (or
// only the exported ones), in row order. A class that does not load leaves a
// null entry and its failure, as an exception, at the same index of
// `*exceptions`.
VexaObjectHandle vexa_module_get_types(VexaImage* image, VexaObjectHandle* exceptions, bool exported_only,
                                       VexaError* error) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
  std::vector<uint32_t> selected;
  // Row 1 is the pseudo-type, so the scan starts at 2, and a table with one row or none gives an
  // empty list.
  for (uint32_t row = 2; row <= rows; row++)
    if (!exported_only || is_exported_row(image, row)) selected.push_back(row);
  // The rows are selected first so that both arrays can be created with their final length, and
  // index i means the same type in each.
  const uint32_t count = (uint32_t)selected.size();
  VexaObjectHandle types = vexa_array_new_handle(vexa_defaults.runtimetype_class, count, error);
  if (!is_ok(error)) return nullptr;
  *exceptions = vexa_array_new_handle(vexa_defaults.exception_class, count, error);
  if (!is_ok(error)) return nullptr;
  for (uint32_t i = 0; i < count; i++) {
    // Each class has its own error, so one that fails does not stop the others; the caller's error
    // reports only that an array could not be made.
    VexaError load;
    error_init(&load);
    VexaClass* klass = vexa_class_get_checked(image, 0x02000000u | selected[i], &load);
    if (klass) {
      // This can fail even though the class loaded; control then falls through to the code that
      // records an exception.
      VexaObjectHandle type = vexa_type_get_object_handle(&klass->byval_arg, &load);
      if (is_ok(&load)) {
        set_ref(types, i, type);
        continue;
      }
    }
    // Reached without an error only when the lookup gave null and said nothing. An error is made
    // up then, so that a null type is matched by an exception at its index.
    if (is_ok(&load)) vexa_error_set_type_load_class(&load, klass, "Could not load the type.");
    VexaObjectHandle exc = vexa_error_convert_to_exception_handle(&load);
    set_ref(*exceptions, i, exc);
  }
  return types;
}

VexaArray* array_of(VexaObjectHandle h) { return reinterpret_cast<VexaArray*>(*h); }
VexaObject* element(VexaObjectHandle array, uintptr_t i) {
  return reinterpret_cast<VexaObject**>(array_of(array)->vector)[i];
}

// `a` followed by `b` in a new array of the element class `klass`.
VexaObjectHandle concat(VexaClass* klass, VexaObjectHandle a, VexaObjectHandle b, VexaError* error) {
  uintptr_t na = vexa_array_length(array_of(a)), nb = vexa_array_length(array_of(b));
  VexaObjectHandle all = vexa_array_new_handle(klass, na + nb, error);
  if (!is_ok(error)) return nullptr;
  for (uintptr_t i = 0; i < na + nb; i++) {
    // The element is read as a raw pointer and put into a handle at once. With na = 2 and nb = 3,
    // index 4 takes element 2 of the second array.
    VexaObjectHandle item = vexa_handle_new(i < na ? element(a, i) : element(b, i - na), nullptr);
    set_ref(all, (uint32_t)i, item);
  }
  return all;
}

// The File rows (from 0) of an image that hold metadata.
bool file_has_metadata(VexaImage* image, uint32_t row0) {
  uint32_t cols[VEXA_FILE_SIZE];
  // A set lowest flag bit marks a file without metadata. A row that cannot be read counts as
  // having none, so callers do not try to load it as a module.
  return vexa_metadata_try_decode_table_row(image, VEXA_TABLE_FILE, row0, cols, VEXA_FILE_SIZE) &&
         (cols[VEXA_FILE_FLAGS] & 1) == 0;
}

// System.Reflection.ManifestResourceInfo as the core library lays it out.
struct ManifestResourceInfoObject {
  VexaObject object;
  // resource_info writes these fields directly into the managed object, so order and sizes must
  // match the managed class.
  VexaObject* assembly;
  VexaString* file_name;
  int32_t location;
};

// The values are bits that are combined: a resource in the manifest image gives 1 | 4 = 5, and the
// same resource reached through a reference gives 5 | 2 = 7.
enum : int32_t { kEmbedded = 1, kContainedInAnotherAssembly = 2, kContainedInManifestFile = 4 };

// Where resource `name` of `assembly` lives, written into `info`; false when
// the assembly has no such resource (or, with the error set, when the
// assembly holding it cannot be found).
bool resource_info(VexaAssembly* assembly, const char* name, VexaObjectHandle info, int depth, VexaError* error) {
  VexaImage* image = assembly->image;
  uint32_t cols[VEXA_MANIFESTRESOURCE_SIZE];
  // The depth limit ends a chain of assemblies that refer to one another in a circle. Reaching it
  // looks like a missing resource: false with no error set.
  if (depth > 32 || find_resource(image, name, cols) < 0) return false;
  auto* record = reinterpret_cast<ManifestResourceInfoObject*>(*info);
  uint32_t implementation = cols[VEXA_MANIFESTRESOURCE_IMPLEMENTATION];
  if (implementation == 0) {
    record->location = kEmbedded | kContainedInManifestFile;
    return true;
  }
  uint32_t index = implementation >> 2;
  switch (implementation & 3) {
    case 0: {  // a file of this assembly
      uint32_t file[VEXA_FILE_SIZE];
      // The index counts rows from 1, the decoder from 0.
      if (!vexa_metadata_try_decode_table_row(image, VEXA_TABLE_FILE, index - 1, file, VEXA_FILE_SIZE)) return false;
      VexaObjectHandle file_name = vexa_string_new_handle(vexa_metadata_string_heap(image, file[VEXA_FILE_NAME]), error);
      if (!is_ok(error)) return false;
      vexa_gc_wbarrier_set_field_internal(*info, &record->file_name, *file_name);
      // The file's flag bit decides: a file with metadata holds the resource as embedded, while a
      // file without metadata is itself the resource and gives 0.
      record->location = (file[VEXA_FILE_FLAGS] & 1) ? 0 : kEmbedded;
      return true;
    }
    case 1: {  // another assembly
      // References are numbered from 0 here, so row 1 is references[0]. The call fills that slot,
      // which is why the array is looked at only afterwards.
      vexa_assembly_load_reference(image, (int)index - 1);
      VexaAssembly* other = image->references && (int32_t)index - 1 < image->nreferences
                                ? image->references[index - 1]
                                : nullptr;
      // REFERENCE_MISSING is a marker for a reference that could not be found, not an assembly,
      // and must not be dereferenced.
      if (!other || other == REFERENCE_MISSING) {
        vexa_error_set_generic_error(error, "System.IO", "FileNotFoundException",
                                     "Assembly %d referenced from assembly %s not found ", (int)index - 1,
                                     image->name ? image->name : "");
        return false;
      }
      VexaObjectHandle other_obj = vexa_assembly_get_object_handle(other, error);
      if (!is_ok(error)) return false;
      // Stored before the recursion, so in a chain from A through B to C the deeper call
      // overwrites it and the record ends up naming C.
      vexa_gc_wbarrier_set_field_internal(*info, &record->assembly, *other_obj);
      if (!resource_info(other, name, info, depth + 1, error)) return false;
      // Added after the recursion, because the inner call assigns location as a whole and would
      // wipe out a bit set earlier.
      record->location |= kContainedInAnotherAssembly;
      return true;
    }
    default:  // an exported type cannot hold a resource
      return false;
  }
}

}  // namespace

extern "C" {

// A name that does not parse, names an assembly or is not found gives null without an error unless
// throw_on_error is set. Errors raised by the lookup itself are passed on in both cases.
VexaObjectHandle ves_icall_System_Reflection_Assembly_InternalGetType(VexaObjectHandle assembly_obj,
                                                                      VexaObjectHandle module,
                                                                      VexaObjectHandle name, bool throw_on_error,
                                                                      bool ignore_case, VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  if (VEXA_HANDLE_IS_NULL(name)) {
    vexa_error_set_argument_null(error, "name", "%s", "");
    return nullptr;
  }
  ParsedName parsed;
  parsed.text = vexa_string_handle_to_utf8(name, error);
  if (!is_ok(error)) return nullptr;
  // Copied before the parser gets the writable buffer, so that a later message can show the name
  // exactly as it was passed in.
  const std::string given = parsed.text;
  if (!vexa_reflection_parse_type_checked(parsed.text, &parsed.info, error)) {
    // The parser's own error is dropped first. A caller that did not ask for exceptions then gets
    // a plain null, and one that did gets an argument error instead of the parser's.
    vexa_error_cleanup(error);
    error_init(error);
    if (throw_on_error) vexa_error_set_argument(error, "typeName@0", "failed to parse the type");
    return nullptr;
  }
  // A name such as "T, Other" is refused, since the search must stay inside the given assembly.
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
  // The lookup can return a class that is already marked as failed, and its recorded failure is
  // raised here. Types of other kinds, such as value types, are returned without this check.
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
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  VexaImage* image = assembly->image;
  // The image may be null on this path, so kinds 1, 2 and 4 each deal with a missing file name or
  // version. An unknown location is an empty string, while an unknown code base is null.
  const char* file = image ? vexa_image_get_filename(image) : nullptr;
  switch (kind) {
    case 1:  // location
      return vexa_string_new_handle(file ? file : "", error);
    case 2: {  // code base
      if (!file) return nullptr;
      // A relative file name is joined to the base directory: "/app" and "a.dll" give
      // "/app/a.dll". The scheme is then simply put in front, with no escaping of the path.
      std::string path = vexaeg_g_path_is_absolute(file) ? std::string(file)
                                                          : std::string(assembly->basedir ? assembly->basedir : "") +
                                                                "/" + file;
      return vexa_string_new_handle(("file://" + path).c_str(), error);
    }
    case 3: {  // display name
      // The text is newly allocated and the managed string is a separate object, so it is freed
      // whether or not the string could be made.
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
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  // The manifest module is the assembly's own image seen as a module.
  return vexa_module_get_object_handle(assembly->image, error);
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceNames(VexaObjectHandle assembly_obj,
                                                                                      VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  VexaImage* image = assembly->image;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_MANIFESTRESOURCE);
  VexaObjectHandle names = vexa_array_new_handle(vexa_defaults.string_class, rows, error);
  if (!is_ok(error)) return nullptr;
  for (uint32_t i = 0; i < rows; i++) {
    uint32_t cols[VEXA_MANIFESTRESOURCE_SIZE];
    // A row that cannot be read, or one without a name, becomes an empty string rather than being
    // left out, so element i stays the name of row i.
    const char* name = "";
    if (vexa_metadata_try_decode_table_row(image, VEXA_TABLE_MANIFESTRESOURCE, i, cols, VEXA_MANIFESTRESOURCE_SIZE))
      name = vexa_metadata_string_heap(image, cols[VEXA_MANIFESTRESOURCE_NAME]);
    VexaObjectHandle text = vexa_string_new_handle(name ? name : "", error);
    if (!is_ok(error)) return nullptr;
    set_ref(names, i, text);
  }
  return names;
}

// Returns the address that the image gives for the bytes, not a copy, so the caller must not free
// it. A resource that does not exist or lives in another assembly gives null with no error, while
// a file that fails to load sets one. The two outputs are written only once everything has
// succeeded.
void* ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceInternal(VexaObjectHandle assembly_obj,
                                                                             VexaObjectHandle name, int32_t* size,
                                                                             VexaObject** module, VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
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
  // The offset comes from the manifest's row but applies to the image that holds the bytes, which
  // may be another file.
  const char* data = vexa_image_get_resource(image, cols[VEXA_MANIFESTRESOURCE_OFFSET], &length);
  // The size is handed out as a signed 32-bit number, so a longer resource is treated as absent
  // rather than given a negative size.
  if (!data || length > INT32_MAX) return nullptr;
  // The target is a bare address with no known owning object, hence the generic barrier instead of
  // the field or array one.
  if (module) vexa_gc_wbarrier_generic_store_internal(module, *module_obj);
  if (size) *size = (int32_t)length;
  return const_cast<char*>(data);
}

// All or nothing: if a single class fails to load, the exception of the first one in row order is
// raised and no types are returned. A null image gives an empty array.
VexaObjectHandle ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(VexaImage* image, VexaError* error) {
  if (!image) return vexa_array_new_handle(vexa_defaults.runtimetype_class, 0, error);
  VexaObjectHandle exceptions = nullptr;
  VexaObjectHandle types = vexa_module_get_types(image, &exceptions, false, error);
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
  // Cleared first, so that a module without a full GUID gives sixteen zero bytes and not what the
  // buffer held before.
  memset(bytes, 0, 16);
  if (!image || image->heap_guid.size < 16 || !image->heap_guid.data) return;
  memcpy(bytes, image->heap_guid.data, 16);
}

// Gathers the exported types of the manifest image and then those of each module file, keeping
// types and exceptions in step. If anything failed, the result is a ReflectionTypeLoadException
// that carries the types that did load.
VexaObjectHandle ves_icall_System_Reflection_RuntimeAssembly_GetExportedTypes(VexaObjectHandle assembly_obj,
                                                                              VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  VexaImage* image = assembly->image;
  VexaObjectHandle exceptions = nullptr;
  VexaObjectHandle types = vexa_module_get_types(image, &exceptions, true, error);
  if (!is_ok(error)) return nullptr;
  uint32_t files = vexa_image_get_table_rows(image, VEXA_TABLE_FILE);
  for (uint32_t i = 0; i < files; i++) {
    if (!file_has_metadata(image, i)) continue;
    // The loader numbers files from 1, while this loop and file_has_metadata count from 0.
    VexaImage* module = vexa_assembly_load_module_checked(assembly, i + 1, error);
    if (!is_ok(error)) return nullptr;
    if (!module) continue;
    VexaObjectHandle more_exceptions = nullptr;
    VexaObjectHandle more = vexa_module_get_types(module, &more_exceptions, true, error);
    if (!is_ok(error)) return nullptr;
    types = concat(vexa_defaults.runtimetype_class, types, more, error);
    if (!is_ok(error)) return nullptr;
    // Joined in the same order as the types, so that an index still means the same type in both
    // arrays.
    exceptions = concat(vexa_defaults.exception_class, exceptions, more_exceptions, error);
    if (!is_ok(error)) return nullptr;
  }
  // Types that loaded but failed since are left out too, each with its failure.
  std::vector<VexaObjectHandle> failures;
  uintptr_t count = vexa_array_length(array_of(types)), nulls = 0;
  for (uintptr_t i = 0; i < count; i++) {
    VexaObject* type = element(types, i);
    if (type) {
      VexaClass* klass = vexa_class_from_vexa_type_internal(reinterpret_cast<VexaReflectionType*>(type)->type);
      // Only healthy types skip the count below; a failed one is recorded, cleared from the array
      // and then counted with the entries that were null from the start.
      if (!vexa_class_has_failure(klass)) continue;
      VexaError failure;
      error_init(&failure);
      vexa_error_set_for_class_failure(&failure, klass);
      failures.push_back(vexa_error_convert_to_exception_handle(&failure));
      // set_ref dereferences its value, so null has to be passed inside a handle.
      set_ref(types, (uint32_t)i, vexa_handle_new(nullptr, nullptr));
    }
    nulls++;
  }
  if (nulls == 0) return types;
  VexaObjectHandle all = vexa_array_new_handle(vexa_defaults.exception_class, nulls + failures.size(), error);
  if (!is_ok(error)) return nullptr;
  uint32_t next = 0;
  // Failures found after loading come first, followed by those met while loading; the null entries
  // of the second list are passed over.
  for (VexaObjectHandle f : failures) set_ref(all, next++, f);
  for (uintptr_t i = 0; i < vexa_array_length(array_of(exceptions)); i++)
    if (VexaObject* exc = element(exceptions, i)) set_ref(all, next++, vexa_handle_new(exc, nullptr));
  VexaObjectHandle exc = vexa_get_exception_reflection_type_load_checked(types, all, error);
  // If making the exception failed, the error already holds that failure and must not be
  // overwritten.
  if (is_ok(error)) vexa_error_set_exception_handle(error, exc);
  return nullptr;
}

// Resolves the forwarded types listed by the manifest image, loading the target assemblies as
// needed. One bad row does not stop the rest, but it turns the result into an exception that
// carries both arrays.
VexaObjectHandle ves_icall_System_Reflection_RuntimeAssembly_GetTopLevelForwardedTypes(VexaObjectHandle assembly_obj,
                                                                                      VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  VexaImage* image = assembly->image;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_EXPORTEDTYPE);
  // Matching rows are copied out first, because the arrays need their final length before any type
  // is resolved.
  std::vector<std::vector<uint32_t>> forwarders;
  for (uint32_t i = 0; i < rows; i++) {
    std::vector<uint32_t> cols(VEXA_EXPORTEDTYPE_SIZE);
    if (vexa_metadata_try_decode_table_row(image, VEXA_TABLE_EXPORTEDTYPE, i, cols.data(), VEXA_EXPORTEDTYPE_SIZE) &&
        (cols[VEXA_EXPORTEDTYPE_FLAGS] & 0x200000) != 0)
      forwarders.push_back(cols);
  }
  const uint32_t count = (uint32_t)forwarders.size();
  VexaObjectHandle types = vexa_array_new_handle(vexa_defaults.runtimetype_class, count, error);
  if (!is_ok(error)) return nullptr;
  VexaObjectHandle exceptions = vexa_array_new_handle(vexa_defaults.exception_class, count, error);
  if (!is_ok(error)) return nullptr;
  bool any_failed = false;
  for (uint32_t j = 0; j < count; j++) {
    const std::vector<uint32_t>& cols = forwarders[j];
    uint32_t implementation = cols[VEXA_EXPORTEDTYPE_IMPLEMENTATION];
    VexaAssembly* target = nullptr;
    if ((implementation & 3) == 1) {  // AssemblyRef
      // 9 is tag 1 and row 2, which makes index 1. A row number of 0 would give -1, which the
      // range check below catches.
      int index = (int)(implementation >> 2) - 1;
      vexa_assembly_load_reference(image, index);
      target = image->references && index >= 0 && index < image->nreferences ? image->references[index] : nullptr;
    }
    VexaError lookup;
    error_init(&lookup);
    VexaClass* klass = nullptr;
    // A row with another tag also ends up here, since target stays null for it.
    if (!target || target == REFERENCE_MISSING) {
      vexa_error_set_generic_error(&lookup, "System", "BadImageFormatException", "Invalid image");
    } else {
      klass = vexa_class_from_name_checked(target->image, vexa_metadata_string_heap(image, cols[VEXA_EXPORTEDTYPE_NAMESPACE]),
                                           vexa_metadata_string_heap(image, cols[VEXA_EXPORTEDTYPE_NAME]), &lookup);
      // The lookup may find nothing without raising an error. One is set here so that the row has
      // something to convert into an exception.
      if (!klass && is_ok(&lookup))
        vexa_error_set_type_load_name(&lookup, vexaeg_g_strdup(vexa_metadata_string_heap(image, cols[VEXA_EXPORTEDTYPE_NAME])),
                                      vexaeg_g_strdup(target->aname.name ? target->aname.name : ""),
                                      "Could not load the forwarded type.");
    }
    if (klass) {
      VexaObjectHandle type = vexa_type_get_object_handle(&klass->byval_arg, &lookup);
      if (is_ok(&lookup)) {
        set_ref(types, j, type);
        continue;
      }
    }
    any_failed = true;
    // Stored at the type's own index, so that types[j] is null exactly where exceptions[j] is set.
    set_ref(exceptions, j, vexa_error_convert_to_exception_handle(&lookup));
  }
  if (!any_failed) return types;
  VexaObjectHandle exc = vexa_get_exception_reflection_type_load_checked(types, exceptions, error);
  if (is_ok(error)) vexa_error_set_exception_handle(error, exc);
  return nullptr;
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeAssembly_GetModulesInternal(VexaObjectHandle assembly_obj,
                                                                               VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  // An assembly without an image is reported in the same way as a missing assembly.
  if (!assembly->image) {
    null_argument(error);
    return nullptr;
  }
  VexaImage* image = assembly->image;
  std::vector<VexaImage*> loaded;
  // Slots of modules that are not loaded are null and are left out. Counting first gives the array
  // its exact length: two loaded modules and one file make 1 + 2 + 1 = 4.
  for (uint32_t i = 0; image->modules && i < image->module_count; i++)
    if (image->modules[i]) loaded.push_back(image->modules[i]);
  uint32_t files = vexa_image_get_table_rows(image, VEXA_TABLE_FILE);
  VexaClass* module_class = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection", "Module");
  VexaObjectHandle modules = vexa_array_new_handle(module_class, 1 + loaded.size() + files, error);
  if (!is_ok(error)) return nullptr;
  uint32_t next = 0;
  VexaObjectHandle own = vexa_module_get_object_handle(image, error);
  if (!is_ok(error)) return nullptr;
  // The manifest module is put first, then the loaded modules, then the files in row order.
  set_ref(modules, next++, own);
  for (VexaImage* module : loaded) {
    VexaObjectHandle obj = vexa_module_get_object_handle(module, error);
    if (!is_ok(error)) return nullptr;
    set_ref(modules, next++, obj);
  }
  for (uint32_t i = 0; i < files; i++) {
    VexaObjectHandle obj;
    if (!file_has_metadata(image, i)) {
      // A file without metadata cannot be opened as an image, so its module object is made from
      // the file row. This call takes the row from 0, whereas the loader below takes it from 1.
      obj = vexa_module_file_get_object_handle(image, (int)i, error);
    } else {
      VexaImage* module = vexa_image_load_file_for_image_checked(image, i + 1, error);
      if (!is_ok(error)) return nullptr;
      // No image and no error means the file was not found, so an exception naming it is raised.
      // An unreadable row leaves the name empty.
      if (!module) {
        uint32_t cols[VEXA_FILE_SIZE];
        const char* name = vexa_metadata_try_decode_table_row(image, VEXA_TABLE_FILE, i, cols, VEXA_FILE_SIZE)
                               ? vexa_metadata_string_heap(image, cols[VEXA_FILE_NAME])
                               : "";
        vexa_error_set_generic_error(error, "System.IO", "FileNotFoundException", "Could not load the module file '%s'.", name);
        return nullptr;
      }
      obj = vexa_module_get_object_handle(module, error);
    }
    if (!is_ok(error)) return nullptr;
    set_ref(modules, next++, obj);
  }
  return modules;
}

// The core library's AssemblyName reads these records field by field and
// the list of them as a GPtrArray (managed/System.Private.CoreLib/assembly-names.il).
static_assert(offsetof(VexaAssemblyName, name) == 0 && offsetof(VexaAssemblyName, culture) == 8 &&
              offsetof(VexaAssemblyName, public_key_token) == 32 && offsetof(VexaAssemblyName, flags) == 60 &&
              offsetof(VexaAssemblyName, major) == 64 && offsetof(VexaAssemblyName, minor) == 68 &&
              offsetof(VexaAssemblyName, build) == 72 && offsetof(VexaAssemblyName, revision) == 76,
              "the managed AssemblyName reads this layout");
static_assert(offsetof(GPtrArray, pdata) == 0 && offsetof(GPtrArray, len) == 8, "the managed readers use this layout");

// The native name of the assembly itself, owned by the assembly.
void* ves_icall_System_Reflection_AssemblyName_GetNativeName(void* assembly) {
  // This points into the assembly record itself, so it must never be given to FreeAssemblyName.
  return assembly ? &static_cast<VexaAssembly*>(assembly)->aname : nullptr;
}

// Frees a native name made for managed code: its strings, and the record
// itself when asked.
void ves_icall_System_Reflection_AssemblyName_FreeAssemblyName(VexaAssemblyName* name, bool free_record) {
  if (!name) return;
  // The strings go first, since the record holds the pointers to them. A caller whose record is
  // not a heap block of its own passes false to keep it.
  vexa_assembly_name_free_internal(name);
  if (free_record) vexaeg_g_free(name);
}

// One new native name per AssemblyRef row, with its own copies of name and
// culture, SHA-1 as hash algorithm, no hash value; only the public key token
// is carried. An unreadable row stops the list there, with the error raised.
void* ves_icall_System_Reflection_Assembly_InternalGetReferencedAssemblies(VexaObjectHandle assembly_obj,
                                                                           VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return nullptr;
  VexaImage* image = assembly->image;
  GPtrArray* names = vexaeg_g_ptr_array_new();
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF);
  for (uint32_t i = 0; i < rows; i++) {
    VexaAssemblyName row{};
    if (!vexa_assembly_get_assemblyref_checked(image, (int)i, &row, error)) break;
    auto* name = vexaeg_new0(VexaAssemblyName, 1);
    *name = row;
    // The line above copied bare pointers. Name and culture get copies of their own because
    // FreeAssemblyName will later free them, and the strings in row are not this record's to free.
    name->name = vexaeg_g_strdup(row.name);
    name->culture = vexaeg_g_strdup(row.culture);
    name->hash_alg = 0x8004;
    name->hash_value = nullptr;
    name->hash_len = 0;
    // Cleared for the same reason: the copied pointer would otherwise be shared with row and freed
    // through this record.
    name->public_key = nullptr;
    vexaeg_g_ptr_array_add(names, name);
  }
  return names;
}

bool ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceInfoInternal(VexaObjectHandle assembly_obj,
                                                                                 VexaObjectHandle name,
                                                                                 VexaObjectHandle info,
                                                                                 VexaError* error) {
  VexaAssembly* assembly = assembly_of(assembly_obj, error);
  if (!assembly) return false;
  if (VEXA_HANDLE_IS_NULL(name) || VEXA_HANDLE_IS_NULL(info)) {
    // When both are missing, the error names "name".
    vexa_error_set_argument_null(error, VEXA_HANDLE_IS_NULL(name) ? "name" : "info", "%s", "");
    return false;
  }
  char* text = vexa_string_handle_to_utf8(name, error);
  if (!is_ok(error)) return false;
  bool found = resource_info(assembly, text, info, 0, error);
  vexaeg_g_free(text);
  // False with no error set means that the assembly has no such resource, so callers must look at
  // the error as well.
  return found;
}

}  // extern "C"
