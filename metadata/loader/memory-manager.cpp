// Memory managers and the (always empty) resource bundle; see memory-manager.h.
#include "metadata/loader/memory-manager.h"

#include <string.h>

#include <atomic>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "utils/collector-services.h"
#include "utils/valloc.h"

namespace {

// Room for the chunk record at the start of its own mapping; the usable bytes follow at the next
// 16-byte boundary.
constexpr uint32_t kChunkHead = 24;

void init_pi_mutex(VexaOSMutex* m, int type) { vexa_os_mutex_init_type(m, type); }

// Set choice: empty -> default manager, one context -> its own manager, more
// (all non-collectible here) -> the default manager.
// A bare context record that was not made by vexa_alc_create has no manager
// of its own; its things go to the default context's manager.
VexaMemoryManager* choose_for_set(VexaAssemblyLoadContext** alcs, int n) {
  // The count is tested first, because for an empty set alcs[0] holds no context.
  if (n == 1 && alcs[0]->memory_manager)
    return alcs[0]->memory_manager;
  return vexa_alc_get_default()->memory_manager;
}

// Maps whole pages, places the record at their start and pushes the chunk on the pool's list. It
// does not make the chunk current; that is left to the caller.
VexaLockFreeMempoolChunk* new_chunk(VexaLockFreeMempool* mp, uint32_t size) {
  size_t page = (size_t)vexa_pagesize();
  // The extra 16 bytes cover the alignment of the data, and the sum is rounded up to whole pages.
  // With 4096-byte pages a request of 100 takes one page; the data starts at offset 32, leaving
  // 4064 usable bytes.
  size_t len = (((size_t)size + kChunkHead + 16 + page - 1) / page) * page;
  auto* chunk = static_cast<VexaLockFreeMempoolChunk*>(
      vexa_valloc(nullptr, len, VEXA_MMAP_READ | VEXA_MMAP_WRITE, VEXA_MEM_ACCOUNT_MEM_MANAGER));
  vexa_assert(chunk);
  uintptr_t start = reinterpret_cast<uintptr_t>(chunk);
  uintptr_t data = (start + kChunkHead + 15) & ~(uintptr_t)15;
  chunk->mem = reinterpret_cast<uint8_t*>(data);
  chunk->size = (int32_t)(start + len - data);
  chunk->pos = 0;
  auto* head = reinterpret_cast<std::atomic<VexaLockFreeMempoolChunk*>*>(&mp->chunks);
  VexaLockFreeMempoolChunk* old = head->load();
  // A failed exchange reloads old with the present head, so next must be set again on each
  // attempt. The other fields are filled in before the push, so whoever finds the chunk on the
  // list sees it complete.
  do {
    chunk->next = old;
  } while (!head->compare_exchange_weak(old, chunk));
  return chunk;
}

// The reflection type table hashes and compares types as metadata does.
uint32_t type_hash(const void* type) { return vexa_metadata_type_hash(static_cast<const VexaType*>(type)); }
bool type_equal(const void* t1, const void* t2) {
  return vexa_metadata_type_equal(static_cast<const VexaType*>(t1), static_cast<const VexaType*>(t2)) != 0;
}

}  // namespace

extern "C" {

// Hashes exactly the two pointers that vexa_reflected_equal compares, so equal entries get equal
// hashes. The mix is not symmetric: item and refclass play different parts in it.
uint32_t vexa_reflected_hash(const void* entry) {
  const auto* e = static_cast<const VexaReflectedEntry*>(entry);
  uint32_t s = vexa_aligned_addr_hash(e->item) + 0x9E3779B9u;
  return s ^ (vexa_aligned_addr_hash(e->refclass) + (s << 6) + (s >> 2) + 0x9E3779B9u);
}

// The same item reached through two different classes counts as two entries, since both pointers
// must match.
bool vexa_reflected_equal(const void* entry1, const void* entry2) {
  const auto* a = static_cast<const VexaReflectedEntry*>(entry1);
  const auto* b = static_cast<const VexaReflectedEntry*>(entry2);
  return a->item == b->item && a->refclass == b->refclass;
}

VexaMemoryManager* vexa_mem_manager_new(VexaAssemblyLoadContext** alcs, int nalcs, bool collectible) {
  auto* mm = vexaeg_new0(VexaMemoryManager, 1);
  mm->collectible = collectible;
  mm->n_alcs = nalcs;
  // Recursive, so a thread that holds the manager lock may still call the code functions below,
  // which take it again. The pool mutex is not recursive and is held only around a single pool
  // call.
  init_pi_mutex(&mm->lock, PTHREAD_MUTEX_RECURSIVE);
  init_pi_mutex(&mm->mp_mutex, PTHREAD_MUTEX_NORMAL);
  mm->mp = vexa_mempool_new();
  mm->code_mp = vexa_code_manager_new();
  mm->lock_free_mp = vexaeg_new0(VexaLockFreeMempool, 1);
  // The context list comes from the manager's own pool and so lives as long as the manager. At
  // least one slot is requested even when there are no contexts.
  mm->alcs = static_cast<VexaAssemblyLoadContext**>(
      vexa_mempool_alloc0(mm->mp, (uint32_t)(sizeof(VexaAssemblyLoadContext*) * (size_t)(nalcs > 0 ? nalcs : 1))));
  if (nalcs > 0)
    memcpy(mm->alcs, alcs, sizeof(VexaAssemblyLoadContext*) * (size_t)nalcs);
  mm->class_vtable_array = vexaeg_g_ptr_array_new();
  // A collectible manager keeps null in these three tables, so code that uses them must allow for
  // that.
  if (!collectible) {
    mm->type_hash = vexa_g_hash_table_new_type_internal(type_hash, type_equal, VEXA_HASH_VALUE_GC,
                                                        VEXA_ROOT_SOURCE_DOMAIN, nullptr,
                                                        "Domain Reflection Type Table");
    mm->refobject_hash = vexa_conc_g_hash_table_new_type(vexa_reflected_hash, vexa_reflected_equal, VEXA_HASH_VALUE_GC,
                                                         VEXA_ROOT_SOURCE_DOMAIN, nullptr,
                                                         "Domain Reflection Object Table");
    mm->type_init_exception_hash = vexa_g_hash_table_new_type_internal(
        nullptr, nullptr, VEXA_HASH_VALUE_GC, VEXA_ROOT_SOURCE_DOMAIN, nullptr,
        "Domain Type Initialization Exception Table");
  }
  // Registration comes last: once the manager is in a context's list, other threads can reach it,
  // and it must be complete by then. Each list is changed under its own context's lock.
  for (int i = 0; i < nalcs; i++) {
    vexa_alc_memory_managers_lock(alcs[i]);
    vexaeg_g_ptr_array_add(alcs[i]->generic_memory_managers, mm);
    vexa_alc_memory_managers_unlock(alcs[i]);
  }
  return mm;
}

void vexa_mem_manager_lock(VexaMemoryManager* memory_manager) { vexa_os_mutex_lock(&memory_manager->lock); }
void vexa_mem_manager_unlock(VexaMemoryManager* memory_manager) { vexa_os_mutex_unlock(&memory_manager->lock); }

// Takes only the pool mutex, so it may be called with or without the manager lock held. No
// function here takes the manager lock while holding the pool mutex, and that order must be kept
// to avoid a deadlock.
void* vexa_mem_manager_alloc(VexaMemoryManager* memory_manager, uint32_t size) {
  vexa_os_mutex_lock(&memory_manager->mp_mutex);
  void* res = vexa_mempool_alloc(memory_manager->mp, size);
  vexa_os_mutex_unlock(&memory_manager->mp_mutex);
  return res;
}

void* vexa_mem_manager_alloc0(VexaMemoryManager* memory_manager, uint32_t size) {
  vexa_os_mutex_lock(&memory_manager->mp_mutex);
  void* res = vexa_mempool_alloc0(memory_manager->mp, size);
  vexa_os_mutex_unlock(&memory_manager->mp_mutex);
  return res;
}

char* vexa_mem_manager_strdup(VexaMemoryManager* memory_manager, const char* s) {
  vexa_os_mutex_lock(&memory_manager->mp_mutex);
  char* res = vexa_mempool_strdup(memory_manager->mp, s);
  vexa_os_mutex_unlock(&memory_manager->mp_mutex);
  return res;
}

void* vexa_mem_manager_code_reserve(VexaMemoryManager* memory_manager, int size) {
  vexa_mem_manager_lock(memory_manager);
  void* res = vexa_code_manager_reserve(memory_manager->code_mp, size);
  vexa_mem_manager_unlock(memory_manager);
  return res;
}

void* vexa_mem_manager_code_reserve_align(VexaMemoryManager* memory_manager, int size, int alignment) {
  vexa_mem_manager_lock(memory_manager);
  void* res = vexa_code_manager_reserve_align(memory_manager->code_mp, size, alignment);
  vexa_mem_manager_unlock(memory_manager);
  return res;
}

void vexa_mem_manager_code_commit(VexaMemoryManager* memory_manager, void* data, int size, int newsize) {
  vexa_mem_manager_lock(memory_manager);
  vexa_code_manager_commit(memory_manager->code_mp, data, size, newsize);
  vexa_mem_manager_unlock(memory_manager);
}

// The callback runs with the manager lock held: it may call the code functions on the same thread,
// but other threads wait until the walk ends.
void vexa_mem_manager_code_foreach(VexaMemoryManager* memory_manager, VexaCodeManagerFunc func, void* user_data) {
  vexa_mem_manager_lock(memory_manager);
  vexa_code_manager_foreach(memory_manager->code_mp, func, user_data);
  vexa_mem_manager_unlock(memory_manager);
}

// Nothing is cleared here; the zeroed result rests on freshly mapped pages reading as zero and on
// no range being handed out twice.
void* vexa_mem_manager_alloc0_lock_free(VexaMemoryManager* memory_manager, uint32_t size) {
  VexaLockFreeMempool* mp = memory_manager->lock_free_mp;
  // Rounding to 8 bytes keeps each result aligned: a request of 13 takes 16.
  size = (size + 7u) & ~7u;
  auto* current = reinterpret_cast<std::atomic<VexaLockFreeMempoolChunk*>*>(&mp->current);
  // The acquire load pairs with the release stores below, so a thread that sees a chunk also sees
  // its mem and size.
  VexaLockFreeMempoolChunk* chunk = current->load(std::memory_order_acquire);
  // Two threads may both get here and each map a chunk. The later store wins, yet both chunks are
  // on the pool's list and each thread carries on with its own.
  if (!chunk) {
    chunk = new_chunk(mp, size);
    current->store(chunk, std::memory_order_release);
  }
  auto* pos = reinterpret_cast<std::atomic<int32_t>*>(&chunk->pos);
  // The atomic add gives each thread its own range. An add that overshoots is not undone: with
  // size 4064 and pos 4056, a request of 16 ends at 4072 and fails, and pos stays beyond the end,
  // so later requests on that chunk fail too.
  int32_t old = pos->fetch_add((int32_t)size);
  if ((int64_t)old + size <= (int64_t)chunk->size)
    return chunk->mem + old;
  chunk = new_chunk(mp, size);
  vexa_assertf((uint32_t)chunk->pos + size <= (uint32_t)chunk->size, "%s", "");
  // The first range is taken before the chunk becomes current, so no other thread can be given the
  // same bytes.
  chunk->pos = (int32_t)size;
  current->store(chunk, std::memory_order_release);
  return chunk->mem;
}

// Chooses an existing manager for data that depends on several images and never creates one.
// Images with contexts A, A give A's manager; A, A, B give the default one.
VexaMemoryManager* vexa_mem_manager_get_generic(VexaImage** images, int nimages) {
  VexaAssemblyLoadContext* small[8];
  // At most one context is stored per image, so eight stack slots suffice for up to eight images;
  // larger sets use a heap array that is freed below.
  VexaAssemblyLoadContext** alcs = nimages <= 8 ? small : vexaeg_new0(VexaAssemblyLoadContext*, nimages);
  int n = 0;
  for (int i = 0; i < nimages; i++) {
    VexaAssemblyLoadContext* alc = images[i] ? images[i]->alc : nullptr;
    if (!alc)
      continue;
    bool seen = false;
    for (int j = 0; j < n && !seen; j++)
      seen = alcs[j] == alc;
    if (!seen)
      alcs[n++] = alc;
  }
  VexaMemoryManager* res = choose_for_set(alcs, n);
  if (alcs != small)
    vexaeg_g_free(alcs);
  return res;
}

// Forms the union of both context sets and applies the same choice as
// vexa_mem_manager_get_generic. Two different managers can therefore yield a third, the default
// one.
VexaMemoryManager* vexa_mem_manager_merge(VexaMemoryManager* mm1, VexaMemoryManager* mm2) {
  if (mm1 == mm2)
    return mm1;
  int cap = mm1->n_alcs + mm2->n_alcs;
  auto* alcs = vexaeg_new0(VexaAssemblyLoadContext*, cap > 0 ? cap : 1);
  int n = 0;
  for (int i = 0; i < mm1->n_alcs; i++)
    alcs[n++] = mm1->alcs[i];
  for (int i = 0; i < mm2->n_alcs; i++) {
    bool seen = false;
    // Only the part from mm1 is searched, which relies on mm2's own list having no duplicates.
    for (int j = 0; j < mm1->n_alcs && !seen; j++)
      seen = mm1->alcs[j] == mm2->alcs[i];
    if (!seen)
      alcs[n++] = mm2->alcs[i];
  }
  VexaMemoryManager* res = choose_for_set(alcs, n);
  vexaeg_g_free(alcs);
  return res;
}

void* vexa_mem_manager_get_loader_alloc(VexaMemoryManager* mem_manager) {
  return mem_manager->collectible ? mem_manager->loader_allocator_weak_handle : nullptr;
}

// Nothing is left to do, as vexa_mem_manager_new already builds the tables for non-collectible
// managers.
void vexa_mem_manager_init_reflection_hashes(VexaMemoryManager*) {}

void vexa_mem_manager_start_unload(VexaMemoryManager* mem_manager) {
  // Reached only for collectible managers, which this system never creates.
  mem_manager->loader_allocator_handle = nullptr;
}

// With an empty bundle each lookup misses, and the output arguments are left unwritten, so callers
// must go by the result.
bool vexa_bundled_resources_get_assembly_resource_values(const char*, const uint8_t**, uint32_t*) { return false; }
bool vexa_bundled_resources_get_assembly_resource_symbol_values(const char*, const uint8_t**, uint32_t*) {
  return false;
}
bool vexa_bundled_resources_get_satellite_assembly_resource_values(const char*, const uint8_t**, uint32_t*) {
  return false;
}
bool vexa_bundled_resources_contains_assemblies(void) { return false; }
bool vexa_bundled_resources_contains_satellite_assemblies(void) { return false; }

// Null means that the bundle has no such image; the integer output is not set.
VexaImage* vexa_assembly_open_from_bundle(VexaAssemblyLoadContext*, const char*, int*, const char*) {
  return nullptr;
}

VexaAssembly* search_bundle_for_assembly(VexaAssemblyLoadContext*, VexaAssemblyName*) { return nullptr; }

}  // extern "C"
