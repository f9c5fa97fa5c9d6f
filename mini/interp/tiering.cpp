// Tiering up at method entry and at loop heads (patchpoints), where a
// running frame moves to the optimised copy. The tiering lock (recursive) guards the table
// of patch sites and the setting of optimized_imethod; a JIT memory
// manager's lock is taken only while the tiering lock is not held.
#include "mini/interp/tiering.h"

#include <string.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "metadata/loader/memory-manager.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/transform-driver.h"
#include "utils/assert-text.h"
#include "utils/internal-hash-table.h"

namespace {

bool enable_tiering;
std::recursive_mutex* tiering_mutex;
std::unordered_map<InterpMethod*, std::vector<void**>>* patch_sites_table;

constexpr uintptr_t kTag = 1;

InterpMethod* untagged(void* word) {
  return reinterpret_cast<InterpMethod*>(reinterpret_cast<uintptr_t>(word) & ~kTag);
}

// Stores `target` in the site, keeping the site's tag bit.
void rewrite(void** site, InterpMethod* target) {
  uintptr_t tag = reinterpret_cast<uintptr_t>(__atomic_load_n(site, __ATOMIC_RELAXED)) & kTag;
  __atomic_store_n(site, reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(target) | tag), __ATOMIC_RELEASE);
}

// Tiering state lives as long as the process.
void add_site(InterpMethod* imethod, void** site) {
  if (imethod->optimized) vexa_assertion_message(__FILE__, __LINE__, "!imethod->optimized");
  (*patch_sites_table)[imethod].push_back(site);
}

// The second element of the map's pair whose first element is `first`, or
// INTERP_PATCHPOINT_END.
int32_t patchpoint_lookup(const uint32_t* map, int32_t first) {
  if (!map) return INTERP_PATCHPOINT_END;
  for (; map[0] != INTERP_PATCHPOINT_END; map += 2)
    if (static_cast<int32_t>(map[0]) == first) return static_cast<int32_t>(map[1]);
  return INTERP_PATCHPOINT_END;
}

// The clause variables (exceptions, finally returns) lie at the same frame
// offsets in both versions.
bool same_clause_places(const InterpMethod* from, const InterpMethod* to) {
  if (from->num_clauses != to->num_clauses) return false;
  for (int i = 0; i < from->num_clauses; i++)
    if (from->clause_data_offsets[i] != to->clause_data_offsets[i]) return false;
  return true;
}

// Where finally clause `i` returns to in the copy when the frame runs it
// now: `*place` is null when no finally of that clause waits to return into
// this code; false when its return has no place in the copy.
bool finally_return_in(InterpFrame* frame, const InterpMethod* from, const InterpMethod* to, int i,
                       const uint16_t** place) {
  *place = nullptr;
  auto* clauses = static_cast<const VexaExceptionClause*>(from->clauses);
  if (clauses[i].flags != VEXA_EXCEPTION_CLAUSE_FINALLY) return true;
  const uint16_t* begin = from->code;
  const uint16_t* end = begin + (from->jinfo ? from->jinfo->code_size / 2 : 0);
  const uint16_t* back;
  memcpy(&back, reinterpret_cast<uint8_t*>(frame->stack) + from->clause_data_offsets[i], sizeof back);
  if (back < begin || back >= end) return true;
  int32_t key = patchpoint_lookup(from->patchpoint_data, static_cast<int32_t>(back - begin));
  if (key == INTERP_PATCHPOINT_END) return false;
  int32_t position = patchpoint_lookup(to->patchpoint_data, key);
  if (position == INTERP_PATCHPOINT_END) return false;
  *place = to->code + position;
  return true;
}

// Whether every running finally of the frame has a place to return to in
// the copy.
bool finally_returns_fit(InterpFrame* frame, const InterpMethod* from, const InterpMethod* to) {
  const uint16_t* place;
  for (int i = 0; i < from->num_clauses; i++)
    if (!finally_return_in(frame, from, to, i, &place)) return false;
  return true;
}

// Points the frame's running finally clauses at their places in the copy.
void move_finally_returns(InterpFrame* frame, const InterpMethod* from, const InterpMethod* to) {
  const uint16_t* place;
  for (int i = 0; i < from->num_clauses; i++)
    if (finally_return_in(frame, from, to, i, &place) && place)
      memcpy(reinterpret_cast<uint8_t*>(frame->stack) + from->clause_data_offsets[i], &place, sizeof place);
}

}  // namespace

extern "C" {

void vexa_interp_tiering_init(void) {
  tiering_mutex = new std::recursive_mutex();
  patch_sites_table = new std::unordered_map<InterpMethod*, std::vector<void**>>();
  __atomic_store_n(&enable_tiering, true, __ATOMIC_RELEASE);
}

bool vexa_interp_tiering_enabled(void) { return __atomic_load_n(&enable_tiering, __ATOMIC_ACQUIRE); }

void vexa_interp_register_imethod_data_items(void** data_items, GSList* indexes) {
  if (!vexa_interp_tiering_enabled()) return;
  std::lock_guard<std::recursive_mutex> hold(*tiering_mutex);
  for (GSList* l = indexes; l; l = l->next) {
    void** site = &data_items[static_cast<int>(reinterpret_cast<intptr_t>(l->data))];
    InterpMethod* imethod = untagged(*site);
    if (!imethod) continue;
    if (InterpMethod* copy = imethod->optimized_imethod)
      rewrite(site, copy);
    else
      add_site(imethod, site);
  }
}

void vexa_interp_register_imethod_patch_site(void** site) {
  if (!vexa_interp_tiering_enabled()) return;
  InterpMethod* imethod = untagged(__atomic_load_n(site, __ATOMIC_ACQUIRE));
  if (imethod->optimized) return;
  if (InterpMethod* copy = __atomic_load_n(&imethod->optimized_imethod, __ATOMIC_ACQUIRE)) {
    rewrite(site, copy);
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(*tiering_mutex);
  if (InterpMethod* copy = imethod->optimized_imethod) {
    rewrite(site, copy);
    return;
  }
  add_site(imethod, site);
}

InterpMethod* tier_up_method(InterpMethod* imethod, ThreadContext* context) {
  vexa_assert_text(vexa_interp_tiering_enabled(), "enable_tiering");
  VexaMethod* method = imethod->method;
  VexaMemoryManager* mm = interp_method_mem_manager(method);
  auto* fresh = static_cast<InterpMethod*>(vexa_mem_manager_alloc0(mm, sizeof(InterpMethod)));
  interp_imethod_register(fresh);
  fresh->method = method;
  fresh->param_count = imethod->param_count;
  fresh->hasthis = imethod->hasthis;
  fresh->vararg = imethod->vararg;
  fresh->code_type = __atomic_load_n(&imethod->code_type, __ATOMIC_RELAXED);
  fresh->rtype = imethod->rtype;
  fresh->param_types = imethod->param_types;
  fresh->is_invoke = imethod->is_invoke;
  fresh->prof_flags = imethod->prof_flags;
  fresh->optimized = 1;
  // New lookups of the method find the optimised record from here on; a
  // thread that got there first decides which record it is.
  InterpMethod* chosen;
  vexa_mem_manager_lock(mm);
  VexaInternalHashTable* hash = &jit_mm_for(mm)->interp_code_hash;
  auto* current = static_cast<InterpMethod*>(vexa_internal_hash_table_lookup(hash, method));
  if (current && current->optimized) {
    chosen = current;
  } else {
    if (current) vexa_internal_hash_table_remove(hash, method);
    vexa_internal_hash_table_insert(hash, method, fresh);
    chosen = fresh;
  }
  vexa_mem_manager_unlock(mm);
  if (!__atomic_load_n(&chosen->transformed, __ATOMIC_ACQUIRE)) {
    VexaError error;
    vexa_interp_transform_method(chosen, context, &error);
    if (!is_ok(&error)) vexa_assertion_message(__FILE__, __LINE__, "is_ok (error)");
  }
  std::lock_guard<std::recursive_mutex> hold(*tiering_mutex);
  if (!__atomic_load_n(&imethod->optimized_imethod, __ATOMIC_ACQUIRE)) {
    auto found = patch_sites_table->find(imethod);
    if (found != patch_sites_table->end()) {
      for (void** site : found->second) rewrite(site, chosen);
      patch_sites_table->erase(found);
    }
    __atomic_store_n(&imethod->optimized_imethod, chosen, __ATOMIC_RELEASE);
  }
  return __atomic_load_n(&imethod->optimized_imethod, __ATOMIC_ACQUIRE);
}

const uint16_t* vexa_interp_tier_up_frame_enter(InterpFrame* frame, ThreadContext* context) {
  InterpMethod* optimized = __atomic_load_n(&frame->imethod->optimized_imethod, __ATOMIC_ACQUIRE);
  if (!optimized) optimized = tier_up_method(frame->imethod, context);
  context->stack_pointer = reinterpret_cast<uint8_t*>(frame->stack) + optimized->alloca_size;
  if (context->stack_pointer >= context->stack_end)
    vexa_assertion_message(__FILE__, __LINE__, "context->stack_pointer < context->stack_end");
  frame->imethod = optimized;
  return optimized->code;
}
}

extern "C" const uint16_t* vexa_interp_tier_up_frame_patchpoint(InterpFrame* frame, ThreadContext* context, int key) {
  InterpMethod* from = frame->imethod;
  InterpMethod* optimized = __atomic_load_n(&from->optimized_imethod, __ATOMIC_ACQUIRE);
  if (!optimized) optimized = tier_up_method(from, context);
  int32_t position = patchpoint_lookup(optimized->patchpoint_data, key);
  // A copy that lost the loop head, or a running finally whose return has
  // no place in it, keeps the frame where it is: it finishes in this code.
  if (position == INTERP_PATCHPOINT_END || !same_clause_places(from, optimized) ||
      reinterpret_cast<uint8_t*>(frame->stack) + optimized->alloca_size >= context->stack_end ||
      !finally_returns_fit(frame, from, optimized))
    return nullptr;
  move_finally_returns(frame, from, optimized);
  context->stack_pointer = reinterpret_cast<uint8_t*>(frame->stack) + optimized->alloca_size;
  frame->imethod = optimized;
  return optimized->code + position;
}
