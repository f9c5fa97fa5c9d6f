// Class lookup by metadata token: TypeDef rows go to class creation, TypeRef
// rows are resolved through their resolution scope (nested references,
// modules, assembly references), TypeSpec rows are parsed and mapped to their
// class. Also the texts that name a token's class and assembly in errors, and
// the nested-type list of a class.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/dynamic-image-lookup.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/signatures.h"
#include "utils/metadata-depth.h"

namespace {

// The low two bits of a resolution scope select the table and the remaining bits are the row. A
// scope of 22 gives 22 & 3 = 2, an assembly reference, and 22 >> 2 = 5, its row.
enum { SCOPE_MODULE = 0, SCOPE_MODULEREF = 1, SCOPE_ASSEMBLYREF = 2, SCOPE_TYPEREF = 3 };

// Metadata rows count from 1 and row 0 means no row, while the decoding calls take an index from
// 0. Callers therefore check here first and then pass row - 1, which cannot go below zero.
bool row_in_table(VexaImage* image, int table, uint32_t row) {
  return row >= 1 && row <= vexa_image_get_table_rows(image, table);
}

// Finds a nested type by simple name alone; the namespace is not compared. The list cached on the
// class is tried first, then the metadata table.
VexaClass* nested_from_enclosing(VexaClass* enclosing, const char* name) {
  for (GList* l = vexa_class_get_nested_classes_property(enclosing); l; l = l->next) {
    auto* k = static_cast<VexaClass*>(l->data);
    if (!strcmp(k->name, name)) return k;
  }
  // A list that exists is complete for this purpose, so a miss in it is final. Without a list,
  // either the nested types were not set up yet or there were none to record, and the table is
  // searched.
  if (vexa_class_get_nested_classes_property(enclosing)) return nullptr;
  // Walk the NestedClass rows without initialising the enclosing class.
  VexaImage* image = enclosing->image;
  // The table search needs a TypeDef token of the class's own image; a generic instance is not
  // searched.
  if (!enclosing->type_token || enclosing->class_kind == VEXA_CLASS_GINST) return nullptr;
  uint32_t start = 0;
  // The search returns a row counted from 1, or 0 at the end. After a hit in row 4 the columns are
  // read at index 3 and the next search starts at row 5.
  while ((start = vexa_metadata_nesting_typedef(image, enclosing->type_token, start + 1)) != 0) {
    uint32_t nested_row = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_NESTEDCLASS, (int)start - 1, 0);
    // A row pointing outside the TypeDef table is skipped, so one damaged entry does not hide the
    // valid ones after it.
    if (!row_in_table(image, VEXA_TABLE_TYPEDEF, nested_row)) continue;
    const char* n = vexa_metadata_string_heap(
        image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)nested_row - 1, VEXA_TYPEDEF_NAME));
    // Names are compared before any class is created, so siblings that do not match are never
    // loaded.
    if (strcmp(n, name) != 0) continue;
    VexaError error;
    VexaClass* k = vexa_class_create_from_typedef(image, 0x02000000u | nested_row, &error);
    // The reason for a failed creation is dropped here. The caller sees null and reports the
    // reference as not found.
    vexa_error_cleanup(&error);
    return k;
  }
  return nullptr;
}

// Binds through the default load context and leaves the image's own reference table untouched. A
// name that cannot be decoded gives null, which the caller reports as a missing file.
VexaAssembly* assembly_for_reference_by_name(VexaImage* image, uint32_t idx) {
  VexaAssemblyName aname;
  memset(&aname, 0, sizeof(aname));
  VexaError error;
  if (!vexa_assembly_get_assemblyref_checked(image, (int)idx - 1, &aname, &error)) {
    vexa_error_cleanup(&error);
    return nullptr;
  }
  VexaAssemblyByNameRequest req;
  vexa_assembly_request_prepare_byname(&req, vexa_alc_get_default());
  return vexa_assembly_request_byname(&aname, &req, nullptr);
}

// The type-load error of a token that names no class; `source` says what the
// token was read as (" from typeref", or nothing).
void set_unresolved_type(VexaImage* image, uint32_t token, const char* source, VexaError* error) {
  char* name = vexa_class_name_from_token(image, token);
  char* assembly = vexa_assembly_name_from_token(image, token);
  vexa_error_set_type_load_name(error, name, assembly,
                                "Could not resolve type with token %08x%s (expected class '%s' in assembly '%s')",
                                token, source, name, assembly);
}

VexaClass* typeref_not_found(VexaImage* image, uint32_t token, VexaError* error) {
  set_unresolved_type(image, token, " from typeref", error);
  return nullptr;
}

}  // namespace

extern "C" {

// Yields the class, or null with the error set. The branches may also leave both empty, and the
// end of the function turns that into a "could not resolve" error.
VexaClass* vexa_class_from_typeref_checked(VexaImage* image, uint32_t type_token, VexaError* error) {
  error_init(error);
  // The top byte of the token is the table and the low 24 bits are the row, so 0x01000005 is row
  // 5.
  uint32_t row = type_token & 0xFFFFFF;
  if (!row_in_table(image, VEXA_TABLE_TYPEREF, row)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid typeref token %08x", type_token);
    return nullptr;
  }
  uint32_t cols[VEXA_TYPEREF_SIZE];
  vexa_metadata_decode_table_row(image, VEXA_TABLE_TYPEREF, (int)row - 1, cols, VEXA_TYPEREF_SIZE);
  const char* name = vexa_metadata_string_heap(image, cols[VEXA_TYPEREF_NAME]);
  const char* name_space = vexa_metadata_string_heap(image, cols[VEXA_TYPEREF_NAMESPACE]);
  uint32_t scope = cols[VEXA_TYPEREF_SCOPE];
  uint32_t idx = scope >> 2;
  VexaClass* klass = nullptr;
  switch (scope & 3) {
    case SCOPE_TYPEREF: {
      // The shortest cycle is caught at once with its own message; longer ones run until the depth
      // guard below stops them.
      if (idx == row) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Image with self-referencing typeref token %08x.", type_token);
        return nullptr;
      }
      // Scopes that name each other in a cycle resolve without end.
      vexa::MetadataDepthGuard depth;
      if (depth.too_deep()) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "TypeRef %08x has a cycle of resolution scopes", type_token);
        return nullptr;
      }
      // The enclosing type is resolved first, by recursion, so A/B/C resolves A, then B, then C.
      // The nested call also checks that the row exists, and on failure its error is passed on
      // unchanged.
      VexaClass* enclosing = vexa_class_from_typeref_checked(image, 0x01000000u | idx, error);
      if (!enclosing) return nullptr;
      klass = nested_from_enclosing(enclosing, name);
      // A missing nested type is only logged here; the error itself is set after the switch.
      if (!klass)
        vexaeg_g_warning("TypeRef scope (%d): the enclosing type of %s.%s in image %s has no nested type of that name",
                         SCOPE_TYPEREF, name_space, name, image->name);
      break;
    }
    case SCOPE_MODULEREF: {
      VexaImage* module = vexa_image_load_module_checked(image, (int)idx, error);
      if (!is_ok(error)) return nullptr;
      // A null module without an error is possible and falls through to the not-found error.
      if (module) klass = vexa_class_from_name_checked(module, name_space, name, error);
      break;
    }
    case SCOPE_MODULE:
      // The type is looked up in the referring image itself, and the row part of the scope is not
      // used.
      klass = vexa_class_from_name_checked(image, name_space, name, error);
      break;
    case SCOPE_ASSEMBLYREF: {
      // The row is later used as an index into `references`, so it must be checked before that.
      if (!row_in_table(image, VEXA_TABLE_ASSEMBLYREF, idx)) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Image with invalid assemblyref token %08x.", idx);
        return nullptr;
      }
      VexaAssembly* ref = nullptr;
      if (image->assembly || image->not_executable) {
        // Loading comes first because it is what fills the slot read below. The slot is then read
        // under the image lock, as `references` is shared between threads.
        vexa_assembly_load_reference(image, (int)idx - 1);
        vexa_image_lock(image);
        ref = image->references ? image->references[idx - 1] : nullptr;
        vexa_image_unlock(image);
      } else {
        // An image opened without its assembly (a tool reading a file
        // alone) has no references of its own: they are looked up by name
        // in the default load context, nothing is recorded on the image.
        ref = assembly_for_reference_by_name(image, idx);
      }
      // REFERENCE_MISSING is a marker and not an assembly, so it must be caught before
      // `ref->image` is read.
      if (!ref || ref == REFERENCE_MISSING) {
        VexaAssemblyName aname;
        memset(&aname, 0, sizeof(aname));
        // The name is decoded again only for the error, so that it tells which assembly was
        // wanted.
        vexa_assembly_get_assemblyref(image, (int)idx - 1, &aname);
        char* display = vexa_stringify_assembly_name(&aname);
        vexa_error_set_specific(error, VEXA_ERROR_FILE_NOT_FOUND,
                                vexaeg_g_strdup_printf("Could not load file or assembly '%s' or one of its dependencies.",
                                                       display));
        vexa_error_set_first_argument(error, display);
        // The display name goes into both the message and the error's argument, so it is released
        // only after both calls.
        vexaeg_g_free(display);
        return nullptr;
      }
      klass = vexa_class_from_name_checked(ref->image, name_space, name, error);
      break;
    }
  }
  if (klass) return klass;
  // An error set by a branch is more precise than the general one below and must not be
  // overwritten.
  if (!is_ok(error)) return nullptr;
  return typeref_not_found(image, type_token, error);
}

// Dispatches on the table byte of the token. For an image read from metadata, a null result comes
// with an error set.
VexaClass* vexa_class_get_checked(VexaImage* image, uint32_t type_token, VexaError* error) {
  error_init(error);
  const uint32_t table = type_token >> 24;
  VexaClass* klass = nullptr;
  // Tokens of a dynamic image are mapped to runtime objects by a lookup, not by reading table
  // rows, so this path returns before the switch.
  if (image->is_dynamic) {
    if (table != VEXA_TABLE_TYPEDEF && table != VEXA_TABLE_TYPEREF && table != VEXA_TABLE_TYPESPEC) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad token table for dynamic image: %x", table);
      return nullptr;
    }
    VexaClass* handle_class = nullptr;
    void* item = vexa_lookup_dynamic_token_class(image, type_token, true, &handle_class, nullptr, error);
    // The lookup can return objects of other sorts, and the handle class tells which. Without this
    // test, something other than a type would be cast to a class below.
    if (item && handle_class != vexa_defaults.typehandle_class) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Token 0x%08x of a dynamic image names no type", type_token);
      return nullptr;
    }
    return static_cast<VexaClass*>(item);
  }
  switch (table) {
    case VEXA_TABLE_TYPEDEF: klass = vexa_class_create_from_typedef(image, type_token, error); break;
    case VEXA_TABLE_TYPEREF: klass = vexa_class_from_typeref_checked(image, type_token, error); break;
    case VEXA_TABLE_TYPESPEC: {
      VexaType* type = vexa_type_create_from_typespec_checked(image, type_token, error);
      if (type) klass = vexa_class_from_vexa_type_internal(type);
      break;
    }
    default:
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Unknown type token %x", type_token & 0xFF000000u);
      return nullptr;
  }
  // A creator that returned null without a reason still has to leave an error, since callers test
  // only the result.
  if (!klass && is_ok(error))
    set_unresolved_type(image, type_token, "", error);
  return klass;
}

// Only a TypeSpec can mention type variables that the context fills in. Classes from other tables
// are returned as they are, as is any class when there is no context.
VexaClass* vexa_class_get_and_inflate_typespec_checked(VexaImage* image, uint32_t type_token,
                                                       VexaGenericContext* context, VexaError* error) {
  VexaClass* klass = vexa_class_get_checked(image, type_token, error);
  // When the class is null the error was already set by the call above.
  if (!klass || !context || (type_token >> 24) != VEXA_TABLE_TYPESPEC) return klass;
  return vexa_class_inflate_generic_class_checked(klass, context, error);
}

// TypeDef and TypeRef tokens, and all tokens of dynamic images, go through the class. Other
// TypeSpecs are parsed to a type directly and inflated if the context supplies arguments.
VexaType* vexa_type_get_checked(VexaImage* image, uint32_t type_token, VexaGenericContext* context,
                                VexaError* error) {
  error_init(error);
  if ((type_token >> 24) != VEXA_TABLE_TYPESPEC || image->is_dynamic) {
    VexaClass* klass = vexa_class_get_checked(image, type_token, error);
    if (!klass) return nullptr;
    // A class record can exist although its type failed to load. The stored failure is turned into
    // the caller's error, so that no type of a broken class is handed out.
    if (vexa_class_has_failure(klass)) {
      vexa_error_set_for_class_failure(error, klass);
      return nullptr;
    }
    // This type is embedded in the class record, so the caller must not free it.
    return &klass->byval_arg;
  }
  VexaType* type = vexa_type_create_from_typespec_checked(image, type_token, error);
  // A context without class or method arguments has nothing to substitute, so the parsed type is
  // returned unchanged.
  if (!type || !context || (!context->class_inst && !context->method_inst)) return type;
  VexaType* inflated = vexa_class_inflate_generic_type_checked(type, context, error);
  if (!inflated) return nullptr;
  VexaClass* klass = vexa_class_from_vexa_type_internal(inflated);
  if (inflated->type == klass->byval_arg.type) {
    vexa_metadata_free_type(inflated);
    return &klass->byval_arg;
  }
  return inflated;
}

// Builds a name for error texts from raw metadata without loading a class, so it also works for
// tokens that failed to resolve. Every path returns a string, even for a token that is not valid.
char* vexa_class_name_from_token(VexaImage* image, uint32_t type_token) {
  if (image->is_dynamic) return vexaeg_g_strdup_printf("DynamicType 0x%08x", type_token);
  uint32_t table = type_token >> 24, row = type_token & 0xFFFFFF;
  if ((table == VEXA_TABLE_TYPEDEF || table == VEXA_TABLE_TYPEREF) && row_in_table(image, (int)table, row)) {
    bool def = table == VEXA_TABLE_TYPEDEF;
    const char* name = vexa_metadata_string_heap(
        image, vexa_metadata_decode_table_row_col(image, (int)table, (int)row - 1, def ? (unsigned)VEXA_TYPEDEF_NAME : (unsigned)VEXA_TYPEREF_NAME));
    const char* ns = vexa_metadata_string_heap(
        image,
        vexa_metadata_decode_table_row_col(image, (int)table, (int)row - 1, def ? (unsigned)VEXA_TYPEDEF_NAMESPACE : (unsigned)VEXA_TYPEREF_NAMESPACE));
    // The dot is added only when there is a namespace: "System" and "String" give "System.String",
    // while an empty namespace gives the bare name.
    return *ns ? vexaeg_g_strdup_printf("%s.%s", ns, name) : vexaeg_g_strdup(name);
  }
  if (table == VEXA_TABLE_TYPESPEC) return vexaeg_g_strdup_printf("Typespec 0x%08x", type_token);
  return vexaeg_g_strdup_printf("Invalid type token 0x%08x", type_token);
}

// Names the assembly a token expects its type in: the referenced one for a TypeRef, the image's
// own for a TypeDef. Like the function above, it returns a string in every case.
char* vexa_assembly_name_from_token(VexaImage* image, uint32_t type_token) {
  if (image->is_dynamic) return vexaeg_g_strdup_printf("DynamicAssembly %s", image->name);
  uint32_t table = type_token >> 24, row = type_token & 0xFFFFFF;
  if (table == VEXA_TABLE_TYPEREF) {
    if (!row_in_table(image, VEXA_TABLE_TYPEREF, row)) return vexaeg_g_strdup_printf("Invalid type token 0x%08x", type_token);
    uint32_t scope = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEREF, (int)row - 1, VEXA_TYPEREF_SCOPE);
    uint32_t idx = scope >> 2;
    // Only a scope that is an assembly reference names an assembly directly. Module and nested
    // scopes give an empty text and are not followed further.
    if ((scope & 3) != SCOPE_ASSEMBLYREF || !row_in_table(image, VEXA_TABLE_ASSEMBLYREF, idx)) return vexaeg_g_strdup("");
    VexaAssemblyName aname;
    memset(&aname, 0, sizeof(aname));
    vexa_assembly_get_assemblyref(image, (int)idx - 1, &aname);
    return vexa_stringify_assembly_name(&aname);
  }
  if (table == VEXA_TABLE_TYPEDEF) {
    // The full assembly name is preferred; an image opened without its assembly falls back to the
    // recorded assembly name, then to the image name.
    if (image->assembly) return vexa_stringify_assembly_name(&image->assembly->aname);
    if (image->assembly_name) return vexaeg_g_strdup(image->assembly_name);
    if (image->name) return vexaeg_g_strdup(image->name);
    return vexaeg_g_strdup("[Could not resolve assembly name");
  }
  return vexaeg_g_strdup("");
}

// Collects the nested types outside the loader lock and publishes them under it. Two threads may
// both build a list, but only the first is stored.
void vexa_class_setup_nested_types(VexaClass* klass) {
  if (vexa_class_test_flag2(klass, VEXA_CLASS_NESTED_CLASSES_INITED)) return;
  GList* list = nullptr;
  // A generic instance takes the rows of its definition, so its list holds the nested definitions
  // themselves, not inflated versions.
  VexaClass* definition = vexa_class_get_generic_type_definition(klass);
  if (definition->type_token && definition->image && !definition->image->is_dynamic) {
    VexaImage* image = definition->image;
    uint32_t start = 0;
    while ((start = vexa_metadata_nesting_typedef(image, definition->type_token, start + 1)) != 0) {
      uint32_t nested_row = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_NESTEDCLASS, (int)start - 1, 0);
      if (!row_in_table(image, VEXA_TABLE_TYPEDEF, nested_row)) continue;
      VexaError error;
      VexaClass* nested = vexa_class_create_from_typedef(image, 0x02000000u | nested_row, &error);
      // A nested type that cannot be created is left out and its error dropped. The flag below is
      // set all the same, so it is not tried again.
      vexa_error_cleanup(&error);
      if (nested) list = vexa_g_list_prepend_image(image, list, nested);
    }
    // Prepending avoids walking the list for each item, and the reversal restores the order of the
    // metadata rows.
    list = vexaeg_g_list_reverse(list);
  }
  vexa_loader_lock();
  if (!vexa_class_test_flag2(klass, VEXA_CLASS_NESTED_CLASSES_INITED)) {
    // The list is stored before the flag is set, so a reader that sees the flag without the lock
    // also finds the list. A class with no nested types gets the flag but no property.
    if (list) vexa_class_set_nested_classes_property(klass, list);
    vexa_class_put_flag2(klass, VEXA_CLASS_NESTED_CLASSES_INITED, true);
  }
  vexa_loader_unlock();
}

}  // extern "C"
