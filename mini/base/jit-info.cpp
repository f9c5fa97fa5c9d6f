// VexaJitInfo records: their size, initialisation and the getters of the
// optional parts that follow the clause array (generic, try-block holes,
// architecture, thunk, unwind, in that order, each present by flag).
#include "mini/base/jit-info.h"

#include "eglib/glib.h"
#include "metadata/loader/type-identity.h"

namespace {

// Lays out and reads variable-length JIT records. A caller sizes the allocation with
// vexa_jit_info_size, then vexa_jit_info_init writes the head's presence bytes and counts, and the
// getters later recompute each optional part's address from those values instead of storing
// offsets. Init must therefore run before a getter, and a change to the part order or to a part's
// size has to be made in both part_offset and vexa_jit_info_size. The last functions let an
// internal hash table link the records through themselves.
constexpr size_t kHead = sizeof(VexaJitInfo);

size_t clauses_end(const VexaJitInfo* ji) { return kHead + ji->num_clauses * sizeof(VexaJitExceptionInfo); }

// Reads the count out of the record itself, so num_holes must be written before a later part is
// located. Three holes give 4 + 3 * 8 = 28 bytes.
size_t holes_size(const char* at) {
  auto* table = reinterpret_cast<const VexaTryBlockHoleTableJitInfo*>(at);
  return sizeof(VexaTryBlockHoleTableJitInfo) + table->num_holes * sizeof(VexaTryBlockHoleJitInfo);
}

// Offset of the part selected by `flag`, counting the present parts before it.
size_t part_offset(const VexaJitInfo* ji, int flag) {
  // Walks the parts in layout order, returning on reaching the wanted one. It doesn't check that
  // this part is present; the getters do. With 64-bit pointers, one clause, a generic part and two
  // holes put the architecture part at kHead + 64 + 32 + 20 = kHead + 116.
  const char* base = reinterpret_cast<const char*>(ji);
  size_t off = clauses_end(ji);
  if (flag == JIT_INFO_HAS_GENERIC_JIT_INFO) return off;
  if (ji->has_generic_jit_info) off += sizeof(VexaGenericJitInfo);
  if (flag == JIT_INFO_HAS_TRY_BLOCK_HOLES) return off;
  if (ji->has_try_block_holes) off += holes_size(base + off);
  if (flag == JIT_INFO_HAS_ARCH_EH_INFO) return off;
  if (ji->has_arch_eh_info) off += sizeof(VexaArchEHJitInfo);
  if (flag == JIT_INFO_HAS_THUNK_INFO) return off;
  if (ji->has_thunk_info) off += sizeof(VexaThunkJitInfo);
  // Only the unwind part is left here: it comes last, so its flag needs no test of its own.
  return off;
}

template <typename T>
T* part(VexaJitInfo* ji, int flag) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(ji) + part_offset(ji, flag));
}

void* code_hash_key(void* value) { return static_cast<VexaJitInfo*>(value)->d.method; }
// Hands out the link's address, so the table can relink a record in place. The link shares storage
// with next_tombstone, so a record can't be in a hash and in a tombstone list at once.
void** code_hash_next(void* value) {
  return reinterpret_cast<void**>(&static_cast<VexaJitInfo*>(value)->n.next_jit_code_hash);
}
uint32_t code_hash(const void* key) { return vexa_aligned_addr_hash(key); }

}  // namespace

extern "C" {

// num_holes counts only when the holes flag is set. Pass the same flags and counts to
// vexa_jit_info_init, or the parts it describes won't match the space reserved.
size_t vexa_jit_info_size(int flags, int num_clauses, int num_holes) {
  size_t size = kHead + num_clauses * sizeof(VexaJitExceptionInfo);
  if (flags & JIT_INFO_HAS_GENERIC_JIT_INFO) size += sizeof(VexaGenericJitInfo);
  if (flags & JIT_INFO_HAS_TRY_BLOCK_HOLES)
    size += sizeof(VexaTryBlockHoleTableJitInfo) + num_holes * sizeof(VexaTryBlockHoleJitInfo);
  if (flags & JIT_INFO_HAS_ARCH_EH_INFO) size += sizeof(VexaArchEHJitInfo);
  if (flags & JIT_INFO_HAS_THUNK_INFO) size += sizeof(VexaThunkJitInfo);
  if (flags & JIT_INFO_HAS_UNWIND_INFO) size += sizeof(VexaUnwindJitInfo);
  return size;
}

// Writes just the fields below; the others, such as n, async, is_trampoline and the contents of
// the optional parts, keep what the memory held.
void vexa_jit_info_init(VexaJitInfo* ji, VexaMethod* method, void* code, int code_size, int flags,
                        int num_clauses, int num_holes) {
  ji->d.method = method;
  ji->code_start = code;
  ji->code_size = code_size;
  ji->num_clauses = (uint16_t)num_clauses;
  ji->has_generic_jit_info = (flags & JIT_INFO_HAS_GENERIC_JIT_INFO) != 0;
  ji->has_try_block_holes = (flags & JIT_INFO_HAS_TRY_BLOCK_HOLES) != 0;
  ji->has_arch_eh_info = (flags & JIT_INFO_HAS_ARCH_EH_INFO) != 0;
  ji->has_thunk_info = (flags & JIT_INFO_HAS_THUNK_INFO) != 0;
  ji->has_unwind_info = (flags & JIT_INFO_HAS_UNWIND_INFO) != 0;
  // Must follow the clause count and the generic flag, since part_offset reads both to find the
  // hole table.
  if (ji->has_try_block_holes)
    part<VexaTryBlockHoleTableJitInfo>(ji, JIT_INFO_HAS_TRY_BLOCK_HOLES)->num_holes = (uint32_t)num_holes;
}

VexaMethod* vexa_jit_info_get_method(VexaJitInfo* ji) {
  // The method shares a union with the image and the trampoline info, so a trampoline's pointer
  // must not be read as a method.
  vexa_assert(!ji->async);
  vexa_assert(!ji->is_trampoline);
  return ji->d.method;
}

VexaGenericJitInfo* vexa_jit_info_get_generic_jit_info(VexaJitInfo* ji) {
  return ji->has_generic_jit_info ? part<VexaGenericJitInfo>(ji, JIT_INFO_HAS_GENERIC_JIT_INFO) : nullptr;
}

VexaGenericSharingContext* vexa_jit_info_get_generic_sharing_context(VexaJitInfo* ji) {
  VexaGenericJitInfo* gi = vexa_jit_info_get_generic_jit_info(ji);
  return gi ? gi->generic_sharing_context : nullptr;
}

VexaGenericSharingContext* vexa_generic_sharing_context_of_kind(bool gsharedvt) {
  // Two shared records, never written: the flag is all a record holds, so
  // no compile allocates one (nor has one to free with dynamic methods).
  static VexaGenericSharingContext shared{0}, gsharedvt_shared{1};
  return gsharedvt ? &gsharedvt_shared : &shared;
}

bool mini_jit_info_is_gsharedvt(VexaJitInfo* ji) {
  // A null record, a record without the generic part and a null context all end up as false.
  VexaGenericSharingContext* context = ji ? vexa_jit_info_get_generic_sharing_context(ji) : nullptr;
  return context && context->is_gsharedvt;
}

VexaTryBlockHoleTableJitInfo* vexa_jit_info_get_try_block_hole_table_info(VexaJitInfo* ji) {
  return ji->has_try_block_holes ? part<VexaTryBlockHoleTableJitInfo>(ji, JIT_INFO_HAS_TRY_BLOCK_HOLES) : nullptr;
}

VexaArchEHJitInfo* vexa_jit_info_get_arch_eh_info(VexaJitInfo* ji) {
  return ji->has_arch_eh_info ? part<VexaArchEHJitInfo>(ji, JIT_INFO_HAS_ARCH_EH_INFO) : nullptr;
}

VexaThunkJitInfo* vexa_jit_info_get_thunk_info(VexaJitInfo* ji) {
  return ji->has_thunk_info ? part<VexaThunkJitInfo>(ji, JIT_INFO_HAS_THUNK_INFO) : nullptr;
}

VexaUnwindJitInfo* vexa_jit_info_get_unwind_info(VexaJitInfo* ji) {
  return ji->has_unwind_info ? part<VexaUnwindJitInfo>(ji, JIT_INFO_HAS_UNWIND_INFO) : nullptr;
}

void vexa_jit_code_hash_init(VexaInternalHashTable* hash) {
  vexa_internal_hash_table_init(hash, code_hash, code_hash_key, code_hash_next);
}
}
