// Interface method tables. An interface method hashes (lookup3 over the
// names and signature of its generic definition) to one of 19 slots; the
// slot is computed once and kept in the method record, so that building a
// slot reads the interface methods' slots instead of hashing them again.
// Building a slot collects the class's interface methods of that slot with
// their vtable slots, adds the generic virtual instantiations called often
// enough through it, and stores either the single implementation's vtable
// entry or a thunk made by the engine from a search plan: equality tests for
// fewer than four methods, otherwise a comparison on the middle method's
// address that splits the sorted methods in two. Everything here runs under
// the loader lock; a slot changes with one pointer-sized store.
#include "metadata/objects/imt.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"
#include "utils/counters.h"
#include "utils/lookup3-hash.h"

namespace {

// Turns the interface methods that share an IMT slot into one code pointer.
// vexa_vtable_build_imt_slot gathers entries through collect_interface and
// generic_virtual_entries, and build_thunk sorts them and has emit_plan lay out the search.
// vexa_method_add_generic_virtual_invocation feeds the same path: it counts calls per slot and
// method, and at the threshold resets an IMT slot or rebuilds a vtable slot. Both entry points
// take the loader lock first and the memory manager's lock inside it; new code must keep that
// order.
constexpr int kPlanSplit = 4;

std::atomic<int> always_build{0};
int32_t gv_cases_counter, freed_thunks_counter;
std::atomic<bool> counters_registered{false};

bool is_virtual(VexaMethod* m) { return (m->flags & VEXA_METHOD_ATTR_VIRTUAL) != 0; }
bool is_static(VexaMethod* m) { return (m->flags & VEXA_METHOD_ATTR_STATIC) != 0; }
// True for a generic method definition and for an instance with method type arguments of its own.
// A method inflated just through its class has a null method_inst and is treated as an ordinary
// method.
bool has_own_generic_params(VexaMethod* m) {
  return vexa_method_has_bit(m, VEXA_METHOD_IS_GENERIC) ||
         (vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED) &&
          reinterpret_cast<VexaMethodInflated*>(m)->context.method_inst != nullptr);
}

VexaImtBuilderEntry* push_entry(VexaImtBuilderEntry* head, VexaMethod* key) {
  auto* e = vexaeg_new0(VexaImtBuilderEntry, 1);
  e->key = key;
  e->next = head;
  // Counts the entries behind this one, so the head of a list of three has 2 and a head with 0 is
  // the sole entry.
  e->children = head ? head->children + 1 : 0;
  return e;
}

void free_entries(VexaImtBuilderEntry* e) {
  while (e) {
    VexaImtBuilderEntry* next = e->next;
    vexaeg_g_free(e);
    e = next;
  }
}

// Emits the plan of the sorted range [start, end); returns where its items begin.
uint32_t emit_plan(std::vector<VexaImtCheckItem*>& items, const std::vector<VexaImtBuilderEntry*>& sorted,
                   size_t start, size_t end) {
  const uint32_t first = (uint32_t)items.size();
  if (end - start < kPlanSplit) {
    for (size_t i = start; i < end; i++) {
      auto* item = vexaeg_new0(VexaImtCheckItem, 1);
      item->key = sorted[i]->key;
      item->is_equals = 1;
      item->has_target_code = sorted[i]->has_target_code;
      if (item->has_target_code) item->value.target_code = sorted[i]->value.target_code;
      else item->value.vtable_slot = sorted[i]->value.vtable_slot;
      // The item's own index is items.size() before the push, so the next test sits at size + 1.
      // Zero ends the chain; it is free for that because index 0 is where the whole plan starts
      // and is no jump target.
      item->check_target_idx = i + 1 < end ? (uint32_t)items.size() + 1 : 0;
      items.push_back(item);
    }
    return first;
  }
  // Five sorted methods give middle 2: item 0 compares with method 2, items 1 and 2 test methods 0
  // and 1, and items 3 to 5 test methods 2 to 4. The middle method belongs to the upper half, so
  // an equal key must go there.
  const size_t middle = start + (end - start) / 2;
  auto* compare = vexaeg_new0(VexaImtCheckItem, 1);
  compare->key = sorted[middle]->key;
  items.push_back(compare);
  emit_plan(items, sorted, start, middle);
  // The lower half follows the comparison directly, so just the start of the upper half has to be
  // recorded, here 3 in the five-method example.
  compare->check_target_idx = emit_plan(items, sorted, middle, end);
  return first;
}

// Sorts by method address because the plan's comparisons split on it. The plan items are freed
// once the engine's callback returns, so the callback must not keep them. The entries stay the
// caller's to free. Without a callback the result is null.
void* build_thunk(VexaVTable* vt, VexaImtBuilderEntry* entries, void* fallback) {
  std::vector<VexaImtBuilderEntry*> sorted;
  for (VexaImtBuilderEntry* e = entries; e; e = e->next) sorted.push_back(e);
  std::sort(sorted.begin(), sorted.end(), [](VexaImtBuilderEntry* a, VexaImtBuilderEntry* b) {
    return reinterpret_cast<uintptr_t>(a->key) < reinterpret_cast<uintptr_t>(b->key);
  });
  std::vector<VexaImtCheckItem*> items;
  emit_plan(items, sorted, 0, sorted.size());
  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  void* code = cb->build_imt_trampoline ? cb->build_imt_trampoline(vt, items.data(), (int)items.size(), fallback)
                                        : nullptr;
  for (VexaImtCheckItem* item : items) vexaeg_g_free(item);
  return code;
}

VexaMemoryManager* manager_of(VexaVTable* vt) { return vexa_class_get_mem_manager(vt->klass); }

// Returns the head of the slot's case list, or null when the table or the key is absent. The
// callers hold the memory manager's lock.
VexaGenericVirtualCase* cases_of(VexaMemoryManager* mm, void** slot) {
  void* head = nullptr;
  if (mm->generic_virtual_cases) vexaeg_g_hash_table_lookup_extended(mm->generic_virtual_cases, slot, nullptr, &head);
  return static_cast<VexaGenericVirtualCase*>(head);
}

// The entries of a slot's generic virtual cases called often enough, pushed in front of `head`.
VexaImtBuilderEntry* generic_virtual_entries(VexaMemoryManager* mm, void** slot, VexaImtBuilderEntry* head) {
  vexa_mem_manager_lock(mm);
  for (VexaGenericVirtualCase* c = cases_of(mm, slot); c; c = c->next) {
    // Cases below the threshold stay out of the thunk, so their calls keep reaching the fallback
    // and being counted.
    if (c->count < VEXA_GENERIC_VIRTUAL_THRESHOLD) continue;
    head = push_entry(head, c->method);
    head->value.target_code = vexa_get_addr_from_ftnptr(c->code);
    head->has_target_code = 1;
  }
  vexa_mem_manager_unlock(mm);
  return head;
}

// The class's interface methods whose IMT slot is `s`, with their vtable slots.
struct Collected {
  VexaImtBuilderEntry* head = nullptr;
  uint32_t collisions = 0;
  bool variant = false, generic_virtual = false;
};

// Walks one interface's methods while tracking each one's vtable slot, starting at the interface's
// offset. With offset 10 and the methods virtual A, static non-virtual B and virtual C, A gets 10
// and C gets 11. Static virtual methods take a slot too but add no entry.
void collect_interface(Collected& out, VexaClass* iface, int offset, int s) {
  if (vexa_class_has_variant_generic_params(iface)) out.variant = true;
  vexa_class_setup_methods(iface);
  VexaMethod** methods = vexa_class_get_methods(iface);
  const uint32_t count = methods ? vexa_class_get_method_count(iface) : 0;
  VexaMethod** gtd_methods = nullptr;
  if (VexaGenericClass* gclass = vexa_class_get_generic_class(iface)) {
    vexa_class_setup_methods(gclass->container_class);
    gtd_methods = vexa_class_get_methods(gclass->container_class);
  }
  int slot_num = offset;
  for (uint32_t j = 0; j < count; j++) {
    if (gtd_methods) {
      VexaMethod* gm = gtd_methods[j];
      if (is_static(gm)) {
        if (is_virtual(gm)) slot_num++;
        continue;
      }
      // An instance method hashes through its generic definition, so the definition's slot answers
      // for both. The two method arrays must therefore run in the same order.
      if (vexa_method_get_imt_slot(gm) != s) {
        slot_num++;
        continue;
      }
    }
    VexaMethod* m = methods[j];
    if (!m) continue;
    if (has_own_generic_params(m)) {
      if (is_virtual(m)) {
        // A generic virtual method has no single vtable entry to jump to. It still uses up a
        // vtable slot, and the flag makes the build supply a fallback; its instantiations come in
        // later as generic virtual cases.
        out.generic_virtual = true;
        slot_num++;
      }
      continue;
    }
    if (is_static(m)) {
      if (is_virtual(m)) slot_num++;
      continue;
    }
    if (!is_virtual(m)) continue;
    if (vexa_method_get_imt_slot(m) == s) {
      out.head = push_entry(out.head, m);
      out.head->value.vtable_slot = slot_num;
      // The second entry has one behind it, which is the moment the slot becomes shared.
      if (out.head->children == 1) out.collisions |= 1u << s;
    }
    slot_num++;
  }
}

int imt_slot_of(VexaMethod* method) {
  VexaClass* klass = method->klass;
  if (!vexa_class_is_interface_like(klass))
    vexaeg_g_error("vexa_method_get_imt_slot: %s.%s.%s is not an interface VexaMethod", klass->name_space, klass->name,
                   method->name);
  VexaMethodSignature* sig = vexa_method_signature(method);
  const uint32_t n = sig ? (uint32_t)sig->param_count : 0;
  std::vector<uint32_t> hashes;
  hashes.reserve(n + 4);
  // The order of the words is part of the hash: class name, namespace, method name, return type,
  // then parameters. A missing signature puts 0 in the return type's place.
  hashes.push_back(vexa_metadata_str_hash(klass->name));
  hashes.push_back(vexa_metadata_str_hash(klass->name_space));
  hashes.push_back(vexa_metadata_str_hash(method->name));
  hashes.push_back(sig ? vexa_metadata_type_hash(sig->ret) : 0);
  for (uint32_t i = 0; i < n; i++) hashes.push_back(vexa_metadata_type_hash(sig->params[i]));
  uint32_t c = vexa_lookup3_hashword(hashes.data(), hashes.size(), 0);
  // A hash of 40, for example, gives slot 2, as 40 = 2 * 19 + 2.
  return (int)(c % VEXA_IMT_SIZE);
}

void register_counters() {
  // The exchange returns the earlier value, so just the first caller registers the counters.
  if (counters_registered.exchange(true)) return;
  vexa_counters_register("Generic virtual cases", VEXA_COUNTER_GENERICS | VEXA_COUNTER_INT, &gv_cases_counter);
  vexa_counters_register("Freed IMT trampolines", VEXA_COUNTER_GENERICS | VEXA_COUNTER_INT, &freed_thunks_counter);
}

}  // namespace

extern "C" {

int vexa_method_get_imt_slot(VexaMethod* method) {
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  // The record keeps slot + 1, so 0 means not computed yet and slot 18 is stored as 19. Relaxed
  // order suffices: threads that race here compute the same number.
  if (const uint8_t cached = __atomic_load_n(&method->imt_slot, __ATOMIC_RELAXED)) return cached - 1;
  const int slot = imt_slot_of(method);
  __atomic_store_n(&method->imt_slot, (uint8_t)(slot + 1), __ATOMIC_RELAXED);
  return slot;
}

void vexa_vtable_build_imt_slot(VexaVTable* vt, int s) {
  vexa_assert_text(s >= 0 && s < VEXA_IMT_SIZE, "imt_slot >= 0 && imt_slot < VEXA_IMT_SIZE");
  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  vexa_loader_lock();
  // Tested under the loader lock, so a thread that waited for another one's build of the slot sees
  // it done and leaves.
  if (cb->imt_entry_inited && cb->imt_entry_inited(vt, s)) {
    vexa_loader_unlock();
    return;
  }
  VexaClass* klass = vt->klass;
  Collected got;
  VexaClass** ifaces = __atomic_load_n(&klass->interfaces_packed, __ATOMIC_ACQUIRE);
  uint16_t* offsets = __atomic_load_n(&klass->interface_offsets_packed, __ATOMIC_ACQUIRE);
  for (uint16_t i = 0; ifaces && offsets && i < klass->interface_offsets_count; i++)
    collect_interface(got, ifaces[i], offsets[i], s);
  // Generic virtual entries first, the interface entries after them.
  VexaImtBuilderEntry* gv = generic_virtual_entries(manager_of(vt), vexa_vtable_imt_slot(vt, s), nullptr);
  if (gv) {
    VexaImtBuilderEntry* tail = gv;
    while (tail->next) tail = tail->next;
    tail->next = got.head;
    // Keeps the children counts right after the lists are joined. Two generic virtual entries (1,
    // 0) in front of three interface entries (2, 1, 0) become 4 and 3.
    const uint32_t below = got.head ? got.head->children + 1 : 0;
    for (VexaImtBuilderEntry* e = gv; e != got.head; e = e->next) e->children += below;
    got.head = gv;
  }
  void* result = nullptr;
  if (got.variant || got.generic_virtual) {
    // The bit is set even for a single entry, because with variance or generic virtual methods a
    // call may arrive with a method that is not in the list. The fallback trampoline takes those
    // calls, and fills the slot alone when there are no entries.
    got.collisions |= 1u << s;
    void* fallback = cb->get_imt_trampoline ? cb->get_imt_trampoline(vt, s) : nullptr;
    result = got.head ? build_thunk(vt, got.head, fallback) : fallback;
  } else if (got.head && got.head->children == 0 && !always_build.load()) {
    // With one possible method no search is needed, so the slot gets the class's own vtable entry
    // for it.
    result = vt->vtable[got.head->value.vtable_slot];
  } else if (got.head) {
    result = build_thunk(vt, got.head, nullptr);
  }
  // The release store publishes the pointer after the code it leads to has been built, since other
  // threads may read the slot without the loader lock.
  __atomic_store_n(vexa_vtable_imt_slot(vt, s), result, __ATOMIC_RELEASE);
  free_entries(got.head);
  // The bitmap is shared by the vtable's slots, so the bit is merged in rather than stored over
  // the others.
  __atomic_fetch_or(&vt->imt_collisions_bitmap, got.collisions, __ATOMIC_SEQ_CST);
  vexa_loader_unlock();
}

void vexa_method_add_generic_virtual_invocation(VexaVTable* vt, void** slot, VexaMethod* method, void* code) {
  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  vexa_loader_lock();
  VexaMemoryManager* mm = manager_of(vt);
  vexa_mem_manager_lock(mm);
  if (!mm->generic_virtual_cases)
    mm->generic_virtual_cases = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  register_counters();
  VexaGenericVirtualCase* found = cases_of(mm, slot);
  while (found && found->method != method) found = found->next;
  if (!found) {
    found = static_cast<VexaGenericVirtualCase*>(vexa_mem_manager_alloc0(mm, sizeof(VexaGenericVirtualCase)));
    found->method = method;
    found->code = code;
    // The new case goes in front of the slot's list, and the insert replaces the old head under
    // the same key. Its count starts at 0 from the zeroed allocation.
    found->next = cases_of(mm, slot);
    vexaeg_g_hash_table_insert(mm->generic_virtual_cases, slot, found);
    __atomic_fetch_add(&gv_cases_counter, 1, __ATOMIC_RELAXED);
  }
  // Released before the rebuild, since generic_virtual_entries takes this lock itself. The loader
  // lock, still held, guards the count.
  vexa_mem_manager_unlock(mm);
  // Equality makes the slot change once per method, on the call that reaches the threshold; later
  // calls just raise the count.
  if (++found->count == VEXA_GENERIC_VIRTUAL_THRESHOLD) {
    void** header = reinterpret_cast<void**>(vt);
    if (slot < header) {
      // IMT slots lie directly below the vtable header, so the difference is negative: one word
      // below gives 19 - 1 = 18, and 19 words below gives 0. Putting the trampoline back lets a
      // later build of the slot include the new case.
      const int imt_index = VEXA_IMT_SIZE + (int)(slot - header);
      __atomic_store_n(slot, cb->get_imt_trampoline ? cb->get_imt_trampoline(vt, imt_index) : nullptr,
                       __ATOMIC_RELEASE);
    } else {
      const int index = (int)(slot - vt->vtable);
      void* fallback = cb->get_vtable_trampoline ? cb->get_vtable_trampoline(vt, index) : nullptr;
      // Collects all cases of the slot past the threshold, not just this one, because the new
      // thunk replaces the one that served the earlier methods.
      VexaImtBuilderEntry* entries = generic_virtual_entries(mm, slot, nullptr);
      if (entries) {
        void* old = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
        __atomic_store_n(slot, build_thunk(vt, entries, fallback), __ATOMIC_RELEASE);
        if (old && old != fallback) {
          __atomic_fetch_add(&freed_thunks_counter, 1, __ATOMIC_RELAXED);
        }
      }
      free_entries(entries);
    }
  }
  vexa_loader_unlock();
}

// Affects slots built after the call: a lone implementation then gets a thunk instead of its plain
// vtable entry. Slots already filled stay as they are.
void vexa_set_always_build_imt_trampolines(int value) { always_build.store(value); }

}  // extern "C"
