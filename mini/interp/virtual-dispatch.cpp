// Virtual dispatch for the interpreter: the override of a declared method
// for an object's class, and the per-class cache through which virtual calls
// resolve in constant time after the first call.
//
// A class's interpreter method table hangs off its runtime vtable (a
// two-word extension record whose first word is the table, one word per
// vtable slot); interface methods use the interpreter's IMT words in front
// of the vtable, which exist only when the process runs with the
// interpreter enabled. An entry is 0 (nothing resolved), a target
// InterpMethod tagged with bit 0 (the one override of a non-generic method
// in that slot), or a list of {declared, target} pairs for slots that
// several declared methods share. Entries are written under the class's
// memory-manager lock and registered as tiering patch sites.
#include "mini/interp/virtual-dispatch.h"

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/tiering.h"

namespace {

constexpr uintptr_t kTag = 1;

struct Pair {
  InterpMethod* declared;
  InterpMethod* target;
};
struct Node {
  Pair* data;
  Node* next;
};

template <typename T>
T* load(T** word) {
  return __atomic_load_n(word, __ATOMIC_ACQUIRE);
}

// The table the entry for `offset` lives in, made on first need; null when
// this class keeps no entry for it.
void** table_of(VexaVTable* vtable, int offset) {
  // Only the vtable of a class with interfaces has an IMT in front of it.
  if (offset < 0)
    return vexa_use_interpreter && vtable->klass->interface_offsets_count > 0 ? reinterpret_cast<void**>(vtable)
                                                                              : nullptr;
  VexaClass* klass = vtable->klass;
  if (offset >= klass->vtable_size) return nullptr;
  VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
  auto** ext_word = reinterpret_cast<void***>(&vtable->interp_vtable);
  void** ext = load(ext_word);
  if (!ext) {
    auto** fresh = static_cast<void**>(vexa_mem_manager_alloc0(mm, 2 * sizeof(void*)));
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    void** expected = nullptr;
    ext = __atomic_compare_exchange_n(ext_word, &expected, fresh, false, __ATOMIC_SEQ_CST, __ATOMIC_ACQUIRE) ? fresh
                                                                                                          : expected;
  }
  auto** table_word = reinterpret_cast<void***>(&ext[0]);
  void** table = load(table_word);
  if (table) return table;
  vexa_mem_manager_lock(mm);
  table = *table_word;
  if (!table) {
    table = static_cast<void**>(
        vexa_mem_manager_alloc0(mm, static_cast<uint32_t>(sizeof(void*) * static_cast<size_t>(klass->vtable_size))));
    __atomic_store_n(table_word, table, __ATOMIC_RELEASE);
  }
  vexa_mem_manager_unlock(mm);
  return table;
}

InterpMethod* find_in_list(Node* node, InterpMethod* declared) {
  for (; node; node = load(&node->next)) {
    Pair* pair = node->data;
    if (load(&pair->declared) == declared)
      if (InterpMethod* target = load(&pair->target)) return target;
  }
  return nullptr;
}

// A new list node holding {declared, target}, both words patch sites.
Node* new_node(VexaMemoryManager* mm, InterpMethod* declared, InterpMethod* target) {
  auto* pair = static_cast<Pair*>(vexa_mem_manager_alloc0(mm, sizeof(Pair)));
  pair->declared = declared;
  pair->target = target;
  auto* node = static_cast<Node*>(vexa_mem_manager_alloc0(mm, sizeof(Node)));
  node->data = pair;
  vexa_interp_register_imethod_patch_site(reinterpret_cast<void**>(&pair->declared));
  vexa_interp_register_imethod_patch_site(reinterpret_cast<void**>(&pair->target));
  return node;
}

}  // namespace

extern "C" {

InterpMethod* get_virtual_method(InterpMethod* declared, VexaVTable* vtable, VexaError* error) {
  VexaMethod* m = declared->method;
  if (!(m->flags & VEXA_METHOD_ATTR_VIRTUAL) || (m->flags & VEXA_METHOD_ATTR_FINAL)) return declared;
  VexaMethod* impl = nullptr;
  // Only a class that implements the interface has an entry for it.
  int non_exact = 0;
  if (!vexa_class_is_interface(m->klass) || vexa_class_interface_offset_with_variance(vtable->klass, m->klass, &non_exact) >= 0) {
    impl = vexa_class_get_virtual_method(vtable->klass, m, error);
    if (!is_ok(error)) return nullptr;
  }
  if (!impl) {
    vexa_error_set_generic_error(error, "System", "MissingMethodException", "%s", m->name);
    return nullptr;
  }
  // A synchronized implementation runs inside its wrapper, which takes the lock.
  if (impl->iflags & VEXA_METHOD_IMPL_SYNCHRONIZED) impl = vexa_marshal_get_synchronized_wrapper(impl);
  return vexa_interp_get_imethod(impl);
}

InterpMethod* get_virtual_method_fast(InterpMethod* declared, VexaVTable* vtable, int offset, VexaError* error) {
  void** table = table_of(vtable, offset);
  if (!table) return get_virtual_method(declared, vtable, error);
  void** entry_word = &table[offset];
  VexaMemoryManager* mm = vexa_class_get_mem_manager(vtable->klass);
  void* entry = load(entry_word);
  if (!entry) {
    InterpMethod* target = get_virtual_method(declared, vtable, error);
    if (!target) return nullptr;
    vexa_mem_manager_lock(mm);
    if (!*entry_word) {
      if (offset >= 0 && !(declared->method->bits & VEXA_METHOD_IS_INFLATED)) {
        __atomic_store_n(entry_word, reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(target) | kTag),
                         __ATOMIC_RELEASE);
        vexa_interp_register_imethod_patch_site(entry_word);
      } else {
        __atomic_store_n(entry_word, static_cast<void*>(new_node(mm, declared, target)), __ATOMIC_RELEASE);
      }
    }
    vexa_mem_manager_unlock(mm);
    entry = load(entry_word);
  }
  if (reinterpret_cast<uintptr_t>(entry) & kTag)
    return reinterpret_cast<InterpMethod*>(reinterpret_cast<uintptr_t>(entry) & ~kTag);
  if (InterpMethod* found = find_in_list(static_cast<Node*>(entry), declared)) return found;
  InterpMethod* target = get_virtual_method(declared, vtable, error);
  if (!target) return nullptr;
  vexa_mem_manager_lock(mm);
  if (!find_in_list(static_cast<Node*>(entry), declared)) {
    auto* last = static_cast<Node*>(entry);
    while (last->next) last = last->next;
    __atomic_store_n(&last->next, new_node(mm, declared, target), __ATOMIC_RELEASE);
  }
  vexa_mem_manager_unlock(mm);
  return target;
}
}
