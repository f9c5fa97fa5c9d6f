// The IL bodies of the managed allocators and of the managed write barrier.
//
// An allocator finds the collector's thread record through the runtime's
// thread-local key, computes the object's size, and inside the thread's
// allocation critical region bumps the allocation buffer's next pointer when
// the object ends below the buffer's scan limit; it writes the vtable word and
// the length field before leaving the region, so that a collection never sees
// a half-made object. Anything else (a large object, an exhausted buffer)
// leaves the region and calls the native entry point, whose null answer is
// OutOfMemoryException. Vector and string lengths are checked before any size
// is computed: a negative length is OverflowException, a length whose object
// cannot exist is OutOfMemoryException, in both the fast and the slow-path
// variants, so that no caller ever gets an object with a negative length.
//
// The write barrier receives the address of a slot just written and marks
// the slot's card unless the slot lies in the nursery or (without a
// concurrent collector) the value stored there does not point into it; it
// keeps a copy of the value in its frame until the card is written.
#include <stddef.h>

#include "metadata/gc-client/sgen-managed.h"
#include "metadata/image/opcodes.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-record.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"

namespace {

enum : uint8_t {
  OP_LDARG_0 = 0x02, OP_LDARG_1 = 0x03, OP_DUP = 0x25, OP_POP = 0x26, OP_RET = 0x2A,
  OP_BRFALSE = 0x39, OP_BRTRUE = 0x3A, OP_BEQ = 0x3B, OP_BLT = 0x3F, OP_BNE_UN = 0x40,
  OP_BGT_UN = 0x42, OP_BLE_UN = 0x43, OP_BLT_UN = 0x44, OP_LDIND_I4 = 0x4A, OP_LDIND_U4 = 0x4B, OP_LDIND_I = 0x4D,
  OP_LDIND_I8 = 0x4C, OP_STIND_I1 = 0x52, OP_STIND_I4 = 0x54, OP_STIND_I8 = 0x55, OP_ADD = 0x58, OP_AND = 0x5F,
  OP_SHL = 0x62, OP_SHR_UN = 0x64, OP_CONV_I4 = 0x69, OP_CONV_I = 0xD3, OP_ADD_OVF_UN = 0xD7, OP_MUL_OVF_UN = 0xD9,
  OP_STIND_I = 0xDF, OP_CONV_U = 0xE0,
};

// The collector's thread-local key of its thread record.
constexpr int32_t kTlsKeySgenThreadInfo = 3;
// Barrier kinds of the atomic store: none when entering, release when leaving.
constexpr int32_t kBarrierNone = 0;
constexpr int32_t kBarrierRelease = 2;
constexpr int32_t kMaxSmallObjectSize = (int32_t)SGEN_MAX_SMALL_OBJ_SIZE;
constexpr int32_t kMaxVectorLength = 0x7fffffff;
constexpr int32_t kCardMask = (int32_t)CARD_MASK;
constexpr int32_t kAlign = (int32_t)SGEN_ALLOC_ALIGN;

constexpr int32_t kCriticalRegionOffset = offsetof(SgenClientThreadInfo, in_critical_region);
constexpr int32_t kTlabNextOffset = offsetof(SgenThreadInfo, tlab_next);
constexpr int32_t kTlabScanLimitOffset = offsetof(SgenThreadInfo, tlab_scan_limit);
constexpr int32_t kInstanceSizeOffset = offsetof(VexaClass, instance_size);
constexpr int32_t kElementSizeOffset = offsetof(VexaClass, sizes);
static_assert(offsetof(VexaVTable, klass) == 0);
static_assert(sizeof(VexaClass::instance_size) == 4 && sizeof(VexaClassSizes::element_size) == 4);
static_assert(sizeof(SgenClientThreadInfo::in_critical_region) == 4);
static_assert(VEXA_STRING_LENGTH_OFFSET == 16 && VEXA_ARRAY_LENGTH_OFFSET == 24);

const char kCanary[8] = {'k', 'o', 'u', 'p', 'e', 'p', 'i', 'a'};

void emit_private(VexaMethodBuilder* mb, int opcode) { vexa_mb_emit_custom_op(mb, opcode, nullptr); }

// A runtime opcode whose operand is an immediate 32-bit value.
void emit_private_imm(VexaMethodBuilder* mb, int opcode, int32_t value) {
  vexa_mb_emit_byte(mb, VEXA_CUSTOM_PREFIX);
  vexa_mb_emit_byte(mb, vexa_custom_opcode_byte(opcode));
  vexa_mb_emit_i4(mb, value);
}

void emit_native_int(VexaMethodBuilder* mb, int32_t value) {
  vexa_mb_emit_icon(mb, value);
  vexa_mb_emit_byte(mb, OP_CONV_I);
}

// The address of a field of the record whose address is on the stack.
void emit_field_address_of_stack(VexaMethodBuilder* mb, int32_t offset) {
  vexa_mb_emit_icon(mb, offset);
  vexa_mb_emit_byte(mb, OP_ADD);
}

// local + offset, the address of a field of the record the local points at.
void emit_field_address(VexaMethodBuilder* mb, int local, int32_t offset) {
  vexa_mb_emit_ldloc(mb, local);
  emit_field_address_of_stack(mb, offset);
}

// The thread's critical-region flag := value, with that barrier kind.
void emit_critical_region(VexaMethodBuilder* mb, int thread_var, int32_t value, int32_t barrier) {
  emit_field_address(mb, thread_var, kCriticalRegionOffset);
  vexa_mb_emit_icon(mb, value);
  emit_private_imm(mb, CEE_VEXA_ATOMIC_STORE_I4, barrier);
}

// The length in argument 1 (a native int for vectors, an int32 for strings),
// above `max` taken as unsigned: OverflowException when negative, else
// OutOfMemoryException. Falls through with a valid length.
void emit_length_check(VexaMethodBuilder* mb, int atype, int32_t max) {
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  if (atype == VEXA_ALLOCATOR_STRING) vexa_mb_emit_byte(mb, OP_CONV_I);
  emit_native_int(mb, max);
  vexa_mb_emit_byte(mb, OP_CONV_U);
  uint32_t done = vexa_mb_emit_branch(mb, OP_BLE_UN);
  emit_private(mb, CEE_VEXA_NOT_TAKEN);
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  if (atype == VEXA_ALLOCATOR_STRING) vexa_mb_emit_byte(mb, OP_CONV_I);
  emit_native_int(mb, 0);
  uint32_t negative = vexa_mb_emit_branch(mb, OP_BLT);
  vexa_mb_emit_exception(mb, "OutOfMemoryException", nullptr);
  vexa_mb_patch_branch(mb, negative);
  vexa_mb_emit_exception(mb, "OverflowException", nullptr);
  vexa_mb_patch_branch(mb, done);
}

// A 32-bit size field of the class of the vtable in argument 0, as a native int.
void emit_class_size(VexaMethodBuilder* mb, int32_t offset, uint8_t ldind) {
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_byte(mb, OP_LDIND_I);
  emit_field_address_of_stack(mb, offset);
  vexa_mb_emit_byte(mb, ldind);
  vexa_mb_emit_byte(mb, OP_CONV_I);
}

// The byte size of the object, before alignment, into size_var.
void emit_size(VexaMethodBuilder* mb, int atype, int size_var) {
  switch (atype) {
    case VEXA_ALLOCATOR_OBJECT:
      emit_class_size(mb, kInstanceSizeOffset, OP_LDIND_U4);
      break;
    case VEXA_ALLOCATOR_SMALL:
      vexa_mb_emit_byte(mb, OP_LDARG_1);
      break;
    case VEXA_ALLOCATOR_STRING:
      emit_length_check(mb, atype, VEXA_STRING_MAX_LENGTH);
      vexa_mb_emit_byte(mb, OP_LDARG_1);
      vexa_mb_emit_byte(mb, OP_CONV_I);
      vexa_mb_emit_icon(mb, 1);
      vexa_mb_emit_byte(mb, OP_SHL);
      emit_native_int(mb, VEXA_STRING_FIXED_SIZE);
      vexa_mb_emit_byte(mb, OP_ADD);
      break;
    case VEXA_ALLOCATOR_VECTOR:
      emit_length_check(mb, atype, kMaxVectorLength);
      emit_class_size(mb, kElementSizeOffset, OP_LDIND_I4);
      vexa_mb_emit_byte(mb, OP_LDARG_1);
      vexa_mb_emit_custom_op(mb, CEE_VEXA_REMAP_OVF_EXC, (void*)"OutOfMemoryException");
      vexa_mb_emit_byte(mb, OP_MUL_OVF_UN);
      emit_native_int(mb, VEXA_ARRAY_DATA_OFFSET);
      vexa_mb_emit_custom_op(mb, CEE_VEXA_REMAP_OVF_EXC, (void*)"OutOfMemoryException");
      vexa_mb_emit_byte(mb, OP_ADD_OVF_UN);
      break;
    default:
      vexa_assert_text(false, "not reached");
  }
  vexa_mb_emit_stloc(mb, size_var);
}

int icall_for_kind(int atype, bool slowpath) {
  switch (atype) {
    case VEXA_ALLOCATOR_OBJECT:
    case VEXA_ALLOCATOR_SMALL:
      return slowpath ? VEXA_JIT_ICALL_ves_icall_object_new_specific : VEXA_JIT_ICALL_vexa_gc_alloc_obj;
    case VEXA_ALLOCATOR_VECTOR:
      return slowpath ? VEXA_JIT_ICALL_ves_icall_array_new_specific : VEXA_JIT_ICALL_vexa_gc_alloc_vector;
    case VEXA_ALLOCATOR_STRING:
      return slowpath ? VEXA_JIT_ICALL_ves_icall_string_alloc : VEXA_JIT_ICALL_vexa_gc_alloc_string;
    default:
      vexa_assert_text(false, "not reached");
      return -1;
  }
}

// When profilers listen for allocations, the new object on the stack is reported.
void emit_profiler_event(VexaMethodBuilder* mb) {
  emit_private(mb, CEE_VEXA_LDPTR_PROFILER_ALLOCATION_COUNT);
  vexa_mb_emit_byte(mb, OP_LDIND_I4);
  uint32_t none = vexa_mb_emit_branch(mb, OP_BRFALSE);
  emit_private(mb, CEE_VEXA_NOT_TAKEN);
  vexa_mb_emit_byte(mb, OP_DUP);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_profiler_raise_gc_allocation);
  vexa_mb_patch_branch(mb, none);
}

void emit_slow_path_allocator(VexaMethodBuilder* mb, bool profiler, int atype) {
  switch (atype) {
    case VEXA_ALLOCATOR_VECTOR:
      emit_length_check(mb, atype, kMaxVectorLength);
      vexa_mb_emit_byte(mb, OP_LDARG_0);
      vexa_mb_emit_byte(mb, OP_LDARG_1);
      break;
    case VEXA_ALLOCATOR_STRING:
      emit_length_check(mb, atype, VEXA_STRING_MAX_LENGTH);
      vexa_mb_emit_byte(mb, OP_LDARG_1);
      break;
    default:
      vexa_mb_emit_byte(mb, OP_LDARG_0);
      break;
  }
  vexa_mb_emit_icall_id(mb, icall_for_kind(atype, true));
  if (profiler) emit_profiler_event(mb);
  vexa_mb_emit_byte(mb, OP_RET);
}

}  // namespace

extern "C" {

void emit_managed_allocator_ilgen(VexaMethodBuilder* mb, bool slowpath, bool profiler, int atype) {
  vexa_assert_text(atype >= 0 && atype < VEXA_ALLOCATOR_KIND_COUNT, "not reached");
  mb->init_locals = 0;
  if (slowpath) {
    emit_slow_path_allocator(mb, profiler, atype);
    return;
  }
  VexaType* native_int = m_class_get_byval_arg(vexa_defaults.int_class);
  bool canaries = sgen_nursery_canaries_enabled();
  int thread_var = vexa_mb_add_local(mb, native_int);
  int size_var = vexa_mb_add_local(mb, native_int);
  int p_var = vexa_mb_add_local(mb, native_int);
  int new_next_var = vexa_mb_add_local(mb, native_int);
  int tlab_next_addr_var = vexa_mb_add_local(mb, native_int);
  int real_size_var = canaries ? vexa_mb_add_local(mb, native_int) : -1;

  emit_private_imm(mb, CEE_VEXA_TLS, kTlsKeySgenThreadInfo);
  vexa_mb_emit_stloc(mb, thread_var);
  emit_size(mb, atype, size_var);
  emit_critical_region(mb, thread_var, 1, kBarrierNone);

  if (canaries) {
    vexa_mb_emit_ldloc(mb, size_var);
    vexa_mb_emit_stloc(mb, real_size_var);
  }
  // size := (size + 7) & -8
  vexa_mb_emit_ldloc(mb, size_var);
  emit_native_int(mb, kAlign - 1);
  vexa_mb_emit_byte(mb, OP_ADD);
  emit_native_int(mb, -kAlign);
  vexa_mb_emit_byte(mb, OP_AND);
  vexa_mb_emit_stloc(mb, size_var);

  uint32_t too_large = 0;
  if (atype != VEXA_ALLOCATOR_SMALL) {
    vexa_mb_emit_ldloc(mb, size_var);
    emit_native_int(mb, kMaxSmallObjectSize);
    too_large = vexa_mb_emit_branch(mb, OP_BGT_UN);
  }

  emit_field_address(mb, thread_var, kTlabNextOffset);
  vexa_mb_emit_stloc(mb, tlab_next_addr_var);
  vexa_mb_emit_ldloc(mb, tlab_next_addr_var);
  vexa_mb_emit_byte(mb, OP_LDIND_I);
  vexa_mb_emit_stloc(mb, p_var);
  vexa_mb_emit_ldloc(mb, p_var);
  vexa_mb_emit_ldloc(mb, size_var);
  vexa_mb_emit_byte(mb, OP_ADD);
  if (canaries) {
    emit_native_int(mb, (int32_t)sizeof kCanary);
    vexa_mb_emit_byte(mb, OP_ADD);
  }
  vexa_mb_emit_stloc(mb, new_next_var);
  vexa_mb_emit_ldloc(mb, new_next_var);
  emit_field_address(mb, thread_var, kTlabScanLimitOffset);
  vexa_mb_emit_byte(mb, OP_LDIND_I);
  uint32_t fast = vexa_mb_emit_branch(mb, OP_BLT_UN);

  // The slow path: out of the region, the native entry point.
  if (too_large) vexa_mb_patch_branch(mb, too_large);
  emit_private(mb, CEE_VEXA_NOT_TAKEN);
  emit_critical_region(mb, thread_var, 0, kBarrierNone);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_ldloc(mb, canaries ? real_size_var : size_var);
  if (atype == VEXA_ALLOCATOR_VECTOR || atype == VEXA_ALLOCATOR_STRING) vexa_mb_emit_byte(mb, OP_LDARG_1);
  vexa_mb_emit_icall_id(mb, icall_for_kind(atype, false));
  vexa_mb_emit_byte(mb, OP_DUP);
  uint32_t allocated = vexa_mb_emit_branch(mb, OP_BRTRUE);
  vexa_mb_emit_exception(mb, "OutOfMemoryException", nullptr);
  vexa_mb_patch_branch(mb, allocated);
  vexa_mb_emit_byte(mb, OP_RET);

  // The fast path: claim the bytes, then lay the header and the length.
  vexa_mb_patch_branch(mb, fast);
  vexa_mb_emit_ldloc(mb, tlab_next_addr_var);
  vexa_mb_emit_ldloc(mb, new_next_var);
  vexa_mb_emit_byte(mb, OP_STIND_I);
  vexa_mb_emit_ldloc(mb, p_var);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_byte(mb, OP_STIND_I);
  if (canaries) {
    vexa_mb_emit_ldloc(mb, p_var);
    vexa_mb_emit_ldloc(mb, real_size_var);
    vexa_mb_emit_byte(mb, OP_ADD);
    vexa_mb_emit_custom_op(mb, CEE_VEXA_LDPTR, (void*)kCanary);
    vexa_mb_emit_byte(mb, OP_LDIND_I8);
    vexa_mb_emit_byte(mb, OP_STIND_I8);
  }
  if (atype == VEXA_ALLOCATOR_STRING || atype == VEXA_ALLOCATOR_VECTOR) {
    vexa_mb_emit_ldloc(mb, p_var);
    vexa_mb_emit_icon(mb, atype == VEXA_ALLOCATOR_STRING ? VEXA_STRING_LENGTH_OFFSET : VEXA_ARRAY_LENGTH_OFFSET);
    vexa_mb_emit_byte(mb, OP_ADD);
    vexa_mb_emit_byte(mb, OP_LDARG_1);
    vexa_mb_emit_byte(mb, OP_CONV_I4);
    vexa_mb_emit_byte(mb, OP_STIND_I4);
  }
  emit_critical_region(mb, thread_var, 0, kBarrierRelease);
  vexa_mb_emit_ldloc(mb, p_var);
  if (profiler) emit_profiler_event(mb);
  vexa_mb_emit_byte(mb, OP_RET);
}

void emit_nursery_check_ilgen(VexaMethodBuilder* mb, bool concurrent) {
  VexaType* native_int = m_class_get_byval_arg(vexa_defaults.int_class);
  int shifted_nursery = vexa_mb_add_local(mb, native_int);
  int value = vexa_mb_add_local(mb, native_int);
  // The stored value is copied first into a local whose address is taken,
  // so that it lives in the frame: a thread stopped before the card is
  // written keeps the value where the conservative stack scan finds it.
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_no_nullcheck(mb);
  vexa_mb_emit_byte(mb, OP_LDIND_I);
  vexa_mb_emit_stloc(mb, value);
  vexa_mb_emit_ldloc_addr(mb, value);
  vexa_mb_emit_byte(mb, OP_POP);
  emit_private(mb, CEE_VEXA_LDPTR_NURSERY_START);
  emit_private(mb, CEE_VEXA_LDPTR_NURSERY_BITS);
  vexa_mb_emit_byte(mb, OP_SHR_UN);
  vexa_mb_emit_stloc(mb, shifted_nursery);

  // A slot in the nursery needs no card.
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  emit_private(mb, CEE_VEXA_LDPTR_NURSERY_BITS);
  vexa_mb_emit_byte(mb, OP_SHR_UN);
  vexa_mb_emit_ldloc(mb, shifted_nursery);
  uint32_t in_nursery = vexa_mb_emit_branch(mb, OP_BEQ);

  // Without a concurrent collector only values that point into the nursery do.
  uint32_t old_value = 0;
  if (!concurrent) {
    vexa_mb_emit_ldloc(mb, value);
    emit_private(mb, CEE_VEXA_LDPTR_NURSERY_BITS);
    vexa_mb_emit_byte(mb, OP_SHR_UN);
    vexa_mb_emit_ldloc(mb, shifted_nursery);
    old_value = vexa_mb_emit_branch(mb, OP_BNE_UN);
  }

  emit_private(mb, CEE_VEXA_LDPTR_CARD_TABLE);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_icon(mb, CARD_BITS);
  vexa_mb_emit_byte(mb, OP_SHR_UN);
  emit_native_int(mb, kCardMask);
  vexa_mb_emit_byte(mb, OP_AND);
  vexa_mb_emit_byte(mb, OP_ADD);
  vexa_mb_emit_icon(mb, 1);
  vexa_mb_emit_byte(mb, OP_STIND_I1);

  vexa_mb_patch_branch(mb, in_nursery);
  if (old_value) vexa_mb_patch_branch(mb, old_value);
  vexa_mb_emit_byte(mb, OP_RET);
}

void vexa_sgen_vexa_ilgen_init(void) {
  static VexaSgenVexaCallbacks table = {VEXA_SGEN_VEXA_CALLBACKS_VERSION, emit_nursery_check_ilgen,
                                        emit_managed_allocator_ilgen};
  vexa_install_sgen_vexa_callbacks(&table);
}

}  // extern "C"
