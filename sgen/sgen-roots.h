// Registered roots: memory the collector does not own that holds references
// (static fields, handle tables, the collector's own GC-handle table), kept
// in three tables by root type and keyed by the root's start address.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-hash-table.h"

enum { ROOT_TYPE_NORMAL = 0, ROOT_TYPE_PINNED = 1, ROOT_TYPE_WBARRIER = 2, ROOT_TYPE_NUM = 3 };

// Root source kind of the collector's own GC-handle roots.
inline constexpr int SGEN_ROOT_SOURCE_GC_HANDLE = 6;

struct SgenRootRecord {
  char* end_root;
  SgenDescriptor root_desc;
  int source;
  const char* msg;
};

extern "C" {
extern SgenHashTable sgen_roots_hash[ROOT_TYPE_NUM];
extern size_t sgen_roots_size;

bool sgen_register_root(char* start, size_t size, SgenDescriptor descr, int root_type, int source, void* key,
                        const char* msg);
void sgen_deregister_root(char* addr);
}
