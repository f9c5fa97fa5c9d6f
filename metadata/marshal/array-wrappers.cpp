// The element-address wrappers of multi-dimensional arrays: static methods
// (object array, int32 index...) -> native int, one per (rank, element size),
// that compiled code calls for the Get, Set and Address methods of arrays it
// does not address in line.
//
// The body walks the array's bounds records (length, lower bound; 8 bytes
// each): per dimension the index less the lower bound must be below the
// length as an unsigned number, which also rejects indexes under the lower
// bound; the flat index accumulates as index * length + part. An element size
// of 0 is read at run time from the array's class. Wrappers live for the
// process in one list guarded by the marshal mutex; a thread that loses the
// race to add one uses the winner's.
#include <stddef.h>

#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"

namespace {

constexpr int32_t kBoundLength = offsetof(VexaArrayBounds, length);
constexpr int32_t kBoundLower = offsetof(VexaArrayBounds, lower_bound);
constexpr int32_t kVTableClass = offsetof(VexaVTable, klass);
constexpr int32_t kClassElementSize = offsetof(VexaClass, sizes) + offsetof(VexaClassSizes, element_size);

struct ElementAddrArgs {
  uint32_t rank;
  uint32_t elem_size;
};

struct ElementAddrEntry {
  uint32_t rank;
  uint32_t elem_size;
  VexaMethod* method;
};

// Guarded by the marshal mutex.
std::vector<ElementAddrEntry>& element_addr_wrappers() {
  static auto* list = new std::vector<ElementAddrEntry>();
  return *list;
}

VexaMethod* find_locked(uint32_t rank, uint32_t elem_size) {
  for (const ElementAddrEntry& e : element_addr_wrappers())
    if (e.rank == rank && e.elem_size == elem_size)
      return e.method;
  return nullptr;
}

// Pushes field `offset` (a `ldind` kind) of the bounds record `dim`.
void emit_bound_field(VexaMethodBuilder* mb, int bounds_local, uint32_t dim, int32_t offset, uint8_t ldind) {
  vexa_mb_emit_ldloc(mb, (uint32_t)bounds_local);
  if (int32_t at = (int32_t)(dim * VEXA_ARRAY_BOUND_SIZE) + offset) {
    vexa_mb_emit_icon(mb, at);
    vexa_mb_emit_byte(mb, CEE_ADD);
  }
  vexa_mb_emit_byte(mb, ldind);
}

// local := argument (dim + 1) - lower bound; branch to the failure when it is
// not below the dimension's length (unsigned). Returns the branch to patch.
uint32_t emit_dimension_part(VexaMethodBuilder* mb, int bounds_local, uint32_t dim, int local) {
  vexa_mb_emit_ldarg(mb, dim + 1);
  emit_bound_field(mb, bounds_local, dim, kBoundLower, CEE_LDIND_I4);
  vexa_mb_emit_byte(mb, CEE_SUB);
  vexa_mb_emit_stloc(mb, (uint32_t)local);
  vexa_mb_emit_ldloc(mb, (uint32_t)local);
  emit_bound_field(mb, bounds_local, dim, kBoundLength, CEE_LDIND_U4);
  return vexa_mb_emit_branch(mb, CEE_BGE_UN);
}

}  // namespace

void emit_array_address_ilgen(VexaMethodBuilder* mb, const void* raw) {
  const auto* args = static_cast<const ElementAddrArgs*>(raw);
  VexaType* native_int = m_class_get_byval_arg(vexa_defaults.int_class);
  VexaType* int32 = m_class_get_byval_arg(vexa_defaults.int32_class);
  const int bounds = vexa_mb_add_local(mb, native_int);
  const int index = vexa_mb_add_local(mb, int32);
  const int part = vexa_mb_add_local(mb, int32);
  std::vector<uint32_t> failures;

  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_ldflda(mb, VEXA_ARRAY_BOUNDS_OFFSET);
  vexa_mb_emit_byte(mb, CEE_LDIND_I);
  vexa_mb_emit_stloc(mb, (uint32_t)bounds);
  failures.push_back(emit_dimension_part(mb, bounds, 0, index));
  for (uint32_t dim = 1; dim < args->rank; dim++) {
    failures.push_back(emit_dimension_part(mb, bounds, dim, part));
    vexa_mb_emit_ldloc(mb, (uint32_t)index);
    emit_bound_field(mb, bounds, dim, kBoundLength, CEE_LDIND_I4);
    vexa_mb_emit_byte(mb, CEE_MUL);
    vexa_mb_emit_ldloc(mb, (uint32_t)part);
    vexa_mb_emit_byte(mb, CEE_ADD);
    vexa_mb_emit_stloc(mb, (uint32_t)index);
  }
  // The address: first element + index * element size, in native width.
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_ldflda(mb, VEXA_ARRAY_DATA_OFFSET);
  vexa_mb_emit_ldloc(mb, (uint32_t)index);
  vexa_mb_emit_byte(mb, CEE_CONV_U);
  if (args->elem_size) {
    vexa_mb_emit_icon(mb, (int32_t)args->elem_size);
  } else {
    vexa_mb_emit_ldarg(mb, 0);
    vexa_mb_emit_ldflda(mb, 0);
    vexa_mb_emit_byte(mb, CEE_LDIND_I);  // the vtable
    if (kVTableClass) {
      vexa_mb_emit_icon(mb, kVTableClass);
      vexa_mb_emit_byte(mb, CEE_ADD);
    }
    vexa_mb_emit_byte(mb, CEE_LDIND_I);  // the class
    vexa_mb_emit_icon(mb, kClassElementSize);
    vexa_mb_emit_byte(mb, CEE_ADD);
    vexa_mb_emit_byte(mb, CEE_LDIND_I4);
  }
  vexa_mb_emit_byte(mb, CEE_CONV_U);
  vexa_mb_emit_byte(mb, CEE_MUL);
  vexa_mb_emit_byte(mb, CEE_ADD);
  vexa_mb_emit_byte(mb, CEE_RET);
  for (uint32_t pos : failures)
    vexa_mb_patch_branch(mb, pos);
  vexa_mb_emit_exception(mb, "IndexOutOfRangeException", nullptr);
}

namespace {

VexaMethodSignature* element_addr_signature(uint32_t rank) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, rank + 1);
  sig->param_count = (uint16_t)(rank + 1);
  sig->hasthis = 0;
  sig->ret = m_class_get_byval_arg(vexa_defaults.int_class);
  sig->params[0] = m_class_get_byval_arg(vexa_defaults.object_class);
  for (uint32_t i = 1; i <= rank; i++)
    sig->params[i] = m_class_get_byval_arg(vexa_defaults.int32_class);
  return sig;
}

}  // namespace

extern "C" {

VexaMethod* vexa_marshal_get_array_address(int rank, int elem_size) {
  vexa_assert_text(rank > 0 && elem_size >= 0, "rank > 0 && elem_size >= 0");
  const ElementAddrArgs args{(uint32_t)rank, (uint32_t)elem_size};
  vexa_marshal_lock();
  VexaMethod* found = find_locked(args.rank, args.elem_size);
  vexa_marshal_unlock();
  if (found)
    return found;

  char* name = vexaeg_g_strdup_printf("ElementAddr_%d", elem_size);
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_MANAGED_TO_MANAGED);
  vexaeg_g_free(name);
  get_marshal_cb()->emit_array_address(mb, &args);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_ELEMENT_ADDR);
  info->d.element_addr.rank = args.rank;
  info->d.element_addr.elem_size = args.elem_size;
  VexaMethod* res = vexa_mb_create(mb, element_addr_signature(args.rank), 8, info);
  vexa_mb_free(mb);

  vexa_marshal_lock();
  VexaMethod* winner = find_locked(args.rank, args.elem_size);
  if (!winner) {
    element_addr_wrappers().push_back({args.rank, args.elem_size, res});
    winner = res;
  }
  vexa_marshal_unlock();
  return winner;
}

}  // extern "C"
