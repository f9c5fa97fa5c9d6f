// The internal calls behind the core library's Marshal structure methods
// (SizeOf, StructureToPtr, PtrToStructure, OffsetOf, DestroyStructure) and
// the release of what a structure in native memory holds. Structure copies
// run the class's StructureToPtr or PtrToStructure wrapper through runtime
// invoke; argument errors are reported in the error record and become the
// managed exception in the handle wrapper.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"

namespace {

// Sizes, copies and releases structures in native memory for managed callers. An entry point
// resolves its handle to a class, tests that the class has layout information, and then reads the
// native layout itself or hands the copy to a wrapper. A failed test fills the error record and
// skips the work, with 0 as the answer where a number is due, so a result counts only when the
// error record is clear. OffsetOf searches the same loaded layout that vexa_struct_delete_old
// walks to find owned strings, and DestroyStructure is the checked way into that walk.
constexpr const char* kNeedsLayout = "The specified structure must be blittable or have layout information.";

// The type a System.RuntimeType object stands for (its first field).
VexaType* type_of(VexaObject* type_object) {
  // The pointer lies directly behind the object header and is read unchecked, so the object must
  // be a System.RuntimeType; OffsetOf and DestroyStructure test that with is_runtime_type first.
  return *reinterpret_cast<VexaType**>(reinterpret_cast<uint8_t*>(type_object) + sizeof(VexaObject));
}

// An exact match: an object of a derived class does not pass.
bool is_runtime_type(VexaObject* obj) { return vexa_object_get_class(obj) == vexa_defaults.runtimetype_class; }

// Auto layout is the zero value under this mask, so a nonzero result means the class fixes its
// field order or offsets.
bool has_layout(VexaClass* klass) { return (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) != 0; }

// Runs the class's structure wrapper (static) with `params`.
void run_wrapper(VexaMethod* wrapper, void** params, VexaError* error) {
  vexa_runtime_invoke_handle_void(wrapper, nullptr, params, error);
}

// An error already in the record counts as failure too, even when the class itself initialises.
bool init_class(VexaClass* klass, VexaError* error) { return vexa_class_init_checked(klass, error) && is_ok(error); }

}  // namespace

extern "C" {

// Frees each string by the conversion that its field's type and marshal spec select, and recurses
// into nested structures. The block at ptr itself is not freed; it stays with the caller.
void vexa_struct_delete_old(VexaClass* klass, char* ptr) {
  // A buffer a callee left null owns nothing.
  if (!ptr) return;
  VexaMarshalType* info = vexa_marshal_load_type_info(klass);
  // A blittable class has the same form in both worlds and so holds no converted strings to free.
  if (!info->native_size || vexa_class_test_flag(klass, VEXA_CLASS_BLITTABLE)) return;
  const int unicode = vexa_class_test_flag(klass, VEXA_CLASS_UNICODE);
  for (int i = 0; i < info->num_fields; i++) {
    VexaMarshalField* entry = &info->fields[i];
    VexaType* ftype = vexa_field_get_type_internal(entry->field);
    VexaMarshalConv conv = VEXA_MARSHAL_CONV_NONE;
    // Only conv is wanted here; the returned native type is dropped. The character set of the
    // class matters because it can decide which string conversion a field gets.
    vexa_type_to_unmanaged(ftype, entry->mspec, 1, unicode, &conv);
    char* at = ptr + entry->offset;
    switch (conv) {
      case VEXA_MARSHAL_CONV_STR_BSTR:
      case VEXA_MARSHAL_CONV_STR_ANSIBSTR:
      case VEXA_MARSHAL_CONV_STR_TBSTR:
        // A BSTR pointer points past a length prefix, so it needs its own release function and
        // must not go to the plain free below.
        vexa_free_bstr(*reinterpret_cast<void**>(at));
        break;
      case VEXA_MARSHAL_CONV_STR_LPSTR:
      case VEXA_MARSHAL_CONV_STR_LPTSTR:
      case VEXA_MARSHAL_CONV_STR_UTF8STR:
      case VEXA_MARSHAL_CONV_STR_LPWSTR:
        vexaeg_g_free(*reinterpret_cast<void**>(at));
        break;
      case VEXA_MARSHAL_CONV_NONE:
        // An enum is a value type too but is stored as a number, and a byref field holds an
        // address, so neither is entered. The recursion works from the nested start: a string at
        // offset 8 of a structure that lies at offset 16 is freed from ptr + 24.
        if (!ftype->byref__ && ftype->type == VEXA_TYPE_VALUETYPE && !m_class_is_enumtype(ftype->data.klass))
          vexa_struct_delete_old(ftype->data.klass, at);
        break;
      default:
        break;
    }
  }
}

int32_t ves_icall_System_Runtime_InteropServices_Marshal_SizeOfHelper(VexaObjectHandle rtype,
                                                                      bool /*throw_if_not_marshalable*/,
                                                                      VexaError* error) {
  VexaType* type = type_of(vexa_handle_get(rtype));
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!init_class(klass, error)) return 0;
  // Void and pointer types are answered from the type alone, ahead of the layout test that applies
  // to the rest.
  if (type->type == VEXA_TYPE_VOID) return 1;
  if (type->type == VEXA_TYPE_PTR || type->type == VEXA_TYPE_FNPTR) return 8;
  if (!has_layout(klass)) {
    vexa_error_set_argument_format(error, "t", "Type %s cannot be marshaled as an unmanaged structure.", klass->name);
    return 0;
  }
  uint32_t align = 0;
  // The alignment is a required output of the call but is not used; only the native size is
  // returned.
  return vexa_marshal_type_size(type, nullptr, &align, 0, vexa_class_test_flag(klass, VEXA_CLASS_UNICODE));
}

void ves_icall_System_Runtime_InteropServices_Marshal_StructureToPtr(VexaObjectHandle obj, void* dst, bool delete_old,
                                                                     VexaError* error) {
  // The order of the tests decides which argument is blamed: with both null, the error names the
  // structure.
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "structure", "%s", "");
    return;
  }
  if (!dst) {
    vexa_error_set_argument_null(error, "ptr", "%s", "");
    return;
  }
  VexaClass* klass = vexa_object_get_class(vexa_handle_get(obj));
  if (!has_layout(klass)) {
    vexa_error_set_argument(error, "structure", kNeedsLayout);
    return;
  }
  if (vexa_class_try_get_generic_class(klass)) {
    vexa_error_set_argument(error, "structure", "The specified object must not be an instance of a generic type.");
    return;
  }
  // The object reference is passed as it is, while the pointer and the flag are passed by the
  // address of their variables. The order must match the wrapper's parameters (object, native int,
  // bool).
  void* params[] = {vexa_handle_get(obj), &dst, &delete_old};
  run_wrapper(vexa_marshal_get_struct_to_ptr(klass), params, error);
}

void ves_icall_System_Runtime_InteropServices_Marshal_PtrToStructureInternal(void* src, VexaObjectHandle dst,
                                                                             bool allow_vtypes, VexaError* error) {
  VexaClass* klass = vexa_object_get_class(vexa_handle_get(dst));
  // The wrapper fills the object it is given, which for a value type is the box, so a boxed
  // destination is accepted only when the caller allows it.
  if (!allow_vtypes && m_class_is_valuetype(klass)) {
    vexa_error_set_argument(error, "structure", "The structure must not be a value class.");
    return;
  }
  if (!has_layout(klass)) {
    vexa_error_set_argument(error, "structure", kNeedsLayout);
    return;
  }
  // Source first, the reverse of StructureToPtr, as the wrapper takes (native int, object).
  void* params[] = {&src, vexa_handle_get(dst)};
  run_wrapper(vexa_marshal_get_ptr_to_struct(klass), params, error);
}

int32_t ves_icall_System_Runtime_InteropServices_Marshal_OffsetOf(VexaObjectHandle rtype, VexaObjectHandle name,
                                                                  VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(rtype)) {
    vexa_error_set_argument_null(error, "t", "%s", "");
    return 0;
  }
  if (VEXA_HANDLE_IS_NULL(name)) {
    vexa_error_set_argument_null(error, nullptr, "%s", "");
    return 0;
  }
  if (!is_runtime_type(vexa_handle_get(rtype))) {
    vexa_error_set_argument(error, "fieldName", "");
    return 0;
  }
  // The copy is owned here and freed at the end, so the branches below must fall through to that
  // free rather than return early.
  char* fname = vexa_string_to_utf8(reinterpret_cast<VexaString*>(vexa_handle_get(name)));
  VexaClass* asked = vexa_class_from_vexa_type_internal(type_of(vexa_handle_get(rtype)));
  int32_t result = 0;
  bool found = false;
  if (init_class(asked, error)) {
    if (!has_layout(asked)) {
      vexa_error_set_argument(error, nullptr, "");
    } else {
      // Search the class, then its ancestors; the offset is the one in the
      // layout of the class that declares the field.
      for (VexaClass* klass = asked; klass && !found; klass = klass->parent) {
        VexaMarshalType* info = vexa_marshal_load_type_info(klass);
        for (int i = 0; i < info->num_fields && !found; i++) {
          // The comparison is exact and case-sensitive. As the search starts at the class asked
          // for, a field there hides an ancestor's field of the same name.
          if (strcmp(info->fields[i].field->name, fname) == 0) {
            result = (int32_t)info->fields[i].offset;
            found = true;
          }
        }
      }
      // A separate flag is needed because 0 is a valid answer, the offset of a first field.
      if (!found)
        vexa_error_set_argument_format(error, "fieldName", "Field passed in is not a marshaled member of the type %s",
                                       asked->name);
    }
  }
  vexaeg_g_free(fname);
  return result;
}

void ves_icall_System_Runtime_InteropServices_Marshal_DestroyStructure(void* src, VexaObjectHandle rtype,
                                                                       VexaError* error) {
  if (!src) {
    vexa_error_set_argument_null(error, "ptr", "%s", "");
    return;
  }
  if (VEXA_HANDLE_IS_NULL(rtype)) {
    vexa_error_set_argument_null(error, "structureType", "%s", "");
    return;
  }
  if (!is_runtime_type(vexa_handle_get(rtype))) {
    vexa_error_set_argument(error, "structureType", "");
    return;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(type_of(vexa_handle_get(rtype)));
  if (!has_layout(klass)) {
    vexa_error_set_argument(error, "structureType", kNeedsLayout);
    return;
  }
  // Releases what the structure holds; the memory at src remains allocated.
  vexa_struct_delete_old(klass, static_cast<char*>(src));
}

}  // extern "C"
