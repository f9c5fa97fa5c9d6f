// Field-by-field structure conversion IL. Locals 0 and 1 of the wrapper hold
// the source and destination addresses; each field's conversion reads from
// one and writes to the other, then both advance by the field's size on
// their side (its managed size: the distance to the next field's managed
// offset; its native size: the distance to the next native offset). A
// conversion that calls out (strings, nested objects) saves and restores the
// two locals around itself. A combination that cannot be converted becomes
// a throw of MarshalDirectiveException in the wrapper, raised when it runs.
#include "metadata/marshal/struct-conv.h"

#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/fixed-buffer.h"
#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/objects/object-layout.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

// Picks the release routine when an old native string is replaced. Only the managed-to-native
// kinds are listed, so a reversed kind such as VEXA_MARSHAL_CONV_BSTR_STR yields false.
bool is_bstr_conv(VexaMarshalConv conv) {
  return conv == VEXA_MARSHAL_CONV_STR_BSTR || conv == VEXA_MARSHAL_CONV_STR_ANSIBSTR ||
         conv == VEXA_MARSHAL_CONV_STR_TBSTR;
}

// Emits just the call. The matching store opcode is dropped by passing nullptr, so callers push
// the destination address before the arguments and emit their own store where the routine returns
// a value.
void emit_icall(VexaMethodBuilder* mb, VexaMarshalConv conv) {
  vexa_mb_emit_icall_id(mb, vexa_marshal_shared_conv_to_icall(conv, nullptr));
}

// The format must take exactly one string argument. The formatted message is heap memory that the
// called helper copies and then frees, so nothing is left to release here.
void emit_directive_exception_printf(VexaMethodBuilder* mb, const char* format, const char* arg) {
  vexa_marshal_shared_mb_emit_exception_marshal_directive(mb, vexaeg_g_strdup_printf(format, arg));
}

// A conversion kind with no IL in one direction.
void emit_conversion_not_built(VexaMethodBuilder* mb, const char* direction, VexaMarshalConv conv) {
  // The message built here is handed over with its ownership, as the helper frees it after copying
  // it into the method builder.
  vexa_marshal_shared_mb_emit_exception_marshal_directive(
      mb, vexa_not_built_message("Marshalling conversion %d %s", (int)conv, direction));
}

// Two native-int locals that keep locals 0 and 1 across a nested conversion.
struct SavedAddresses {
  // Index 0 doubles as "not yet allocated". That works because wrapper locals 0 and 1 are already
  // taken by the two addresses, so vexa_mb_add_local cannot hand out 0 here.
  VexaMethodBuilder* mb;
  int src = 0, dst = 0;

  // Allocates the pair on first use and reuses it afterwards, so one instance serves many fields
  // in turn with two extra locals. It holds a single level: a nested conversion that needs saving
  // must use an instance of its own, or it would overwrite the outer addresses.
  void save() {
    if (!src) {
      VexaType* native_int = m_class_get_byval_arg(vexa_defaults.int_class);
      src = vexa_mb_add_local(mb, native_int);
      dst = vexa_mb_add_local(mb, native_int);
    }
    vexa_mb_emit_ldloc(mb, 0);
    vexa_mb_emit_stloc(mb, (uint32_t)src);
    vexa_mb_emit_ldloc(mb, 1);
    vexa_mb_emit_stloc(mb, (uint32_t)dst);
  }
  // Puts back the addresses as they were at the last save, undoing whatever the nested conversion
  // added to them. The emitted save must have run on the same path, since a branch that skips the
  // save has to skip this as well.
  void restore() {
    vexa_mb_emit_ldloc(mb, (uint32_t)src);
    vexa_mb_emit_stloc(mb, 0);
    vexa_mb_emit_ldloc(mb, (uint32_t)dst);
    vexa_mb_emit_stloc(mb, 1);
  }
};

// The element type after enums (their underlying type), repeatedly.
VexaType* without_enum(VexaType* type) {
  // The loop ends at a byref type, at a type that is not a value type, or at a value type without
  // an enum base. An ordinary struct is therefore returned unchanged, while an enum over int comes
  // out as VEXA_TYPE_I4.
  while (!type->byref__ && type->type == VEXA_TYPE_VALUETYPE) {
    VexaType* base = vexa_class_enum_basetype_internal(type->data.klass);
    if (!base) break;
    type = base;
  }
  return type;
}

// Matches that one core library class by name and namespace. A class derived from it has another
// name and does not match, so it still has to declare a layout when its own fields are converted.
bool is_safe_handle(VexaClass* klass) {
  return klass->image == vexa_defaults.corlib && strcmp(klass->name, "SafeHandle") == 0 &&
         strcmp(klass->name_space, "System.Runtime.InteropServices") == 0;
}

// Copies the heap string into a std::string so that it is released in one place; a null name
// becomes empty text. Callers pass c_str() of the temporary straight into a formatting call, which
// finishes before the temporary is destroyed.
std::string full_name(VexaClass* klass) {
  char* s = vexa_type_get_full_name(klass);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

// A by-value array of `eklass` elements between the managed array in
// `array_local` and the inline native buffer, one element conversion at a
// time, for at most `count` elements (the native buffer's length).
void emit_byval_array_loop(VexaMethodBuilder* mb, VexaClass* eklass, int array_local, int32_t count, int to_object) {
  // The managed element address is recomputed from the index on each pass, while the native
  // address is left to advance through the element conversion itself. Saving first and restoring
  // last hides that movement from the caller, which then steps over the whole inline array as one
  // field.
  VexaType* native_int = m_class_get_byval_arg(vexa_defaults.int_class);
  const int index = vexa_mb_add_local(mb, native_int);
  SavedAddresses saved{mb};
  saved.save();
  vexa_mb_emit_icon(mb, 0);
  vexa_mb_emit_stloc(mb, (uint32_t)index);
  const uint32_t loop = vexa_mb_get_label(mb);
  // Both limits are tested before the element is addressed, because ldelema throws for an index
  // outside the array. With count 4 and an array of length 2, the index reaches 2, the first test
  // leaves the loop, and the last two native elements are not touched. With length 10 the second
  // test stops it at 4.
  vexa_mb_emit_ldloc(mb, (uint32_t)index);
  vexa_mb_emit_ldloc(mb, (uint32_t)array_local);
  vexa_mb_emit_byte(mb, CEE_LDLEN);
  const uint32_t done = vexa_mb_emit_branch(mb, CEE_BGE);
  vexa_mb_emit_ldloc(mb, (uint32_t)index);
  vexa_mb_emit_icon(mb, count);
  const uint32_t full = vexa_mb_emit_branch(mb, CEE_BGE);
  vexa_mb_emit_ldloc(mb, (uint32_t)array_local);
  vexa_mb_emit_ldloc(mb, (uint32_t)index);
  vexa_mb_emit_op(mb, CEE_LDELEMA, eklass);
  // The array is the managed side: it is the destination (local 1) when converting to an object
  // and the source (local 0) otherwise.
  vexa_mb_emit_stloc(mb, to_object ? 1 : 0);
  vexa_marshal_shared_emit_struct_conv(mb, eklass, to_object);
  vexa_mb_emit_add_to_local(mb, (uint16_t)index, 1);
  vexa_mb_emit_branch_label(mb, CEE_BR, loop);
  vexa_mb_patch_branch(mb, done);
  vexa_mb_patch_branch(mb, full);
  saved.restore();
}

void emit_field(VexaMethodBuilder* mb, VexaClass* klass, VexaMarshalField* entry, int to_object, int native_type,
                SavedAddresses& saved, int32_t* usize) {
  // Emits the IL for one field at the current addresses and leaves both locals where it found
  // them; the caller does the advancing. The marshalling lookup comes first, and a field is copied
  // by its plain type only when that lookup reports no special conversion.
  VexaType* ftype = vexa_field_get_type_internal(entry->field);
  const int unicode = vexa_class_test_flag(klass, VEXA_CLASS_UNICODE);
  VexaMarshalConv conv = VEXA_MARSHAL_CONV_NONE;
  const uint32_t ntype = vexa_type_to_unmanaged(ftype, entry->mspec, 1, unicode, &conv);
  if (conv != VEXA_MARSHAL_CONV_NONE) {
    saved.save();
    // Conversion kinds are named for the managed-to-native direction and are used for both, so
    // to_object selects the emitter rather than a different kind.
    if (to_object)
      vexa_marshal_shared_emit_ptr_to_object_conv(mb, ftype, conv, entry->mspec);
    else
      vexa_marshal_shared_emit_object_to_ptr_conv(mb, ftype, conv, entry->mspec);
    saved.restore();
    return;
  }
  // Enums are unwrapped only after the lookup, which still sees the declared type.
  VexaType* t = without_enum(ftype);
  if (t->byref__ || t->type == VEXA_TYPE_I || t->type == VEXA_TYPE_U) {
    // The destination address is pushed before the value because the indirect stores take the
    // value from the top of the stack and the address from below it. The other copies here follow
    // the same order.
    vexa_mb_emit_ldloc(mb, 1);
    vexa_mb_emit_ldloc(mb, 0);
    vexa_mb_emit_byte(mb, CEE_LDIND_I);
    vexa_mb_emit_byte(mb, CEE_STIND_I);
    return;
  }
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_R4:
    case VEXA_TYPE_R8:
    case VEXA_TYPE_PTR:
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      // Going native, the two-byte character is loaded and its low byte stored, so 0x0141 becomes
      // 0x41; coming back, the byte is zero-extended to two bytes. A native_type of
      // VEXA_NATIVE_LPWSTR suppresses the narrowing, and the -1 passed by the short entry point
      // does not.
      if (t->type == VEXA_TYPE_CHAR && ntype == VEXA_NATIVE_U1 && native_type != VEXA_NATIVE_LPWSTR) {
        // A one-byte character on the native side.
        vexa_mb_emit_byte(mb, to_object ? CEE_LDIND_U1 : CEE_LDIND_U2);
        vexa_mb_emit_byte(mb, to_object ? CEE_STIND_I2 : CEE_STIND_I1);
      } else {
        vexa_mb_emit_byte(mb, (uint8_t)vexa_type_to_ldind(t));
        vexa_mb_emit_byte(mb, (uint8_t)vexa_type_to_stind(t));
      }
      return;
    case VEXA_TYPE_VALUETYPE: {
      // The nested conversion moves locals 0 and 1 through the inner struct, so they are restored
      // before the caller adds this field's size; otherwise the inner struct would be counted
      // twice. The fixed-buffer path also receives usize by address, and the caller reads it
      // afterwards as the native advance.
      saved.save();
      VexaType* etype = nullptr;
      int32_t len = 0;
      if (vexa_marshal_shared_get_fixed_buffer_attr(entry->field, &etype, &len))
        vexa_marshal_shared_emit_fixed_buf_conv(mb, t, etype, len, to_object, usize);
      else
        vexa_marshal_shared_emit_struct_conv_full(mb, t->data.klass, to_object, 0, -1);
      saved.restore();
      return;
    }
    case VEXA_TYPE_GENERICINST:
      if (m_class_is_valuetype(t->data.generic_class->container_class)) {
        saved.save();
        // The class is built from the full type, not taken from container_class, because the field
        // layout depends on the type arguments. The container serves only to tell value types from
        // reference types.
        vexa_marshal_shared_emit_struct_conv_full(mb, vexa_class_from_vexa_type_internal(t), to_object, 0, -1);
        saved.restore();
      } else {
        emit_directive_exception_printf(mb, "Generic type %s cannot be marshaled as field in a struct.",
                                        full_name(vexa_class_from_vexa_type_internal(t)).c_str());
      }
      return;
    case VEXA_TYPE_OBJECT:
      // The text is duplicated because the helper frees the message it receives, and a string
      // literal must not be freed.
      vexa_marshal_shared_mb_emit_exception_marshal_directive(
          mb, vexaeg_g_strdup("COM support was disabled at compilation time."));
      return;
    default:
      {
        char* message = vexa_not_built_message("Marshalling a field of type %02x", t->type);
        vexaeg_g_warning("%s", message);
        vexaeg_g_free(message);
      }
      return;
  }
}

}  // namespace

extern "C" {

// The block copy is a two-byte opcode: the 0xFE prefix, then the low byte of its code. The caller
// must already have pushed the destination address, source address and byte count, in that order.
void vexa_marshal_emit_cpblk(VexaMethodBuilder* mb) {
  vexa_mb_emit_byte(mb, 0xFE);
  vexa_mb_emit_byte(mb, (uint8_t)(CEE_CPBLK & 0xFF));
}

// Field offsets count from the start of the object, so the header size is taken off to give a
// distance from the first data byte. A class with no layout field gives 0. The result tells a base
// class conversion how far the derived class's fields lie from the start of the data.
int vexa_marshal_shared_offset_of_first_nonstatic_field(VexaClass* klass) {
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter))
    if (vexa_marshal_is_layout_field(field)) return field->offset - VEXA_OBJECT_HEADER_SIZE;
  return 0;
}

// Takes ownership of msg, which must come from the eglib allocator. The text is copied into the
// method builder first because the throw refers to it after this function has freed the original.
void vexa_marshal_shared_mb_emit_exception_marshal_directive(VexaMethodBuilder* mb, char* msg) {
  char* kept = vexa_mb_strdup(mb, msg);
  vexaeg_g_free(msg);
  vexa_mb_emit_exception_full(mb, "System.Runtime.InteropServices", "MarshalDirectiveException", kept);
}

void vexa_mb_emit_auto_layout_exception(VexaMethodBuilder* mb, VexaClass* klass) {
  char* msg = vexaeg_g_strdup_printf("The type `%s.%s' layout needs to be Sequential or Explicit", klass->name_space,
                                     klass->name);
  vexa_marshal_shared_mb_emit_exception_marshal_directive(mb, msg);
}

// Maps a conversion to its runtime routine and, if asked, to the opcode that stores the result:
// CEE_STIND_I for native pointers, CEE_STIND_REF for managed references. The reference store
// matters because the collector must learn of an object written into another object.
int vexa_marshal_shared_conv_to_icall(VexaMarshalConv conv, int* ind_store_type) {
  int store = CEE_STIND_I;
  int id;
  switch (conv) {
    case VEXA_MARSHAL_CONV_STR_BSTR: id = VEXA_JIT_ICALL_vexa_string_to_bstr; break;
    // These three kinds share the UTF-8 routine, as do their reverse and StringBuilder
    // counterparts below, so a change to one routine affects all three string kinds.
    case VEXA_MARSHAL_CONV_STR_LPSTR:
    case VEXA_MARSHAL_CONV_STR_LPTSTR:
    case VEXA_MARSHAL_CONV_STR_UTF8STR: id = VEXA_JIT_ICALL_vexa_string_to_utf8str; break;
    case VEXA_MARSHAL_CONV_LPSTR_STR:
    case VEXA_MARSHAL_CONV_LPTSTR_STR:
    case VEXA_MARSHAL_CONV_UTF8STR_STR: id = VEXA_JIT_ICALL_ves_icall_string_new_wrapper; store = CEE_STIND_REF; break;
    case VEXA_MARSHAL_CONV_STR_LPWSTR: id = VEXA_JIT_ICALL_vexa_marshal_string_to_utf16; break;
    case VEXA_MARSHAL_CONV_LPWSTR_STR:
      id = VEXA_JIT_ICALL_ves_icall_vexa_string_from_utf16;
      store = CEE_STIND_REF;
      break;
    case VEXA_MARSHAL_CONV_STR_ANSIBSTR: id = VEXA_JIT_ICALL_vexa_string_to_ansibstr; break;
    case VEXA_MARSHAL_CONV_STR_TBSTR: id = VEXA_JIT_ICALL_vexa_string_to_tbstr; break;
    case VEXA_MARSHAL_CONV_STR_BYVALSTR: id = VEXA_JIT_ICALL_vexa_string_to_byvalstr; break;
    case VEXA_MARSHAL_CONV_STR_BYVALWSTR: id = VEXA_JIT_ICALL_vexa_string_to_byvalwstr; break;
    case VEXA_MARSHAL_CONV_BSTR_STR: id = VEXA_JIT_ICALL_vexa_string_from_bstr_icall; store = CEE_STIND_REF; break;
    case VEXA_MARSHAL_CONV_ANSIBSTR_STR: id = VEXA_JIT_ICALL_vexa_string_from_ansibstr; store = CEE_STIND_REF; break;
    case VEXA_MARSHAL_CONV_TBSTR_STR: id = VEXA_JIT_ICALL_vexa_string_from_tbstr; store = CEE_STIND_REF; break;
    case VEXA_MARSHAL_CONV_SB_LPSTR:
    case VEXA_MARSHAL_CONV_SB_LPTSTR:
    case VEXA_MARSHAL_CONV_SB_UTF8STR: id = VEXA_JIT_ICALL_vexa_string_builder_to_utf8; break;
    case VEXA_MARSHAL_CONV_SB_LPWSTR: id = VEXA_JIT_ICALL_vexa_string_builder_to_utf16; break;
    case VEXA_MARSHAL_CONV_LPSTR_SB:
    case VEXA_MARSHAL_CONV_LPTSTR_SB:
    case VEXA_MARSHAL_CONV_UTF8STR_SB: id = VEXA_JIT_ICALL_vexa_string_utf8_to_builder; store = CEE_STIND_REF; break;
    case VEXA_MARSHAL_CONV_LPWSTR_SB: id = VEXA_JIT_ICALL_vexa_string_utf16_to_builder; store = CEE_STIND_REF; break;
    case VEXA_MARSHAL_CONV_ARRAY_SAVEARRAY: id = VEXA_JIT_ICALL_vexa_array_to_savearray; break;
    case VEXA_MARSHAL_CONV_ARRAY_LPARRAY: id = VEXA_JIT_ICALL_vexa_array_to_lparray; break;
    case VEXA_MARSHAL_FREE_LPARRAY: id = VEXA_JIT_ICALL_vexa_free_lparray; break;
    case VEXA_MARSHAL_CONV_DEL_FTN: id = VEXA_JIT_ICALL_vexa_delegate_to_ftnptr; break;
    case VEXA_MARSHAL_CONV_FTN_DEL: id = VEXA_JIT_ICALL_vexa_ftnptr_to_delegate; store = CEE_STIND_REF; break;
    case VEXA_MARSHAL_FREE_ARRAY: id = VEXA_JIT_ICALL_vexa_marshal_free_array; break;
    default: vexaeg_g_error("unknown marshaling conversion %d", conv);
  }
  if (ind_store_type) *ind_store_type = store;
  return id;
}

// Here local 0 addresses the native field and local 1 the managed one. Both may be changed by the
// nested cases, so a caller that still needs them must save them or rely on the case doing so.
void vexa_marshal_shared_emit_ptr_to_object_conv(VexaMethodBuilder* mb, VexaType* type, VexaMarshalConv conv,
                                                 VexaMarshalSpec* mspec) {
  switch (conv) {
    case VEXA_MARSHAL_CONV_BOOL_VARIANTBOOL:
    case VEXA_MARSHAL_CONV_BOOL_I4: {
      // Any non-zero native value is true.
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, conv == VEXA_MARSHAL_CONV_BOOL_I4 ? CEE_LDIND_I4 : CEE_LDIND_I2);
      // The branch distances are counted by hand. The first skips 3 bytes, the one-byte load of 1
      // and the two-byte branch, and lands on the load of 0; the second skips that one-byte load
      // and lands on the store. Inserting an instruction between them means recounting both.
      vexa_mb_emit_byte(mb, CEE_BRFALSE_S);
      vexa_mb_emit_byte(mb, 3);
      vexa_mb_emit_byte(mb, CEE_LDC_I4_1);
      vexa_mb_emit_byte(mb, CEE_BR_S);
      vexa_mb_emit_byte(mb, 1);
      vexa_mb_emit_byte(mb, CEE_LDC_I4_0);
      vexa_mb_emit_byte(mb, CEE_STIND_I1);
      return;
    }
    case VEXA_MARSHAL_CONV_STR_BSTR:
    case VEXA_MARSHAL_CONV_STR_LPSTR:
    case VEXA_MARSHAL_CONV_STR_LPWSTR:
    case VEXA_MARSHAL_CONV_STR_LPTSTR:
    case VEXA_MARSHAL_CONV_STR_ANSIBSTR:
    case VEXA_MARSHAL_CONV_STR_TBSTR:
    case VEXA_MARSHAL_CONV_STR_UTF8STR: {
      VexaMarshalConv back;
      // The kind arrives named for the managed-to-native direction, so it is swapped for its
      // mirror to find the routine that creates a managed string.
      switch (conv) {
        case VEXA_MARSHAL_CONV_STR_BSTR: back = VEXA_MARSHAL_CONV_BSTR_STR; break;
        case VEXA_MARSHAL_CONV_STR_LPSTR: back = VEXA_MARSHAL_CONV_LPSTR_STR; break;
        case VEXA_MARSHAL_CONV_STR_LPWSTR: back = VEXA_MARSHAL_CONV_LPWSTR_STR; break;
        case VEXA_MARSHAL_CONV_STR_LPTSTR: back = VEXA_MARSHAL_CONV_LPTSTR_STR; break;
        case VEXA_MARSHAL_CONV_STR_ANSIBSTR: back = VEXA_MARSHAL_CONV_ANSIBSTR_STR; break;
        case VEXA_MARSHAL_CONV_STR_TBSTR: back = VEXA_MARSHAL_CONV_TBSTR_STR; break;
        default: back = VEXA_MARSHAL_CONV_UTF8STR_STR; break;
      }
      // The native pointer is read and turned into a managed string. No release of the native text
      // is emitted, so it still belongs to whoever held it before.
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      emit_icall(mb, back);
      vexa_mb_emit_byte(mb, CEE_STIND_REF);
      return;
    }
    case VEXA_MARSHAL_CONV_STR_BYVALSTR:
    case VEXA_MARSHAL_CONV_STR_BYVALWSTR: {
      const bool wide = conv == VEXA_MARSHAL_CONV_STR_BYVALWSTR;
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      // With a declared, non-zero element count, the count is passed along so that the read can be
      // bounded by the inline buffer. Otherwise the routine receives only the buffer address and
      // depends on the text being terminated.
      if (mspec && mspec->native == VEXA_NATIVE_BYVALTSTR && mspec->data.array_data.num_elem) {
        vexa_mb_emit_icon(mb, mspec->data.array_data.num_elem);
        vexa_mb_emit_icall_id(
            mb, wide ? VEXA_JIT_ICALL_vexa_string_from_byvalwstr : VEXA_JIT_ICALL_vexa_string_from_byvalstr);
      } else {
        vexa_mb_emit_icall_id(
            mb, wide ? VEXA_JIT_ICALL_ves_icall_vexa_string_from_utf16 : VEXA_JIT_ICALL_ves_icall_string_new_wrapper);
      }
      vexa_mb_emit_byte(mb, CEE_STIND_REF);
      return;
    }
    case VEXA_MARSHAL_CONV_ARRAY_BYVALARRAY: {
      vexa_assert_text(type->type == VEXA_TYPE_SZARRAY && mspec, "type->type == VEXA_TYPE_SZARRAY && mspec");
      VexaClass* eklass = type->data.klass;
      const int32_t count = mspec->data.array_data.num_elem;
      // A new array of the declared length replaces whatever the field held. It is stored in the
      // field at once, and the copy below loads it back from there. A count of 0 gives an empty
      // array, not null.
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_icon(mb, count);
      vexa_mb_emit_op(mb, CEE_NEWARR, eklass);
      vexa_mb_emit_byte(mb, CEE_STIND_REF);
      if (vexa_class_test_flag(eklass, VEXA_CLASS_BLITTABLE)) {
        // The destination is the array reference plus the offset of its first element. The byte
        // count is fixed when the wrapper is built: 3 elements of native size 4 copy 12 bytes.
        vexa_mb_emit_ldloc(mb, 1);
        vexa_mb_emit_byte(mb, CEE_LDIND_I);
        vexa_mb_emit_icon(mb, VEXA_ARRAY_DATA_OFFSET);
        vexa_mb_emit_byte(mb, CEE_ADD);
        vexa_mb_emit_ldloc(mb, 0);
        vexa_mb_emit_icon(mb, vexa_class_native_size(eklass, nullptr) * count);
        vexa_marshal_emit_cpblk(mb);
      } else {
        // The array is kept in an object-typed local so that the collector tracks it while the
        // element conversions run, which may themselves allocate.
        const int array = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.object_class));
        vexa_mb_emit_ldloc(mb, 1);
        vexa_mb_emit_byte(mb, CEE_LDIND_REF);
        vexa_mb_emit_stloc(mb, (uint32_t)array);
        emit_byval_array_loop(mb, eklass, array, count, 1);
      }
      return;
    }
    case VEXA_MARSHAL_CONV_ARRAY_BYVALCHARARRAY: {
      const int32_t count = mspec ? mspec->data.array_data.num_elem : 0;
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_icon(mb, count);
      vexa_mb_emit_op(mb, CEE_NEWARR, vexa_defaults.char_class);
      vexa_mb_emit_byte(mb, CEE_STIND_REF);
      // The routine takes the new array itself, hence the load through the field address, followed
      // by the native bytes and the element count.
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_byte(mb, CEE_LDIND_REF);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_icon(mb, count);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_byvalarray_to_byte_array);
      return;
    }
    case VEXA_MARSHAL_CONV_ARRAY_LPARRAY:
      // The two directions differ: the managed-to-native emitter converts this kind through a
      // runtime call, while reading such a field back throws.
      emit_directive_exception_printf(mb, "Structure field of type %s can't be marshalled as LPArray",
                                      vexa_class_from_vexa_type_internal(type)->name);
      return;
    case VEXA_MARSHAL_CONV_OBJECT_STRUCT: {
      VexaClass* klass = vexa_class_from_vexa_type_internal(type);
      SavedAddresses saved{mb};
      saved.save();
      // The new object is stored in the field before it is filled. Local 1 is then moved past the
      // object header to the first data byte, which is where a struct conversion expects its
      // destination, and the restore brings it back to the field.
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_custom_op(mb, CEE_VEXA_NEWOBJ, klass);
      vexa_mb_emit_byte(mb, CEE_STIND_REF);
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      vexa_mb_emit_icon(mb, VEXA_OBJECT_HEADER_SIZE);
      vexa_mb_emit_byte(mb, CEE_ADD);
      vexa_mb_emit_stloc(mb, 1);
      vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
      saved.restore();
      return;
    }
    case VEXA_MARSHAL_CONV_DEL_FTN:
      vexa_mb_emit_ldloc(mb, 1);
      // A function pointer does not carry a managed type, so the delegate class is passed to the
      // routine ahead of the pointer.
      vexa_mb_emit_custom_op(mb, CEE_VEXA_CLASSCONST, vexa_class_from_vexa_type_internal(type));
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_ftnptr_to_delegate);
      vexa_mb_emit_byte(mb, CEE_STIND_REF);
      return;
    // Nothing is emitted for these kinds, so the managed field keeps the value it had.
    case VEXA_MARSHAL_CONV_SAFEHANDLE:
    case VEXA_MARSHAL_CONV_HANDLEREF:
      return;
    default:
      emit_conversion_not_built(mb, "to a managed value", conv);
      return;
  }
}

// The mirror of the emitter above: local 0 addresses the managed field and local 1 the native one.
// The string kinds also read local 2, so a wrapper that converts string fields must have set up
// that local as well.
void vexa_marshal_shared_emit_object_to_ptr_conv(VexaMethodBuilder* mb, VexaType* type, VexaMarshalConv conv,
                                                 VexaMarshalSpec* mspec) {
  switch (conv) {
    case VEXA_MARSHAL_CONV_BOOL_VARIANTBOOL:
      // True becomes -1.
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_U1);
      // Negating the loaded byte turns 1 into -1, stored as 0xFFFF in two bytes, and leaves 0 as
      // it is.
      vexa_mb_emit_byte(mb, CEE_NEG);
      vexa_mb_emit_byte(mb, CEE_STIND_I2);
      return;
    case VEXA_MARSHAL_CONV_BOOL_I4:
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      // The unsigned load widens the byte with zeros, so all four native bytes are written and
      // true arrives as 1.
      vexa_mb_emit_byte(mb, CEE_LDIND_U1);
      vexa_mb_emit_byte(mb, CEE_STIND_I4);
      return;
    case VEXA_MARSHAL_CONV_STR_BSTR:
    case VEXA_MARSHAL_CONV_STR_LPSTR:
    case VEXA_MARSHAL_CONV_STR_LPWSTR:
    case VEXA_MARSHAL_CONV_STR_LPTSTR:
    case VEXA_MARSHAL_CONV_STR_ANSIBSTR:
    case VEXA_MARSHAL_CONV_STR_TBSTR:
    case VEXA_MARSHAL_CONV_STR_UTF8STR: {
      // With the delete-old flag the previous native string goes first; a
      // BSTR points into its block, which its own release frees.
      vexa_mb_emit_ldloc(mb, 2);
      // With the flag at zero the old slot is not read at all, which matters when the native
      // memory has not been filled yet and holds no valid pointer. With the flag set, the release
      // has to come before the store below, which overwrites the only pointer reached from here.
      const uint32_t keep = vexa_mb_emit_short_branch(mb, CEE_BRFALSE_S);
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      vexa_mb_emit_icall_id(mb, is_bstr_conv(conv) ? VEXA_JIT_ICALL_vexa_free_bstr : VEXA_JIT_ICALL_vexaeg_g_free);
      vexa_mb_patch_short_branch(mb, keep);
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_REF);
      // Native memory keeps its own copy of a UTF-16 string: the string's
      // own characters move with the collector and die with the string.
      if (conv == VEXA_MARSHAL_CONV_STR_LPWSTR)
        vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_string_to_utf16_copy);
      else
        emit_icall(mb, conv);
      vexa_mb_emit_byte(mb, CEE_STIND_I);
      return;
    }
    case VEXA_MARSHAL_CONV_STR_BYVALSTR:
    case VEXA_MARSHAL_CONV_STR_BYVALWSTR:
      // The text is written straight into the inline buffer, whose length the marshalling spec
      // supplies, so a spec is required. The routine stores through the address it is given and no
      // store follows the call.
      vexa_assert_text(mspec, "mspec");
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_REF);
      vexa_mb_emit_icon(mb, mspec->data.array_data.num_elem);
      emit_icall(mb, conv);
      return;
    case VEXA_MARSHAL_CONV_ARRAY_BYVALARRAY: {
      vexa_assert_text(mspec, "mspec");
      VexaClass* eklass = vexa_class_from_vexa_type_internal(type)->element_class;
      const int32_t count = mspec->data.array_data.num_elem;
      // A null array skips the whole copy and leaves the native buffer as it was. The long branch
      // form is used because the element loop can be longer than a one-byte distance reaches.
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_REF);
      const uint32_t null_array = vexa_mb_emit_branch(mb, CEE_BRFALSE);
      if (vexa_class_test_flag(eklass, VEXA_CLASS_BLITTABLE)) {
        // The smaller of the declared count and the array's length, so the
        // copy stays inside both the native buffer and the array.
        const int32_t esize = m_class_is_valuetype(eklass) ? vexa_class_native_size(eklass, nullptr) : 8;
        const int length = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.int32_class));
        // The local starts at the declared count and is lowered only if the array is shorter. With
        // count 4 and length 2, the test 2 >= 4 fails and the local becomes 2; with length 10 the
        // branch is taken and it stays 4.
        vexa_mb_emit_icon(mb, count);
        vexa_mb_emit_stloc(mb, (uint32_t)length);
        vexa_mb_emit_ldloc(mb, 0);
        vexa_mb_emit_byte(mb, CEE_LDIND_REF);
        vexa_mb_emit_byte(mb, CEE_LDLEN);
        // ldlen yields a native-sized unsigned value, so it is narrowed to match the 32-bit local
        // it is compared with.
        vexa_mb_emit_byte(mb, CEE_CONV_I4);
        vexa_mb_emit_ldloc(mb, (uint32_t)length);
        const uint32_t declared_fits = vexa_mb_emit_branch(mb, CEE_BGE);
        vexa_mb_emit_ldloc(mb, 0);
        vexa_mb_emit_byte(mb, CEE_LDIND_REF);
        vexa_mb_emit_byte(mb, CEE_LDLEN);
        vexa_mb_emit_byte(mb, CEE_CONV_I4);
        vexa_mb_emit_stloc(mb, (uint32_t)length);
        vexa_mb_patch_branch(mb, declared_fits);
        vexa_mb_emit_ldloc(mb, 1);
        vexa_mb_emit_ldloc(mb, 0);
        vexa_mb_emit_byte(mb, CEE_LDIND_REF);
        vexa_mb_emit_ldflda(mb, VEXA_ARRAY_DATA_OFFSET);
        vexa_mb_emit_ldloc(mb, (uint32_t)length);
        vexa_mb_emit_icon(mb, esize);
        vexa_mb_emit_byte(mb, CEE_MUL);
        vexa_marshal_emit_cpblk(mb);
      } else {
        const int array = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.object_class));
        vexa_mb_emit_ldloc(mb, 0);
        vexa_mb_emit_byte(mb, CEE_LDIND_REF);
        vexa_mb_emit_stloc(mb, (uint32_t)array);
        // The loop applies the same two limits as the block copy, array length and declared count,
        // but tests them for each element.
        emit_byval_array_loop(mb, eklass, array, count, 0);
      }
      vexa_mb_patch_branch(mb, null_array);
      return;
    }
    case VEXA_MARSHAL_CONV_ARRAY_BYVALCHARARRAY: {
      // A null array leaves the native bytes unchanged. The skipped sequence is only a few
      // instructions long, so the short branch reaches over it.
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_REF);
      const uint32_t null_array = vexa_mb_emit_short_branch(mb, CEE_BRFALSE_S);
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_REF);
      vexa_mb_emit_icon(mb, mspec ? mspec->data.array_data.num_elem : 0);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_array_to_byte_byvalarray);
      vexa_mb_patch_short_branch(mb, null_array);
      return;
    }
    case VEXA_MARSHAL_CONV_ARRAY_SAVEARRAY:
    case VEXA_MARSHAL_CONV_ARRAY_LPARRAY:
    case VEXA_MARSHAL_CONV_DEL_FTN:
      // The routine's result is a native pointer, so the field's slot receives that pointer and
      // not the data behind it.
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_REF);
      emit_icall(mb, conv);
      vexa_mb_emit_byte(mb, CEE_STIND_I);
      return;
    case VEXA_MARSHAL_CONV_OBJECT_STRUCT: {
      VexaClass* klass = vexa_class_from_vexa_type_internal(type);
      // For a null reference nothing is written to the native struct. The branch is placed before
      // the save and patched after the restore, so neither runs for null; patching it earlier
      // would restore locals that had not been saved.
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      const uint32_t null_object = vexa_mb_emit_branch(mb, CEE_BRFALSE);
      SavedAddresses saved{mb};
      saved.save();
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      vexa_mb_emit_icon(mb, VEXA_OBJECT_HEADER_SIZE);
      vexa_mb_emit_byte(mb, CEE_ADD);
      // The struct conversion expects the address of the first data byte, so the source is moved
      // from the reference to just past the object header.
      vexa_mb_emit_stloc(mb, 0);
      vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
      saved.restore();
      vexa_mb_patch_branch(mb, null_object);
      return;
    }
    case VEXA_MARSHAL_CONV_SAFEHANDLE: {
      // A null handle raises ArgumentNullException when the wrapper runs, before the object is
      // dereferenced. Otherwise the pointer-sized value directly after the object header is copied
      // to the native slot.
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      const uint32_t present = vexa_mb_emit_branch(mb, CEE_BRTRUE);
      vexa_mb_emit_exception(mb, "ArgumentNullException", nullptr);
      vexa_mb_patch_branch(mb, present);
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      vexa_mb_emit_byte(mb, CEE_STIND_I);
      return;
    }
    case VEXA_MARSHAL_CONV_HANDLEREF:
      vexa_mb_emit_ldloc(mb, 1);
      vexa_mb_emit_ldloc(mb, 0);
      // This value lies inside the field itself, so no reference is followed: the pointer-sized
      // value 8 bytes into it is read and stored.
      vexa_mb_emit_icon(mb, 8);
      vexa_mb_emit_byte(mb, CEE_ADD);
      vexa_mb_emit_byte(mb, CEE_LDIND_I);
      vexa_mb_emit_byte(mb, CEE_STIND_I);
      return;
    default:
      emit_conversion_not_built(mb, "to a native value", conv);
      return;
  }
}

void vexa_marshal_shared_emit_struct_conv_full(VexaMethodBuilder* mb, VexaClass* klass, int to_object,
                                               int offset_of_first_child_field, int native_type) {
  // Base class fields come first in both layouts, so they are converted before this class's own,
  // and both locals then stand at the start of the derived part. The recursion passes the offset
  // of this class's first field, since padding may separate it from the end of the base.
  if (klass->parent)
    vexa_marshal_shared_emit_struct_conv_full(mb, klass->parent, to_object,
                                              vexa_marshal_shared_offset_of_first_nonstatic_field(klass),
                                              native_type);
  VexaMarshalType* info = vexa_marshal_load_type_info(klass);
  // A class without native data emits nothing and leaves both addresses in place.
  if (!info->native_size) return;

  if (vexa_class_test_flag(klass, VEXA_CLASS_BLITTABLE)) {
    // One block copy is valid only if both sides have the same size, which the assertion checks.
    const int32_t size = vexa_class_value_size(klass, nullptr);
    vexa_assert_text(size == (int32_t)info->native_size, "size == (int32_t)info->native_size");
    vexa_mb_emit_ldloc(mb, 1);
    vexa_mb_emit_ldloc(mb, 0);
    vexa_mb_emit_icon(mb, size);
    vexa_marshal_emit_cpblk(mb);
    // The native side moves by the copied size, the managed side by the offset of the derived
    // class's first field. For a 12-byte base whose derived fields start at 16, they move by 12
    // and 16. An outermost call passes 0, so its managed address does not move and callers must
    // not count on it having advanced.
    vexa_mb_emit_add_to_local(mb, 0, to_object ? size : offset_of_first_child_field);
    vexa_mb_emit_add_to_local(mb, 1, to_object ? offset_of_first_child_field : size);
    return;
  }

  const uint32_t layout = vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK;
  // Layout flags of 0 mean automatic layout, where field order is left to the runtime and cannot
  // match a native struct. The wrapper then gets a throw in place of the field conversions.
  if (!is_safe_handle(klass) && layout == 0) {
    emit_directive_exception_printf(mb, "Type %s which is passed to unmanaged code must have a StructLayout attribute.",
                                    full_name(klass).c_str());
    return;
  }

  // Shared by all fields of this class, so the pair of locals is allocated at most once here, and
  // not at all if no field needs it.
  SavedAddresses saved{mb};
  for (int i = 0; i < info->num_fields; i++) {
    VexaMarshalField* entry = &info->fields[i];
    VexaClassField* field = entry->field;
    const bool last = i + 1 == info->num_fields;
    // Measured to the next field, or to the end for the last one, so padding is included. Two
    // bools at managed offsets 16 and 17 with instance_size 18 give steps of 1 and 1; as four-byte
    // native values at 0 and 4 with native_size 8, they give 4 and 4.
    const int32_t msize = (last ? klass->instance_size : info->fields[i + 1].field->offset) - field->offset;
    int32_t usize = (int32_t)((last ? info->native_size : info->fields[i + 1].offset) - entry->offset);

    // A native step of 0 means the next field starts at the same offset. That is allowed for plain
    // values, which are converted in turn from the same native address, but a reference sharing
    // its bytes with another field could be overwritten with something that is not an object.
    if (!is_safe_handle(klass) && layout == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT && !last && usize == 0 &&
        (vexa_type_is_reference(vexa_field_get_type_internal(field)) ||
         vexa_type_is_reference(vexa_field_get_type_internal(info->fields[i + 1].field)))) {
      emit_directive_exception_printf(
          mb, "Type %s which has an [ExplicitLayout] attribute cannot have a reference field at the same offset as another field.",
          full_name(klass).c_str());
      // Emission stops here, but IL already emitted for earlier fields stays in the wrapper and
      // runs before the throw.
      return;
    }
    emit_field(mb, klass, entry, to_object, native_type, saved, &usize);
    // Local 0 is the source, so it takes the native step when converting to an object and the
    // managed step otherwise; local 1 takes the other. usize is read only now because emit_field
    // received its address.
    vexa_mb_emit_add_to_local(mb, 0, to_object ? usize : msize);
    vexa_mb_emit_add_to_local(mb, 1, to_object ? msize : usize);
  }
}

// The usual entry for a whole struct: no derived class follows, hence offset 0, and -1 stands for
// no particular native type. Locals 0 and 1 must already hold the source and destination
// addresses, and they may have moved afterwards.
void vexa_marshal_shared_emit_struct_conv(VexaMethodBuilder* mb, VexaClass* klass, int to_object) {
  vexa_marshal_shared_emit_struct_conv_full(mb, klass, to_object, 0, -1);
}

}  // extern "C"
