// The root registry: three hash tables (normal, pinned, write barrier) keyed
// by start address. Registering an address that is already a root updates
// that record in place, whatever type is asked for now; changing whether it
// is precise, its source or whether it has a name is fatal. Changes happen
// under the GC lock. The root-scanning jobs come with the collections.
#include "sgen/sgen-roots.h"

#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"

extern "C" uint32_t sgen_aligned_addr_hash(const void* addr) { return (uint32_t)((uintptr_t)addr >> 3); }

SgenHashTable sgen_roots_hash[ROOT_TYPE_NUM] = {
    SGEN_HASH_TABLE_INIT(INTERNAL_MEM_ROOTS_TABLE, INTERNAL_MEM_ROOT_RECORD, sizeof(SgenRootRecord),
                         sgen_aligned_addr_hash, nullptr),
    SGEN_HASH_TABLE_INIT(INTERNAL_MEM_ROOTS_TABLE, INTERNAL_MEM_ROOT_RECORD, sizeof(SgenRootRecord),
                         sgen_aligned_addr_hash, nullptr),
    SGEN_HASH_TABLE_INIT(INTERNAL_MEM_ROOTS_TABLE, INTERNAL_MEM_ROOT_RECORD, sizeof(SgenRootRecord),
                         sgen_aligned_addr_hash, nullptr),
};
size_t roots_size;

extern "C" bool sgen_register_root(char* start, size_t size, SgenDescriptor descr, int root_type, int source,
                                   void* key, const char* name) {
  SGEN_ASSERT(root_type >= 0 && root_type < ROOT_TYPE_NUM);
  sgen_client_root_registered(start, size, source, key, name);
  sgen_gc_lock();
  for (auto& table : sgen_roots_hash) {
    auto* root = (SgenRootRecord*)sgen_hash_table_lookup(&table, start);
    if (!root) continue;
    size_t old_size = (size_t)(root->root_end - start);
    root->root_end = start + size;
    if (!!root->root_descriptor != !!descr) SGEN_FATAL("Can't change whether a root is precise or conservative.");
    if (root->source != source) SGEN_FATAL("Can't change a root's source identifier.");
    if (!!root->name != !!name) SGEN_FATAL("Can't change a root's message.");
    root->root_descriptor = descr;
    roots_size += size - old_size;
    sgen_gc_unlock();
    return true;
  }
  SgenRootRecord record{start + size, descr, source, name};
  sgen_hash_table_replace(&sgen_roots_hash[root_type], start, &record, nullptr);
  roots_size += size;
  sgen_gc_unlock();
  return true;
}

extern "C" void sgen_deregister_root(char* addr) {
  sgen_gc_lock();
  for (auto& table : sgen_roots_hash) {
    SgenRootRecord root;
    if (sgen_hash_table_remove(&table, addr, &root)) roots_size -= (size_t)(root.root_end - addr);
  }
  sgen_gc_unlock();
}

extern "C" void sgen_foreach_root(int root_type, SgenRootVisitFunc visit, void* data) {
  SGEN_ASSERT(root_type >= 0 && root_type < ROOT_TYPE_NUM);
  sgen_hash_table_foreach(&sgen_roots_hash[root_type],
                          [&](void* key, void* value) { visit((char*)key, (SgenRootRecord*)value, data); });
}
