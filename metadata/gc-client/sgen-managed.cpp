// The managed allocators and write barriers as the collector hands them out:
// built on first use through the method builder, the body emitted by the
// installed IL emitters, and cached per kind and variant (allocators) or per
// mode (barriers). Building happens outside any lock; publication is under
// the GC lock, so two racing builders publish one method and the loser frees
// its own. The allocators are the collector's critical methods: a thread
// stopped inside one is resumed until it has left it.
#include <atomic>

#include "metadata/diagnostics/profiler.h"
#include "metadata/gc-client/sgen-client-options.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"

namespace {

// Indexed by variant, then kind. A cell is null until its first request, and publish fills it only
// while it is null, so a method handed out from here is not replaced by a later one.
std::atomic<VexaMethod*> alloc_method_caches[VEXA_ALLOCATOR_VARIANT_COUNT][VEXA_ALLOCATOR_KIND_COUNT];
std::atomic<VexaMethod*> write_barrier_methods[2];  // by the concurrent flag
// Written once, before cb_inited is set with release order; a reader that has seen the flag with
// an acquire load may use the table without the lock.
VexaSgenVexaCallbacks sgenvexa_cb;
std::atomic<bool> cb_inited{false};

// Rows and columns follow the enum values of variant and kind, so [2][1] is ProfilerAllocVector;
// reordering either enum means reordering this table.
constexpr const char* kAllocatorNames[VEXA_ALLOCATOR_VARIANT_COUNT][VEXA_ALLOCATOR_KIND_COUNT] = {
    {"Alloc", "AllocVector", "AllocSmall", "AllocString"},
    {"SlowAlloc", "SlowAllocVector", "SlowAllocSmall", "SlowAllocString"},
    {"ProfilerAlloc", "ProfilerAllocVector", "ProfilerAllocSmall", "ProfilerAllocString"},
};

const VexaSgenVexaCallbacks* emitters() {
  // Installation is once only: racing first users serialise on the GC lock.
  if (!cb_inited.load(std::memory_order_acquire)) {
    sgen_gc_lock();
    // The flag is tested again under the lock because a thread that waited may find the table
    // installed, and a second installation would fail the assertion in
    // vexa_install_sgen_vexa_callbacks.
    if (!cb_inited.load(std::memory_order_acquire)) vexa_sgen_vexa_ilgen_init();
    sgen_gc_unlock();
  }
  return &sgenvexa_cb;
}

VexaType* byval(VexaClass* klass) { return m_class_get_byval_arg(klass); }

VexaMethodSignature* new_signature(VexaType* ret, std::initializer_list<VexaType*> params) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, (uint32_t)params.size());
  sig->param_count = (uint16_t)params.size();
  sig->ret = ret;
  int i = 0;
  for (VexaType* p : params) sig->params[i++] = p;
  return sig;
}

// The parameters must match the argument loads of the emitted bodies: argument 0 is the vtable,
// argument 1 the length or, for the small kind, the size. The default case serves both vector and
// small. A string's length is an int32, which is why the emitter widens it before comparing or
// shifting.
VexaMethodSignature* allocator_signature(int atype) {
  VexaType* native_int = byval(vexa_defaults.int_class);
  switch (atype) {
    case VEXA_ALLOCATOR_STRING:
      return new_signature(byval(vexa_defaults.string_class), {native_int, byval(vexa_defaults.int32_class)});
    case VEXA_ALLOCATOR_OBJECT:
      return new_signature(byval(vexa_defaults.object_class), {native_int});
    default:
      return new_signature(byval(vexa_defaults.object_class), {native_int, native_int});
  }
}

// Publishes `built` in `cell` under the GC lock unless another thread was
// first; answers the published method.
VexaMethod* publish(std::atomic<VexaMethod*>& cell, VexaMethod* built) {
  sgen_gc_lock();
  VexaMethod* cached = cell.load(std::memory_order_acquire);
  if (!cached) {
    // Other threads load the cell and use the method without taking the lock, so its contents must
    // be visible before its pointer is.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    cell.store(built, std::memory_order_release);
  }
  sgen_gc_unlock();
  if (!cached) return built;
  // The losing method was never stored in the cell, so no other thread can hold it and it can be
  // freed outside the lock.
  vexa_free_method(built);
  return cached;
}

VexaMethod* build_allocator(int atype, int variant) {
  VexaMethodBuilder* mb =
      vexa_mb_new(vexa_defaults.object_class, kAllocatorNames[variant][atype], VEXA_WRAPPER_ALLOC);
  // The variant becomes two flags: regular gives false and false, slow path true and false,
  // profiler false and true. The body must be emitted before vexa_mb_create turns the builder into
  // a method.
  emitters()->emit_managed_allocator(mb, variant == VEXA_ALLOCATOR_SLOW_PATH, variant == VEXA_ALLOCATOR_PROFILER,
                                     atype);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE);
  info->d.words[0] = (void*)"sgen";
  info->d.words[1] = (void*)(intptr_t)atype;
  VexaMethod* m = vexa_mb_create(mb, allocator_signature(atype), 8, info);
  vexa_mb_free(mb);
  return m;
}

// Read at each request; a method already handed out keeps the variant it was built with.
int allocation_variant() {
  return vexa_profiler_state.allocations ? VEXA_ALLOCATOR_PROFILER : VEXA_ALLOCATOR_REGULAR;
}

bool has_weak_fields(VexaClass* klass) {
  return (klass->flags.load(std::memory_order_relaxed) & VEXA_CLASS_HAS_WEAK_FIELDS) != 0;
}

}  // namespace

extern "C" {

void vexa_install_sgen_vexa_callbacks(VexaSgenVexaCallbacks* cb) {
  vexa_assert_text(!cb_inited.load(std::memory_order_acquire), "!cb_inited");
  vexa_assert_text(cb->version == VEXA_SGEN_VEXA_CALLBACKS_VERSION,
                   "cb->version == VEXA_SGEN_VEXA_CALLBACKS_VERSION");
  // The table is copied, so the caller's need not outlive the call, and the copy must be complete
  // before the flag is raised.
  sgenvexa_cb = *cb;
  cb_inited.store(true, std::memory_order_release);
}

VexaMethod* vexa_gc_get_managed_allocator_by_type(int atype, int variant) {
  vexa_assert_text(variant >= 0 && variant < VEXA_ALLOCATOR_VARIANT_COUNT, "not reached");
  vexa_assert_text(atype >= 0 && atype < VEXA_ALLOCATOR_KIND_COUNT, "not reached");
  // The slow-path variant is still served when managed allocators are switched off, since its body
  // only calls the native entry point; the other variants answer null.
  if (variant != VEXA_ALLOCATOR_SLOW_PATH && !sgen_get_use_managed_allocator()) return nullptr;
  std::atomic<VexaMethod*>& cell = alloc_method_caches[variant][atype];
  if (VexaMethod* m = cell.load(std::memory_order_acquire)) return m;
  return publish(cell, build_allocator(atype, variant));
}

VexaMethod* vexa_gc_get_managed_allocator(VexaClass* klass, bool, bool known_instance_size) {
  if (sgen_collect_before_allocs) return nullptr;
  // Compared as unsigned, so a negative size such as -1 becomes 4294967295 and is refused.
  if ((uint32_t)klass->instance_size > (uint32_t)sgen_tlab_size) return nullptr;
  // The small kind's body has no too-large branch, so the limit has to be enforced here, on the
  // aligned size: 20 bytes count as 24.
  if (known_instance_size && SGEN_ALIGN_UP((size_t)(uint32_t)klass->instance_size) >= SGEN_MAX_SMALL_OBJ_SIZE)
    return nullptr;
  // The emitted fast path writes little more than the vtable and length, with no step for
  // finalizers or weak fields; arrays have their own getter below.
  if (vexa_class_has_finalizer(klass) || has_weak_fields(klass) || klass->rank) return nullptr;
  // The string test comes first, so a string gets its length-taking allocator even when
  // known_instance_size is true.
  int atype = klass == vexa_defaults.string_class ? VEXA_ALLOCATOR_STRING
              : known_instance_size              ? VEXA_ALLOCATOR_SMALL
                                                 : VEXA_ALLOCATOR_OBJECT;
  return vexa_gc_get_managed_allocator_by_type(atype, allocation_variant());
}

VexaMethod* vexa_gc_get_managed_array_allocator(VexaClass* klass) {
  // Rank 0 (not an array) and ranks above 1 both answer null, as the vector body handles a single
  // length.
  if (klass->rank != 1 || sgen_has_per_allocation_action) return nullptr;
  vexa_assert_text(!vexa_class_has_finalizer(klass), "!vexa_class_has_finalizer (klass)");
  return vexa_gc_get_managed_allocator_by_type(VEXA_ALLOCATOR_VECTOR, allocation_variant());
}

bool vexa_gc_is_critical_method(VexaMethod* method) {
  // Needed because unbuilt cells hold null: without this test a null method would match one of
  // them.
  if (!method) return false;
  // Takes no lock. Write barriers live in their own cache and so are not reported as critical.
  for (auto& caches : alloc_method_caches)
    for (auto& cell : caches)
      if (cell.load(std::memory_order_acquire) == method) return true;
  return false;
}

VexaMethod* vexa_gc_get_specific_write_barrier(bool is_concurrent) {
  std::atomic<VexaMethod*>& cell = write_barrier_methods[is_concurrent ? 1 : 0];
  if (VexaMethod* m = cell.load(std::memory_order_acquire)) return m;
  VexaMethodSignature* sig = new_signature(byval(vexa_defaults.void_class), {byval(vexa_defaults.int_class)});
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, is_concurrent ? "wbarrier_conc" : "wbarrier_noconc",
                                      VEXA_WRAPPER_WRITE_BARRIER);
  // The flag is fixed into the body: the concurrent barrier leaves out the test of the stored
  // value and marks the card for any slot outside the nursery.
  emitters()->emit_nursery_check(mb, is_concurrent);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE);
  VexaMethod* m = vexa_mb_create(mb, sig, 16, info);
  vexa_mb_free(mb);
  return publish(cell, m);
}

VexaMethod* vexa_gc_get_write_barrier(void) {
  return vexa_gc_get_specific_write_barrier(sgen_major_collector_is_concurrent());
}

// The card of a slot is at base + ((slot >> shift) & mask), the same computation
// emit_nursery_check_ilgen emits.
uint8_t* vexa_gc_get_target_card_table(int* shift_bits, uintptr_t* mask) {
  *shift_bits = CARD_BITS;
  *mask = CARD_MASK;
  return sgen_cardtable;
}

VexaGCRangeCopyFunc vexa_gc_get_range_copy_func(void) { return sgen_get_remset()->wbarrier_range_copy; }

// The allocation entry points the allocators' slow paths call, called by
// compiled code directly (no wrapper: they raise nothing themselves): the
// COLLECTOR rows of the id list.
void vexa_gc_init_icalls(void) {
#define COLLECTOR_ROW(id, name, func, no_wrapper) \
  vexa_marshal_register_jit_icall(id, reinterpret_cast<const void*>(&func), #name, no_wrapper);
#define SKIP VEXA_JIT_ICALL_SKIP
// The registrar named in each row picks one of the seven macros passed, and the chosen one is then
// applied to the row's arguments. The position of COLLECTOR_ROW is therefore what selects the
// collector's rows; the others expand through SKIP.
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) \
  VEXA_JIT_ICALL_BY_##registrar(SKIP, SKIP, SKIP, SKIP, SKIP, COLLECTOR_ROW, SKIP)(id, name, func, no_wrapper)
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
#undef SKIP
#undef COLLECTOR_ROW
}

}  // extern "C"
