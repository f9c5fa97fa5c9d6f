// The emitter table and the bodies this room builds: the cast wrappers with a
// per-site cache cell and the array-store (stelemref) wrappers, the small
// emitters of the table, and the two result helpers of the delegate Begin/End
// wrappers (arguments saved to a block, a boxed result turned back); the
// runtime-invoke and internal-call bodies live with their getters.
//
// The array-store bodies read the object model directly: an object's vtable
// (word 0), the vtable's class, interface bitmap and maximum interface id, a
// class's element class, depth, supertypes and interface id. Their offsets
// are embedded in the IL and pinned below.
#include "metadata/marshal/marshal-lightweight.h"

#include <stddef.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/marshal/unsafe-accessor-wrapper.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/types/class-queries.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"
#include "eglib/glib.h"

namespace {

// One-byte CIL opcodes. The branches are the long forms, so emit_branch sites can be patched
// however far away the target ends up.
enum : uint8_t {
  OP_LDARG_0 = 0x02, OP_LDARG_1 = 0x03, OP_LDARG_2 = 0x04, OP_LDNULL = 0x14, OP_RET = 0x2A,
  OP_BR = 0x38, OP_BRFALSE = 0x39, OP_BRTRUE = 0x3A, OP_BEQ = 0x3B, OP_BGT_UN = 0x42, OP_BLT_UN = 0x44,
  OP_BNE_UN = 0x40, OP_LDIND_U1 = 0x47, OP_LDIND_U2 = 0x49, OP_LDIND_U4 = 0x4B, OP_LDIND_I = 0x4D,
  OP_STIND_REF = 0x51, OP_ADD = 0x58, OP_SUB = 0x59, OP_MUL = 0x5A, OP_AND = 0x5F, OP_SHL = 0x62,
  OP_SHR_UN = 0x64, OP_LDELEMA = 0x8F, OP_CONV_I = 0xD3, OP_CONV_U = 0xE0, OP_CALL = 0x28, OP_CALLVIRT = 0x6F,
  OP_STIND_I = 0xDF, OP_UNBOX = 0x79, OP_UNBOX_ANY = 0xA5, OP_LDOBJ = 0x71,
};

// Offsets the bodies embed.
constexpr int32_t VTABLE_KLASS = offsetof(VexaVTable, klass);
constexpr int32_t VTABLE_INTERFACE_BITMAP = offsetof(VexaVTable, interface_bitmap);
constexpr int32_t VTABLE_MAX_INTERFACE_ID = offsetof(VexaVTable, max_interface_id);
constexpr int32_t CLASS_ELEMENT_CLASS = offsetof(VexaClass, element_class);
constexpr int32_t CLASS_SUPERTYPES = offsetof(VexaClass, supertypes);
constexpr int32_t CLASS_IDEPTH = offsetof(VexaClass, idepth);
constexpr int32_t CLASS_INTERFACE_ID = offsetof(VexaClass, interface_id);
// With both offsets zero, emit_load_at emits just the load for these fields, without an add.
static_assert(VTABLE_KLASS == 0 && CLASS_ELEMENT_CLASS == 0);
// These sizes must match the load opcodes used below: idepth is read with ldind.u2, interface_id
// and max_interface_id with ldind.u4, and the atomic supertypes pointer with a plain ldind.i. A
// wider field would be read in part, a narrower one together with its neighbour.
static_assert(sizeof(VexaClass::idepth) == 2 && sizeof(VexaClass::interface_id) == 4);
static_assert(sizeof(VexaVTable::max_interface_id) == 4 && sizeof(std::atomic<VexaClass**>) == sizeof(void*));

// The process-wide table. It is meaningful only once lightweight_cb_inited is true, which is why
// get_marshal_cb checks the flag before handing it out.
VexaMarshalLightweightCallbacks marshal_cb;
bool lightweight_cb_inited = false;

// Used for locals that hold vtable and class pointers. These are runtime records, not managed
// objects, so they are typed as plain native integers.
VexaType* native_int_type() { return m_class_get_byval_arg(vexa_defaults.int_class); }
VexaType* int32_type() { return m_class_get_byval_arg(vexa_defaults.int32_class); }
// The by-reference form of object, for the local that holds an element's address. Being a managed
// pointer, it stays valid if the collector moves the array while the wrapper runs.
VexaType* object_byref_type() { return m_class_get_this_arg(vexa_defaults.object_class); }

// Loads a field of the record whose address is on the stack.
void emit_load_at(VexaMethodBuilder* mb, int32_t offset, uint8_t ldind) {
  // A zero offset needs no arithmetic: the address already on the stack is the field's address.
  if (offset) {
    vexa_mb_emit_icon(mb, offset);
    vexa_mb_emit_byte(mb, OP_ADD);
  }
  vexa_mb_emit_byte(mb, ldind);
}

// The vtable of the object on the stack.
void emit_load_vtable(VexaMethodBuilder* mb) {
  // Null is not tested here. The callers have ruled it out first: the cast and store bodies branch
  // away on a null value, and ldelema has already raised for a null array.
  vexa_mb_emit_ldflda(mb, 0);
  vexa_mb_emit_byte(mb, OP_LDIND_I);
}

// local := the class of the object in argument `arg` (element class when `element`).
void emit_class_of_arg(VexaMethodBuilder* mb, uint8_t ldarg, int local, bool element) {
  // For an array argument with `element` set, this goes object, vtable, array class, element
  // class; a string[] therefore yields the class of string. Without `element` it stops at the
  // object's own class.
  vexa_mb_emit_byte(mb, ldarg);
  emit_load_vtable(mb);
  emit_load_at(mb, VTABLE_KLASS, OP_LDIND_I);
  if (element) emit_load_at(mb, CLASS_ELEMENT_CLASS, OP_LDIND_I);
  vexa_mb_emit_stloc(mb, (uint32_t)local);
}

// Branches to a new site when vklass's supertypes[aklass's idepth - 1] is not aklass.
uint32_t emit_supertype_mismatch(VexaMethodBuilder* mb, int vklass, int aklass) {
  // The supertypes table is indexed by depth minus one. With 8-byte pointers and an aklass of
  // idepth 3, the entry read is at byte (3 - 1) * 8 = 16. vklass's depth is not checked here, so
  // the caller must know that its table reaches that entry.
  vexa_mb_emit_ldloc(mb, (uint32_t)vklass);
  emit_load_at(mb, CLASS_SUPERTYPES, OP_LDIND_I);
  vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
  emit_load_at(mb, CLASS_IDEPTH, OP_LDIND_U2);
  vexa_mb_emit_icon(mb, 1);
  vexa_mb_emit_byte(mb, OP_SUB);
  // The index is widened to native int before scaling, so that the product can be added to the
  // table pointer.
  vexa_mb_emit_byte(mb, OP_CONV_I);
  vexa_mb_emit_icon(mb, (int32_t)sizeof(void*));
  vexa_mb_emit_byte(mb, OP_MUL);
  vexa_mb_emit_byte(mb, OP_ADD);
  vexa_mb_emit_byte(mb, OP_LDIND_I);
  vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
  return vexa_mb_emit_branch(mb, OP_BNE_UN);
}

// Branches to a new site when vklass's idepth < aklass's idepth.
uint32_t emit_depth_too_small(VexaMethodBuilder* mb, int vklass, int aklass) {
  // A class shallower than aklass cannot derive from it: idepth 2 against 3 branches away, while 3
  // against 3 falls through to the supertypes test. Both values are zero-extended 16-bit loads, so
  // the unsigned compare is exact.
  vexa_mb_emit_ldloc(mb, (uint32_t)vklass);
  emit_load_at(mb, CLASS_IDEPTH, OP_LDIND_U2);
  vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
  emit_load_at(mb, CLASS_IDEPTH, OP_LDIND_U2);
  return vexa_mb_emit_branch(mb, OP_BLT_UN);
}

// slot := address of array[index] (bounds and null checks happen here).
void emit_element_address(VexaMethodBuilder* mb, int slot) {
  // The store bodies run this before they look at the value, so a null array or a bad index raises
  // its own exception even when null is being stored or the value has the wrong type.
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  vexa_mb_emit_op(mb, OP_LDELEMA, vexa_defaults.object_class);
  vexa_mb_emit_stloc(mb, (uint32_t)slot);
}

// Ends the path with ret, so whatever is emitted after it can be reached only through a patched
// branch or a label.
void emit_store(VexaMethodBuilder* mb, int slot) {
  vexa_mb_emit_ldloc(mb, (uint32_t)slot);
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  vexa_mb_emit_byte(mb, OP_STIND_REF);
  vexa_mb_emit_byte(mb, OP_RET);
}

void emit_array_type_mismatch(VexaMethodBuilder* mb) { vexa_mb_emit_exception(mb, "ArrayTypeMismatchException", nullptr); }

// The shared head of both cast bodies; leaves the icall's answer on the stack
// at the end (MISS) and returns the sites to patch.
struct CacheCheckSites {
  // null_obj is taken for a null object, hit_no when the cell records a failed cast for this
  // vtable, and hit_yes when it records a successful one. The caller must patch all three; the
  // evaluation stack is empty at each.
  uint32_t null_obj, hit_no, hit_yes;
};

// Arguments are the object (0), the class (1) and the address of the site's cache cell (2). The
// cell holds a vtable address whose bit 0 means "not an instance", which relies on vtables having
// even addresses. For vtable 0x7f10, a cell of 0x7f10 goes to hit_yes, 0x7f11 to hit_no, and any
// other vtable or an empty cell (0) to the miss path.
CacheCheckSites emit_cache_check(VexaMethodBuilder* mb) {
  int vtable = vexa_mb_add_local(mb, native_int_type());
  int cached = vexa_mb_add_local(mb, native_int_type());
  CacheCheckSites s;
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  s.null_obj = vexa_mb_emit_branch(mb, OP_BRFALSE);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  emit_load_vtable(mb);
  vexa_mb_emit_stloc(mb, (uint32_t)vtable);
  // The cell is read once into a local, so the vtable compare and the bit test judge the same
  // value even if another thread rewrites the cell in between.
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  vexa_mb_emit_byte(mb, OP_LDIND_I);
  vexa_mb_emit_stloc(mb, (uint32_t)cached);
  vexa_mb_emit_ldloc(mb, (uint32_t)cached);
  // Sign extension through conv.i turns -2 into a native-width mask with all bits set but bit 0. A
  // zero-extending conv.u would clear the upper half of a 64-bit pointer.
  vexa_mb_emit_icon(mb, -2);
  vexa_mb_emit_byte(mb, OP_CONV_I);
  vexa_mb_emit_byte(mb, OP_AND);
  vexa_mb_emit_ldloc(mb, (uint32_t)vtable);
  uint32_t miss = vexa_mb_emit_branch(mb, OP_BNE_UN);
  vexa_mb_emit_ldloc(mb, (uint32_t)cached);
  vexa_mb_emit_icon(mb, 1);
  vexa_mb_emit_byte(mb, OP_CONV_U);
  vexa_mb_emit_byte(mb, OP_AND);
  s.hit_no = vexa_mb_emit_branch(mb, OP_BRTRUE);
  // This explicit jump is needed because the miss code comes next; without it a positive hit would
  // run into the call.
  s.hit_yes = vexa_mb_emit_branch(mb, OP_BR);
  vexa_mb_patch_branch(mb, miss);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  // The call also receives the cell's address. Its answer, null for failure, is left on the stack,
  // so the caller's next emitted instruction must consume it.
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_isinst_with_cache);
  return s;
}

// Consumes the miss answer with brfalse, so a successful miss falls into the same "return argument
// 0" code as a positive hit. A negative hit and a failed miss share the throw. Null passes any
// cast and returns null.
void emit_castclass_ilgen(VexaMethodBuilder* mb) {
  CacheCheckSites s = emit_cache_check(mb);
  uint32_t fail = vexa_mb_emit_branch(mb, OP_BRFALSE);
  vexa_mb_patch_branch(mb, s.hit_yes);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_byte(mb, OP_RET);
  vexa_mb_patch_branch(mb, s.hit_no);
  vexa_mb_patch_branch(mb, fail);
  vexa_mb_emit_exception(mb, "InvalidCastException", nullptr);
  vexa_mb_patch_branch(mb, s.null_obj);
  vexa_mb_emit_byte(mb, OP_LDNULL);
  vexa_mb_emit_byte(mb, OP_RET);
}

// The miss answer is already the result, the object or null, so it is returned directly. A
// negative hit and a null object both return null; only a positive hit has to load the object
// again.
void emit_isinst_ilgen(VexaMethodBuilder* mb) {
  CacheCheckSites s = emit_cache_check(mb);
  vexa_mb_emit_byte(mb, OP_RET);
  vexa_mb_patch_branch(mb, s.hit_no);
  vexa_mb_patch_branch(mb, s.null_obj);
  vexa_mb_emit_byte(mb, OP_LDNULL);
  vexa_mb_emit_byte(mb, OP_RET);
  vexa_mb_patch_branch(mb, s.hit_yes);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_byte(mb, OP_RET);
}

// The general store, for an element class of any sort. It tries the supertypes test inline and
// falls back to the isinst call, so failing the quick test does not yet mean a type mismatch.
void emit_stelemref_ilgen(VexaMethodBuilder* mb) {
  int aklass = vexa_mb_add_local(mb, native_int_type());
  int vklass = vexa_mb_add_local(mb, native_int_type());
  int slot = vexa_mb_add_local(mb, object_byref_type());
  emit_element_address(mb, slot);
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  // Null fits any reference array, so it skips every type test and goes straight to the store.
  uint32_t null_value = vexa_mb_emit_branch(mb, OP_BRFALSE);
  emit_class_of_arg(mb, OP_LDARG_0, aklass, true);
  emit_class_of_arg(mb, OP_LDARG_2, vklass, false);
  // The depth test must come before the supertypes read; it keeps the read inside the value
  // class's table.
  uint32_t too_shallow = emit_depth_too_small(mb, vklass, aklass);
  uint32_t mismatch = emit_supertype_mismatch(mb, vklass, aklass);
  // The label is the same position the null branch is patched to. It is kept because the slow path
  // below has to branch backwards to the store.
  uint32_t store = vexa_mb_get_label(mb);
  vexa_mb_patch_branch(mb, null_value);
  emit_store(mb, slot);
  vexa_mb_patch_branch(mb, too_shallow);
  vexa_mb_patch_branch(mb, mismatch);
  // The supertypes table covers only the chain of base classes, so a match by interface, for
  // example, is left to this call.
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_object_isinst_icall);
  vexa_mb_emit_branch_label(mb, OP_BRTRUE, store);
  emit_array_type_mismatch(mb);
  vexa_mb_emit_byte(mb, OP_RET);
}

// Kind 4: the interface bit of aklass in the value's vtable.
void emit_interface_test(VexaMethodBuilder* mb, int aklass, uint32_t* fail_sites) {
  // The bitmap holds one bit per interface id. For id 13 the byte is 13 >> 3 = 1 and the mask is 1
  // << (13 & 7) = 32. `fail_sites` must have room for two sites, and both are always filled.
  int vtable = vexa_mb_add_local(mb, native_int_type());
  int uiid = vexa_mb_add_local(mb, int32_type());
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  emit_load_vtable(mb);
  vexa_mb_emit_stloc(mb, (uint32_t)vtable);
  vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
  emit_load_at(mb, CLASS_INTERFACE_ID, OP_LDIND_U4);
  vexa_mb_emit_stloc(mb, (uint32_t)uiid);
  vexa_mb_emit_ldloc(mb, (uint32_t)uiid);
  vexa_mb_emit_ldloc(mb, (uint32_t)vtable);
  emit_load_at(mb, VTABLE_MAX_INTERFACE_ID, OP_LDIND_U4);
  // An id above the vtable's maximum fails at once. This must precede the bitmap load, which would
  // otherwise read past the end of the bitmap.
  fail_sites[0] = vexa_mb_emit_branch(mb, OP_BGT_UN);
  vexa_mb_emit_ldloc(mb, (uint32_t)vtable);
  emit_load_at(mb, VTABLE_INTERFACE_BITMAP, OP_LDIND_I);
  vexa_mb_emit_ldloc(mb, (uint32_t)uiid);
  vexa_mb_emit_icon(mb, 3);
  vexa_mb_emit_byte(mb, OP_SHR_UN);
  vexa_mb_emit_byte(mb, OP_ADD);
  vexa_mb_emit_byte(mb, OP_LDIND_U1);
  vexa_mb_emit_icon(mb, 1);
  vexa_mb_emit_ldloc(mb, (uint32_t)uiid);
  vexa_mb_emit_icon(mb, 7);
  vexa_mb_emit_byte(mb, OP_AND);
  vexa_mb_emit_byte(mb, OP_SHL);
  vexa_mb_emit_byte(mb, OP_AND);
  fail_sites[1] = vexa_mb_emit_branch(mb, OP_BRFALSE);
}

// Emits a store specialised for one kind of element class. Apart from the complex kind there is no
// fallback call: a failed test throws, so the getter must pick a kind whose test is exact for the
// element class.
void emit_virtual_stelemref_ilgen(VexaMethodBuilder* mb, int kind) {
  if (kind == STELEMREF_OBJECT) {
    // Every reference is an object, so no type test is needed and no locals are added; ldelema
    // still checks the array and the index.
    vexa_mb_emit_byte(mb, OP_LDARG_0);
    vexa_mb_emit_byte(mb, OP_LDARG_1);
    vexa_mb_emit_op(mb, OP_LDELEMA, vexa_defaults.object_class);
    vexa_mb_emit_byte(mb, OP_LDARG_2);
    vexa_mb_emit_byte(mb, OP_STIND_REF);
    vexa_mb_emit_byte(mb, OP_RET);
    return;
  }
  // The switch below has no default case; this check keeps an unknown kind from producing a body
  // that stores without any type test.
  vexa_assert_text(kind > STELEMREF_OBJECT && kind < STELEMREF_KIND_COUNT, "metadata/marshal-lightweight: stelemref kind");
  int slot = vexa_mb_add_local(mb, object_byref_type());
  int aklass = vexa_mb_add_local(mb, native_int_type());
  // The interface test works from the value's vtable and needs no class local; -1 marks it as
  // absent.
  int vklass = kind == STELEMREF_INTERFACE ? -1 : vexa_mb_add_local(mb, native_int_type());
  emit_element_address(mb, slot);
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  uint32_t null_value = vexa_mb_emit_branch(mb, OP_BRFALSE);
  emit_class_of_arg(mb, OP_LDARG_0, aklass, true);
  if (vklass >= 0) emit_class_of_arg(mb, OP_LDARG_2, vklass, false);

  uint32_t fail[2] = {0, 0};
  int nfail = 0;
  // Zero means that no such branch was emitted; only the complex kind sets it.
  uint32_t store_branch = 0;
  switch (kind) {
    // Nothing can derive from a sealed class, so comparing the two class pointers is a complete
    // test.
    case STELEMREF_SEALED_CLASS:
      vexa_mb_emit_ldloc(mb, (uint32_t)vklass);
      vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
      fail[nfail++] = vexa_mb_emit_branch(mb, OP_BNE_UN);
      break;
    case STELEMREF_CLASS:
      fail[nfail++] = emit_depth_too_small(mb, vklass, aklass);
      fail[nfail++] = emit_supertype_mismatch(mb, vklass, aklass);
      break;
    // Leaves out the depth test, so this kind may be used only where the entry at the element
    // class's depth is readable in the supertypes table of any value's class.
    case STELEMREF_CLASS_SMALL_IDEPTH: fail[nfail++] = emit_supertype_mismatch(mb, vklass, aklass); break;
    case STELEMREF_INTERFACE:
      emit_interface_test(mb, aklass, fail);
      nfail = 2;
      break;
    // An exact class match avoids the call; everything else is decided by the isinst icall.
    case STELEMREF_COMPLEX:
      vexa_mb_emit_ldloc(mb, (uint32_t)vklass);
      vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
      store_branch = vexa_mb_emit_branch(mb, OP_BEQ);
      vexa_mb_emit_byte(mb, OP_LDARG_2);
      vexa_mb_emit_ldloc(mb, (uint32_t)aklass);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_object_isinst_icall);
      fail[nfail++] = vexa_mb_emit_branch(mb, OP_BRFALSE);
      break;
  }
  // Null values, the complex kind's exact match and tests that fell through all meet at this one
  // store.
  vexa_mb_patch_branch(mb, null_value);
  if (store_branch) vexa_mb_patch_branch(mb, store_branch);
  emit_store(mb, slot);
  // Every failed test lands on the single throw emitted next, which is placed after the store's
  // ret.
  for (int i = 0; i < nfail; i++) vexa_mb_patch_branch(mb, fail[i]);
  emit_array_type_mismatch(mb);
}

void emit_return_ilgen(VexaMethodBuilder* mb) { vexa_mb_emit_byte(mb, OP_RET); }

// `res` must be static. Argument 0 of the wrapper is skipped and only the declared parameters are
// passed on: with three parameters, arguments 1, 2 and 3 are loaded. What `res` returns becomes
// the wrapper's result.
void emit_create_string_hack_ilgen(VexaMethodBuilder* mb, VexaMethodSignature* csig, VexaMethod* res) {
  vexa_assert_text(!res->signature.load(std::memory_order_acquire)->hasthis,
                   "!vexa_method_signature_internal (res)->hasthis");
  for (uint16_t i = 1; i <= csig->param_count; i++) vexa_mb_emit_ldarg(mb, i);
  vexa_mb_emit_managed_call(mb, res);
  vexa_mb_emit_byte(mb, OP_RET);
}

// Arguments are loaded from 0, so `param_count` has to include `this` when the method has one. Bit
// 0x10 of `type` selects a virtual call, which dispatches on the object's actual class; otherwise
// `method` itself is called.
void emit_vtfixup_ftnptr_ilgen(VexaMethodBuilder* mb, VexaMethod* method, int param_count, uint16_t type) {
  for (int i = 0; i < param_count; i++) vexa_mb_emit_ldarg(mb, (uint32_t)i);
  vexa_mb_emit_op(mb, (type & 0x10) ? OP_CALLVIRT : OP_CALL, method);
  vexa_mb_emit_byte(mb, OP_RET);
}

// Emits no IL; it only sets a flag on the builder.
void mb_skip_visibility_ilgen(VexaMethodBuilder* mb) { mb->skip_visibility = 1; }

void mb_emit_exception_ilgen(VexaMethodBuilder* mb, const char* exc_nspace, const char* exc_name, const char* msg) {
  vexa_mb_emit_exception_full(mb, exc_nspace, exc_name, msg);
}

void mb_emit_exception_for_error_ilgen(VexaMethodBuilder* mb, const VexaError* error) {
  vexa_mb_emit_exception_for_error(mb, error);
}


}  // namespace

extern "C" {

// Stores the address of each argument (and of `this` when asked) into a
// block of pointers on the stack; returns the local that holds the block.
int vexa_mb_emit_save_args(VexaMethodBuilder* mb, VexaMethodSignature* signature, int save_this) {
  // The entries are addresses of the argument slots, not copies of the values, so they are valid
  // only while the wrapper's frame is alive, as is the block itself.
  const int32_t ptr = (int32_t)sizeof(void*);
  int params_var = vexa_mb_add_local(mb, native_int_type());
  // A moving cursor through the block. params_var keeps the start, which is what the caller needs.
  int tmp_var = vexa_mb_add_local(mb, native_int_type());
  // One entry more than there are parameters, leaving room for `this`: two parameters take 3 * 8 =
  // 24 bytes with 8-byte pointers. When `this` is not saved, the last entry stays unused.
  vexa_mb_emit_icon(mb, ptr * signature->param_count + ptr);
  // localloc requires that nothing but the size is on the evaluation stack, so the caller must not
  // leave pending values there.
  vexa_mb_emit_byte(mb, 0xFE);
  vexa_mb_emit_byte(mb, 0x0F);  // localloc
  vexa_mb_emit_stloc(mb, (uint32_t)params_var);
  vexa_mb_emit_ldloc(mb, (uint32_t)params_var);
  vexa_mb_emit_stloc(mb, (uint32_t)tmp_var);
  // Asking for `this` has no effect on a static signature; the first parameter then takes entry 0.
  if (save_this && signature->hasthis) {
    vexa_mb_emit_ldloc(mb, (uint32_t)tmp_var);
    vexa_mb_emit_ldarg_addr(mb, 0);
    vexa_mb_emit_byte(mb, OP_STIND_I);
    if (signature->param_count) vexa_mb_emit_add_to_local(mb, (uint16_t)tmp_var, ptr);
  }
  for (uint16_t i = 0; i < signature->param_count; i++) {
    vexa_mb_emit_ldloc(mb, (uint32_t)tmp_var);
    // With an instance signature parameter i is argument i + 1, whether or not `this` itself was
    // saved.
    vexa_mb_emit_ldarg_addr(mb, (uint32_t)(i + (signature->hasthis ? 1 : 0)));
    vexa_mb_emit_byte(mb, OP_STIND_I);
    // The cursor is not advanced after the last parameter, so no useless add is emitted.
    if (i + 1 < signature->param_count) vexa_mb_emit_add_to_local(mb, (uint16_t)tmp_var, ptr);
  }
  // The result is the local's index in the builder, not an address; the caller loads that local to
  // get the block.
  return params_var;
}

// Turns the object on the stack into a value of the declared return type and returns it.
void vexa_mb_emit_restore_result(VexaMethodBuilder* mb, VexaType* return_type) {
  VexaType* t = return_type;
  // Follows an enum down to its underlying primitive, which decides how the value is loaded. A
  // by-reference type is not followed.
  while (!t->byref__ && t->type == VEXA_TYPE_VALUETYPE && vexa_class_enum_basetype_internal(t->data.klass))
    t = vexa_class_enum_basetype_internal(t->data.klass);
  // Taken from the declared type, not from the unwrapped `t`. For an enum over int32 the unbox
  // therefore names the enum class, while the load uses the int32 form.
  VexaClass* klass = return_type->byref__ ? vexa_defaults.int_class : vexa_class_from_vexa_type_internal(return_type);
  int type = t->type;
  // A generic instance may be a struct or a class; its class decides which of the two cases below
  // applies.
  if (type == VEXA_TYPE_GENERICINST) type = vexa_class_is_valuetype(klass) ? VEXA_TYPE_VALUETYPE : VEXA_TYPE_CLASS;
  switch (type) {
    // The caller has to deal with void itself and must not call this helper for it.
    case VEXA_TYPE_VOID: vexaeg_g_error("metadata/marshal-lightweight: a void result has nothing to restore");
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_R4:
    case VEXA_TYPE_R8: case VEXA_TYPE_I: case VEXA_TYPE_U:
      // unbox leaves the address of the value inside the box, so a load of the right width must
      // follow.
      vexa_mb_emit_op(mb, OP_UNBOX, klass);
      vexa_mb_emit_byte(mb, (uint8_t)vexa_type_to_ldind(t));
      break;
    // The object is already the result and is returned as it is, with no cast emitted.
    case VEXA_TYPE_STRING: case VEXA_TYPE_PTR: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY: case VEXA_TYPE_FNPTR:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY: break;
    // A type variable may stand for a reference or a value type; unbox.any handles both.
    case VEXA_TYPE_VAR: case VEXA_TYPE_MVAR: vexa_mb_emit_op(mb, OP_UNBOX_ANY, klass); break;
    case VEXA_TYPE_VALUETYPE:
      // unbox gives the address inside the box and ldobj copies the whole struct from there.
      vexa_mb_emit_op(mb, OP_UNBOX, klass);
      vexa_mb_emit_op(mb, OP_LDOBJ, klass);
      break;
    default:
      vexaeg_g_error("type 0x%x not handled", type);
  }
  vexa_mb_emit_byte(mb, OP_RET);
}

// Indexed by VexaStelemrefKind, so the order must follow that enum. A kind added without a name
// here would leave a null entry.
const char* const vexa_stelemref_kind_names[STELEMREF_KIND_COUNT] = {
    "object", "sealed_class", "class", "class_small_idepth", "interface", "complex"};

// Both checks come before any write. The table is copied by value, so the caller's record may be a
// local, as it is in vexa_marshal_lightweight_init. There is no locking, so installation must
// finish before other threads use the table.
void vexa_install_marshal_callbacks(VexaMarshalLightweightCallbacks* cb) {
  vexa_assert_text(!lightweight_cb_inited, "!lightweight_cb_inited");
  vexa_assert_text(cb->version == VEXA_MARSHAL_CALLBACKS_VERSION, "cb->version == VEXA_MARSHAL_CALLBACKS_VERSION");
  marshal_cb = *cb;
  lightweight_cb_inited = true;
}

// Returns the address of the installed table itself, not a copy, so a write through the pointer
// would change it for all users.
VexaMarshalLightweightCallbacks* get_marshal_cb(void) {
  vexa_assert_text(lightweight_cb_inited, "lightweight_cb_inited");
  return &marshal_cb;
}

// Fills a local table and installs it. The initialiser zeroes it, so a slot added to the struct
// but not assigned here stays null, and a call through it would fail only when that wrapper is
// requested.
void vexa_marshal_lightweight_init(void) {
  VexaMarshalLightweightCallbacks cb = {};
  cb.version = VEXA_MARSHAL_CALLBACKS_VERSION;
  cb.emit_castclass = emit_castclass_ilgen;
  cb.emit_struct_to_ptr = emit_struct_to_ptr_ilgen;
  cb.emit_ptr_to_struct = emit_ptr_to_struct_ilgen;
  cb.emit_isinst = emit_isinst_ilgen;
  cb.emit_virtual_stelemref = emit_virtual_stelemref_ilgen;
  cb.emit_stelemref = emit_stelemref_ilgen;
  cb.emit_array_address = emit_array_address_ilgen;
  cb.emit_native_wrapper = emit_native_wrapper_ilgen;
  cb.emit_managed_wrapper = emit_managed_wrapper_ilgen;
  cb.emit_runtime_invoke_body = emit_runtime_invoke_body_ilgen;
  cb.emit_runtime_invoke_dynamic = emit_runtime_invoke_dynamic_ilgen;
  cb.emit_delegate_begin_invoke = emit_delegate_begin_invoke_ilgen;
  cb.emit_delegate_end_invoke = emit_delegate_end_invoke_ilgen;
  cb.emit_delegate_invoke_internal = emit_delegate_invoke_internal_ilgen;
  cb.emit_synchronized_wrapper = emit_synchronized_wrapper_ilgen;
  cb.emit_unbox_wrapper = emit_unbox_wrapper_ilgen;
  cb.emit_array_accessor_wrapper = emit_array_accessor_wrapper_ilgen;
  cb.emit_unsafe_accessor_wrapper = emit_unsafe_accessor_wrapper_ilgen;
  cb.emit_generic_array_helper = emit_generic_array_helper_ilgen;
  cb.emit_thunk_invoke_wrapper = emit_thunk_invoke_wrapper_ilgen;
  cb.emit_create_string_hack = emit_create_string_hack_ilgen;
  cb.emit_native_icall_wrapper = emit_native_icall_wrapper_ilgen;
  cb.emit_icall_wrapper = emit_icall_wrapper_ilgen;
  cb.emit_return = emit_return_ilgen;
  cb.emit_vtfixup_ftnptr = emit_vtfixup_ftnptr_ilgen;
  cb.mb_skip_visibility = mb_skip_visibility_ilgen;
  cb.mb_emit_exception = mb_emit_exception_ilgen;
  cb.mb_emit_exception_for_error = mb_emit_exception_for_error_ilgen;
  // The builder's own function has the slot's signature, so it goes in directly without a
  // forwarding function.
  cb.mb_emit_byte = vexa_mb_emit_byte;
  cb.emit_marshal_directive_exception = emit_marshal_directive_exception_ilgen;
  cb.emit_marshal_scalar = emit_marshal_scalar_ilgen;
  vexa_install_marshal_callbacks(&cb);
}

}  // extern "C"
