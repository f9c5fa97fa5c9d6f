// The root registry: three hash tables (normal, pinned, write barrier) keyed
// by start address. Registering an address that is already a root updates
// that record in place, whatever type is asked for now; changing whether it
// is precise, its source or whether it has a name is fatal. Changes happen
// under the GC lock. The root-scanning jobs come with the collections.
#include "sgen/sgen-roots.h"

#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"

namespace {
uint32_t aligned_addr_hash(const void* addr) { return (uint32_t)((uintptr_t)addr >> 3); }
}  // namespace

SgenHashTable sgen_roots_hash[ROOT_TYPE_NUM] = {
    SGEN_HASH_TABLE_INIT(INTERNAL_MEM_ROOTS_TABLE, INTERNAL_MEM_ROOT_RECORD, sizeof(SgenRootRecord),
                         aligned_addr_hash, nullptr),
    SGEN_HASH_TABLE_INIT(INTERNAL_MEM_ROOTS_TABLE, INTERNAL_MEM_ROOT_RECORD, sizeof(SgenRootRecord),
                         aligned_addr_hash, nullptr),
    SGEN_HASH_TABLE_INIT(INTERNAL_MEM_ROOTS_TABLE, INTERNAL_MEM_ROOT_RECORD, sizeof(SgenRootRecord),
                         aligned_addr_hash, nullptr),
};
size_t sgen_roots_size;

extern "C" bool sgen_register_root(char* start, size_t size, SgenDescriptor descr, int root_type, int source,
                                   void* /*key*/, const char* msg) {
  SGEN_ASSERT(root_type >= 0 && root_type < ROOT_TYPE_NUM);
  sgen_gc_lock();
  for (auto& table : sgen_roots_hash) {
    auto* root = (SgenRootRecord*)sgen_hash_table_lookup(&table, start);
    if (!root) continue;
    size_t old_size = (size_t)(root->end_root - start);
    root->end_root = start + size;
    if (!!root->root_desc != !!descr) SGEN_FATAL("Can't change whether a root is precise or conservative.");
    if (root->source != source) SGEN_FATAL("Can't change a root's source identifier.");
    if (!!root->msg != !!msg) SGEN_FATAL("Can't change a root's message.");
    root->root_desc = descr;
    sgen_roots_size += size - old_size;
    sgen_gc_unlock();
    return true;
  }
  SgenRootRecord record{start + size, descr, source, msg};
  sgen_hash_table_replace(&sgen_roots_hash[root_type], start, &record, nullptr);
  sgen_roots_size += size;
  sgen_gc_unlock();
  return true;
}

extern "C" void sgen_deregister_root(char* addr) {
  sgen_gc_lock();
  for (auto& table : sgen_roots_hash) {
    SgenRootRecord root;
    if (sgen_hash_table_remove(&table, addr, &root)) sgen_roots_size -= (size_t)(root.end_root - addr);
  }
  sgen_gc_unlock();
}
