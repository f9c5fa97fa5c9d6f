// A module's metadata tokens resolved into what they name (types, methods,
// fields, members, strings, stand-alone signatures), and its global type,
// metadata version, PE kind; an assembly's entry point.
//
// The resolvers report a wrong table or an index out of range through their
// out error (1 bad table, 0 out of range, 2 anything else) so that the core
// library raises the argument exception it wants; only a load failure of a
// valid token is raised from here.
#include <string.h>

#include <vector>

#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-intern.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/dynamic-image-lookup.h"
#include "metadata/types/method.h"

namespace {

enum : int32_t { kOutOfRange = 0, kBadTable = 1, kOther = 2 };

// A token's top byte is its ECMA-335 table number. kUserString is the exception: it marks an
// offset into the user-string heap, not a table row.
enum : uint32_t {
  kTypeRef = 0x01,
  kTypeDef = 0x02,
  kField = 0x04,
  kMethodDef = 0x06,
  kMemberRef = 0x0A,
  kStandAloneSig = 0x11,
  kTypeSpec = 0x1B,
  kMethodSpec = 0x2B,
  kUserString = 0x70,
};

// Token 0x0600000A splits into table 0x06 and index 10.
uint32_t table_of(uint32_t token) { return token >> 24; }
uint32_t index_of(uint32_t token) { return token & 0xFFFFFF; }

// Whether the token's row exists in a loaded image's table.
bool in_range(VexaImage* image, uint32_t token) {
  uint32_t index = index_of(token);
  // Rows are numbered from 1, so index 0 is refused and an index equal to the row count is
  // accepted: a table of 5 rows takes 1 to 5. The row decoders here pass index - 1, which would
  // wrap to 0xFFFFFFFF for index 0.
  return index != 0 && index <= vexa_image_get_table_rows(image, (int)table_of(token));
}

// The interned instantiation of a managed array of VexaType pointers, or null
// for a null or empty array.
VexaGenericInst* inst_of(VexaObjectHandle array) {
  // A null result means no instantiation. A count above 0xFFFF or a single null element gives it
  // too, so the arguments are used either all together or not at all.
  if (VEXA_HANDLE_IS_NULL(array)) return nullptr;
  auto* arr = reinterpret_cast<VexaArray*>(*array);
  uintptr_t count = vexa_array_length(arr);
  if (count == 0 || count > 0xFFFF) return nullptr;
  std::vector<VexaType*> args(count);
  memcpy(args.data(), arr->vector, count * sizeof(VexaType*));
  for (VexaType* arg : args)
    if (!arg) return nullptr;
  return vexa_metadata_get_generic_inst((int)count, args.data());
}

// Either half is null when its array supplies no arguments. The icalls keep the context in a local
// and hand down its address, so it lasts only for the call.
VexaGenericContext context_of(VexaObjectHandle type_args, VexaObjectHandle method_args) {
  return VexaGenericContext{inst_of(type_args), inst_of(method_args)};
}

// Whether a MemberRef names a method (its signature is not a field's).
bool vexa_memberref_is_method(VexaImage* image, uint32_t token) {
  // A dynamic image is asked through its token lookup what kind of handle the token stands for,
  // with no row decoded. The lookup's error is dropped, and a handle class left null answers
  // false.
  if (image->is_dynamic) {
    VexaError error;
    error_init(&error);
    VexaClass* handle_class = nullptr;
    vexa_lookup_dynamic_token_class(image, token, false, &handle_class, nullptr, &error);
    vexa_error_cleanup(&error);
    return handle_class == vexa_defaults.methodhandle_class;
  }
  uint32_t cols[VEXA_MEMBERREF_SIZE];
  // For a loaded image the callers check the range first, because index 0 would wrap here. A row
  // that cannot be decoded counts as not a method.
  if (!vexa_metadata_try_decode_table_row(image, VEXA_TABLE_MEMBERREF, index_of(token) - 1, cols, VEXA_MEMBERREF_SIZE))
    return false;
  uint32_t length = 0;
  const char* sig = vexa_metadata_blob_heap_bounded(image, cols[VEXA_MEMBERREF_SIGNATURE], &length);
  // The first signature byte tells the two kinds apart: 0x06 marks a field in ECMA-335, and any
  // other value is taken as a method. An empty or unreadable blob answers false, so resolve_method
  // then reports a bad table while resolve_field carries on with the token.
  return sig && length > 0 && static_cast<uint8_t>(sig[0]) != 0x06;
}

// Checks the table, then the range, then loads, so each kind of bad token gets its own code. The
// code starts at 2 and stays 2 on success as well, so a caller has to test the returned pointer
// before reading it. The result points into the class record and is not the caller's to free.
VexaType* resolve_type(VexaImage* image, uint32_t token, VexaGenericContext* context, int32_t* resolve_error,
                       VexaError* error) {
  *resolve_error = kOther;
  uint32_t table = table_of(token);
  if (table != kTypeRef && table != kTypeDef && table != kTypeSpec) {
    *resolve_error = kBadTable;
    return nullptr;
  }
  // Dynamic images skip the row-count check; a token they do not know gives null with code 2, and
  // the lookup's own error is dropped. The context goes along only for a TypeSpec, since TypeRef
  // and TypeDef name a definition with nothing to substitute.
  if (image->is_dynamic) {
    VexaError lookup;
    error_init(&lookup);
    auto* klass = static_cast<VexaClass*>(
        vexa_lookup_dynamic_token_class(image, token, false, nullptr, table == kTypeSpec ? context : nullptr, &lookup));
    vexa_error_cleanup(&lookup);
    return klass ? &klass->byval_arg : nullptr;
  }
  if (!in_range(image, token)) {
    *resolve_error = kOutOfRange;
    return nullptr;
  }
  VexaClass* klass = vexa_class_get_checked(image, token, error);
  // Inflation puts the context's arguments in place of type variables: a TypeSpec for List<!0>
  // with int as type argument becomes List<int>. Either step may fail, so the return tests both
  // the class and the error.
  if (klass) klass = vexa_class_inflate_generic_class_checked(klass, context, error);
  return klass && is_ok(error) ? &klass->byval_arg : nullptr;
}

VexaMethod* resolve_method(VexaImage* image, uint32_t token, VexaGenericContext* context, int32_t* resolve_error,
                           VexaError* error) {
  *resolve_error = kOther;
  uint32_t table = table_of(token);
  if (table != kMethodDef && table != kMemberRef && table != kMethodSpec) {
    *resolve_error = kBadTable;
    return nullptr;
  }
  // A MemberRef may name a field as well, so its signature decides whether the table suits a
  // method. in_range has to come before the signature read. A MemberRef out of range skips this
  // branch and meets the later range check, which reports 0 instead of 1.
  if (table == kMemberRef && !image->is_dynamic && in_range(image, token) && !vexa_memberref_is_method(image, token)) {
    *resolve_error = kBadTable;
    return nullptr;
  }
  if (image->is_dynamic) {
    VexaError lookup;
    error_init(&lookup);
    // A MethodDef names the definition itself, so it is looked up without a context; MemberRef and
    // MethodSpec get the caller's arguments.
    VexaMethod* method =
        vexa_dynamic_image_method_from_token(image, token, table == kMethodDef ? nullptr : context, &lookup);
    vexa_error_cleanup(&lookup);
    return method;
  }
  if (!in_range(image, token)) {
    *resolve_error = kOutOfRange;
    return nullptr;
  }
  // By now the table and the row are known to be good, so a failure here is a real load failure:
  // it stays in `error` for the caller to raise, with code 2.
  return vexa_get_method_checked(image, token, nullptr, context, error);
}

VexaClassField* resolve_field(VexaImage* image, uint32_t token, VexaGenericContext* context, int32_t* resolve_error,
                              VexaError* error) {
  *resolve_error = kOther;
  uint32_t table = table_of(token);
  if (table != kField && table != kMemberRef) {
    *resolve_error = kBadTable;
    return nullptr;
  }
  // The reverse of the test in resolve_method: a MemberRef whose signature is a method's is a bad
  // table for a field.
  if (table == kMemberRef && !image->is_dynamic && in_range(image, token) && vexa_memberref_is_method(image, token)) {
    *resolve_error = kBadTable;
    return nullptr;
  }
  // Only an out slot that the lookups need; it is not read afterwards, and ResolveMemberToken gets
  // the owner from the field itself.
  VexaClass* klass = nullptr;
  if (image->is_dynamic) {
    VexaError lookup;
    error_init(&lookup);
    VexaClassField* field =
        vexa_dynamic_image_field_from_token(image, token, &klass, table == kField ? nullptr : context, &lookup);
    vexa_error_cleanup(&lookup);
    return field;
  }
  if (!in_range(image, token)) {
    *resolve_error = kOutOfRange;
    return nullptr;
  }
  return vexa_field_from_token_checked(image, token, &klass, context, error);
}

}  // namespace

extern "C" {

// Hands back the native VexaType pointer, not an object. The method and field versions work the
// same way, while ResolveMemberToken wraps the same lookups in reflection objects.
void* ves_icall_System_Reflection_RuntimeModule_ResolveTypeToken(VexaImage* image, uint32_t token,
                                                                 VexaObjectHandle type_args,
                                                                 VexaObjectHandle method_args, int32_t* resolve_error,
                                                                 VexaError* error) {
  VexaGenericContext context = context_of(type_args, method_args);
  return resolve_type(image, token, &context, resolve_error, error);
}

void* ves_icall_System_Reflection_RuntimeModule_ResolveMethodToken(VexaImage* image, uint32_t token,
                                                                   VexaObjectHandle type_args,
                                                                   VexaObjectHandle method_args,
                                                                   int32_t* resolve_error, VexaError* error) {
  VexaGenericContext context = context_of(type_args, method_args);
  return resolve_method(image, token, &context, resolve_error, error);
}

void* ves_icall_System_Reflection_RuntimeModule_ResolveFieldToken(VexaImage* image, uint32_t token,
                                                                  VexaObjectHandle type_args,
                                                                  VexaObjectHandle method_args, int32_t* resolve_error,
                                                                  VexaError* error) {
  VexaGenericContext context = context_of(type_args, method_args);
  return resolve_field(image, token, &context, resolve_error, error);
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeModule_ResolveMemberToken(VexaImage* image, uint32_t token,
                                                                              VexaObjectHandle type_args,
                                                                              VexaObjectHandle method_args,
                                                                              int32_t* resolve_error,
                                                                              VexaError* error) {
  *resolve_error = kOther;
  uint32_t table = table_of(token);
  // Turns away table 0 and everything above MethodSpec, user strings (0x70) included. A table in
  // between that has no case, such as 0x11, reaches the default branch and gets the same code.
  if (table == 0 || table > kMethodSpec) {
    *resolve_error = kBadTable;
    return nullptr;
  }
  VexaGenericContext context = context_of(type_args, method_args);
  switch (table) {
    case kTypeRef:
    case kTypeDef:
    case kTypeSpec: {
      VexaType* type = resolve_type(image, token, &context, resolve_error, error);
      // On null, resolve_type has already set the code or the error, so nothing is added here.
      return type ? vexa_type_get_object_handle(type, error) : nullptr;
    }
    case kField: {
      VexaClassField* field = resolve_field(image, token, &context, resolve_error, error);
      return field ? vexa_field_get_object_handle(vexa_field_get_parent(field), field, error) : nullptr;
    }
    case kMethodDef:
    case kMethodSpec: {
      VexaMethod* method = resolve_method(image, token, &context, resolve_error, error);
      return method ? vexa_method_get_object_handle(method, method->klass, error) : nullptr;
    }
    case kMemberRef:
      // The range test must come before vexa_memberref_is_method, which decodes row index - 1 of a
      // loaded image. It also makes a missing row report 0; without it the token would be classed
      // as a field first.
      if (!image->is_dynamic && !in_range(image, token)) {
        *resolve_error = kOutOfRange;
        return nullptr;
      }
      if (vexa_memberref_is_method(image, token)) {
        VexaMethod* method = resolve_method(image, token, &context, resolve_error, error);
        return method ? vexa_method_get_object_handle(method, method->klass, error) : nullptr;
      } else {
        // Whatever is not recognised as a method is tried as a field, including a MemberRef whose
        // signature could not be read.
        VexaClassField* field = resolve_field(image, token, &context, resolve_error, error);
        return field ? vexa_field_get_object_handle(vexa_field_get_parent(field), field, error) : nullptr;
      }
    default:
      *resolve_error = kBadTable;
      return nullptr;
  }
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeModule_ResolveStringToken(VexaImage* image, uint32_t token,
                                                                              int32_t* resolve_error,
                                                                              VexaError* error) {
  *resolve_error = kOther;
  if (table_of(token) != kUserString) {
    *resolve_error = kBadTable;
    return nullptr;
  }
  if (image->is_dynamic) {
    VexaError lookup;
    error_init(&lookup);
    // In a dynamic image the token lookup returns the string object itself, so it only needs a
    // handle. When nothing is found, the result is a handle to null and the code stays 2.
    auto* text =
        static_cast<VexaObject*>(vexa_lookup_dynamic_token_class(image, token, false, nullptr, nullptr, &lookup));
    vexa_error_cleanup(&lookup);
    return vexa_handle_new(text, nullptr);
  }
  uint32_t index = index_of(token);
  uint32_t length = 0;
  // The low 24 bits are a byte offset into the user-string heap here, so they are compared with
  // the heap's size and not with a row count. The bounded read confirms that an entry can be read
  // at that offset before the string is made; its length is not used.
  if (index == 0 || index >= image->heap_us.size || !vexa_metadata_user_string_bounded(image, index, &length)) {
    *resolve_error = kOutOfRange;
    return nullptr;
  }
  return vexa_ldstr_handle(image, index, error);
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeModule_ResolveSignature(VexaImage* image, uint32_t token,
                                                                            int32_t* resolve_error, VexaError* error) {
  *resolve_error = kOutOfRange;
  // This resolver sets 0 up front and never changes it, so a wrong table, a dynamic image and a
  // missing row all look alike to the caller.
  if (table_of(token) != kStandAloneSig || image->is_dynamic || !in_range(image, token)) return nullptr;
  uint32_t cols[VEXA_STANDALONESIG_SIZE];
  if (!vexa_metadata_try_decode_table_row(image, VEXA_TABLE_STANDALONESIG, index_of(token) - 1, cols,
                                          VEXA_STANDALONESIG_SIZE))
    return nullptr;
  uint32_t length = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, cols[VEXA_STANDALONESIG_SIGNATURE], &length);
  if (!blob) return nullptr;
  VexaObjectHandle bytes = vexa_array_new_handle(vexa_defaults.byte_class, length, error);
  if (!is_ok(error)) return nullptr;
  // The signature bytes are copied into a new managed array, so a caller that changes the array
  // leaves the image's blob heap as it was.
  memcpy(reinterpret_cast<VexaArray*>(*bytes)->vector, blob, length);
  return bytes;
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeModule_GetGlobalType(VexaImage* image, VexaError* error) {
  if (!image) {
    vexa_error_set_argument_null(error, "module", "%s", "");
    return nullptr;
  }
  // A dynamic module that has an initial image returns null with no error set.
  if (image->is_dynamic && reinterpret_cast<VexaDynamicImage*>(image)->initial_image) return nullptr;
  // Row 1 of TypeDef is the <Module> type in ECMA-335, the owner of global fields and methods, so
  // the token can be fixed.
  VexaClass* klass = vexa_class_get_checked(image, 0x02000001u, error);
  return klass ? vexa_type_get_object_handle(&klass->byval_arg, error) : nullptr;
}

int32_t ves_icall_System_Reflection_RuntimeModule_GetMDStreamVersion(VexaImage* image, VexaError* error) {
  if (!image) {
    vexa_error_set_argument_null(error, "module", "%s", "");
    return 0;
  }
  // Packs the major version into the high half and the minor into the low half: 2 and 1 give
  // 0x00020001.
  return (int32_t)(((uint32_t)image->metadata_major << 16) | (uint32_t)(int32_t)(int16_t)image->metadata_minor);
}

void ves_icall_System_Reflection_RuntimeModule_GetPEKind(VexaImage* image, int32_t* pe_kind, int32_t* machine,
                                                         VexaError* error) {
  if (!image) {
    // With a null image both outputs are left unwritten, so the caller may read them only when no
    // error is set.
    vexa_error_set_argument_null(error, "module", "%s", "");
    return;
  }
  if (image->is_dynamic) {
    auto* dynamic = reinterpret_cast<VexaDynamicImage*>(image);
    *pe_kind = (int32_t)dynamic->pe_kind;
    *machine = (int32_t)dynamic->machine;
    return;
  }
  // An image without header information reports 0 for both values. Only the two lowest header
  // flags are passed on: flags of 0x9 give a kind of 1.
  VexaCLIImageInfo* info = image->image_info;
  *pe_kind = info ? (int32_t)(info->cli_cli_header.ch_flags & 3) : 0;
  *machine = info ? (int32_t)info->cli_header.coff.coff_machine : 0;
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeAssembly_GetEntryPoint(VexaObjectHandle assembly_obj,
                                                                          VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(assembly_obj)) {
    vexa_error_set_argument_null(error, "assembly", "%s", "");
    return nullptr;
  }
  // RuntimeAssembly: the native assembly is its first field.
  VexaAssembly* assembly = *reinterpret_cast<VexaAssembly**>(reinterpret_cast<char*>(*assembly_obj) + sizeof(VexaObject));
  // Zero covers three cases: no native assembly, no image, or an image without an entry point. All
  // three return null without an error, so null alone does not mean failure.
  uint32_t token = assembly && assembly->image ? vexa_image_get_entry_point(assembly->image) : 0;
  if (!token) return nullptr;
  VexaMethod* method = vexa_get_method_checked(assembly->image, token, nullptr, nullptr, error);
  return method ? vexa_method_get_object_handle(method, nullptr, error) : nullptr;
}

}  // extern "C"
