// Memory managers: the memory, generated code and per-context caches of one
// load context, or of a set of contexts for things that belong to several.
//
// Every context owns one manager for the set {itself}. A larger set (a generic
// instance over types of several contexts) maps to the default context's
// manager, since no context of this system is collectible and none unloads.
// Pool memory is handed out under the pool lock; the lock-free allocator takes
// no lock at all and carves 8-byte-aligned pieces out of page-sized chunks with
// one atomic add per request.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/gc-hash-table.h"
#include "metadata/image/image.h"
#include "metadata/image/mempool.h"
#include "utils/code-manager.h"
#include "utils/os-mutex.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaAssemblyLoadContext VexaAssemblyLoadContext;

// Head of a lock-free chunk; data follows at the first 16-byte boundary.
typedef struct VexaLockFreeMempoolChunk {
  uint8_t* mem;
  struct VexaLockFreeMempoolChunk* next;
  int32_t size;
  int32_t pos;  // advanced atomically; may run past size when the chunk is exhausted
} VexaLockFreeMempoolChunk;

typedef struct VexaLockFreeMempool {
  VexaLockFreeMempoolChunk* current;
  VexaLockFreeMempoolChunk* chunks;
} VexaLockFreeMempool;

typedef struct VexaMemoryManager {
  int32_t collectible;
  VexaOSMutex lock;
  VexaMemPool* mp;
  VexaCodeManager* code_mp;
  VexaLockFreeMempool* lock_free_mp;
  VexaOSMutex mp_mutex;
  GPtrArray* class_vtable_array;
  // Thread-static field -> offset and collectible static field -> address; made on first use.
  GHashTable* special_static_fields;
  // Address of a vtable or IMT slot -> newest generic virtual case of that slot; made on first use.
  GHashTable* generic_virtual_cases;
  void* loader_allocator_handle;
  void* loader_allocator_weak_handle;
  VexaGHashTable* type_hash;
  VexaConcGHashTable* refobject_hash;
  VexaGHashTable* type_init_exception_hash;
  int32_t n_alcs;
  VexaAssemblyLoadContext** alcs;
  // The execution engine's data of this manager (its runtime callback
  // init_mem_manager makes it).
  void* runtime_info;
  // The marshalling layer's wrapper caches of the manager; made on first use.
  void* wrapper_caches;
} VexaMemoryManager;

// Key of the reflection object table: the runtime record a reflection object
// stands for and the class it was reached through (null for kinds without
// one). The generation is the metadata-update generation when the entry was
// made; it is not part of the key's identity.
typedef struct VexaReflectedEntry {
  void* item;
  void* refclass;
  uint32_t generation;
} VexaReflectedEntry;

// Hash and equality of reflection object keys (item and refclass only).
uint32_t vexa_reflected_hash(const void* entry);
bool vexa_reflected_equal(const void* entry1, const void* entry2);

VexaMemoryManager* vexa_mem_manager_new(VexaAssemblyLoadContext** alcs, int nalcs, bool collectible);
void vexa_mem_manager_lock(VexaMemoryManager* memory_manager);
void vexa_mem_manager_unlock(VexaMemoryManager* memory_manager);
void* vexa_mem_manager_alloc(VexaMemoryManager* memory_manager, uint32_t size);
void* vexa_mem_manager_alloc0(VexaMemoryManager* memory_manager, uint32_t size);
char* vexa_mem_manager_strdup(VexaMemoryManager* memory_manager, const char* s);
void* vexa_mem_manager_code_reserve(VexaMemoryManager* memory_manager, int size);
void* vexa_mem_manager_code_reserve_align(VexaMemoryManager* memory_manager, int size, int newsize);
void vexa_mem_manager_code_commit(VexaMemoryManager* memory_manager, void* data, int size, int newsize);
void vexa_mem_manager_code_foreach(VexaMemoryManager* memory_manager, VexaCodeManagerFunc func, void* user_data);
void* vexa_mem_manager_alloc0_lock_free(VexaMemoryManager* memory_manager, uint32_t size);
VexaMemoryManager* vexa_mem_manager_get_generic(VexaImage** images, int nimages);
VexaMemoryManager* vexa_mem_manager_merge(VexaMemoryManager* mm1, VexaMemoryManager* mm2);
void* vexa_mem_manager_get_loader_alloc(VexaMemoryManager* mem_manager);
void vexa_mem_manager_init_reflection_hashes(VexaMemoryManager* mem_manager);
void vexa_mem_manager_start_unload(VexaMemoryManager* mem_manager);

// Resource bundle: nothing fills it in this system, so every lookup misses.
bool vexa_bundled_resources_get_assembly_resource_values(const char* id, const uint8_t** data_out,
                                                         uint32_t* size_out);
bool vexa_bundled_resources_get_assembly_resource_symbol_values(const char* id, const uint8_t** symbol_data_out,
                                                                uint32_t* symbol_size_out);
bool vexa_bundled_resources_get_satellite_assembly_resource_values(const char* id, const uint8_t** data_out,
                                                                   uint32_t* size_out);
bool vexa_bundled_resources_contains_assemblies(void);
bool vexa_bundled_resources_contains_satellite_assemblies(void);
typedef struct VexaAssembly VexaAssembly;
typedef struct VexaAssemblyName VexaAssemblyName;
// Both find nothing: the bundle holds no resources.
VexaImage* vexa_assembly_open_from_bundle(VexaAssemblyLoadContext* alc, const char* filename, int* status,
                                          const char* culture);
VexaAssembly* search_bundle_for_assembly(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname);

#ifdef __cplusplus
}
#endif
