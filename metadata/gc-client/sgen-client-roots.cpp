// Native memory registered as roots: blocks the runtime keeps references in
// (domains, static fields, GC-tracked tables) become precise roots when a
// descriptor comes with them and pinning (conservative) roots otherwise;
// write-barrier roots are scanned through their cards. Fixed blocks are
// zeroed native memory registered at once and freed with their registration.
#include <stdlib.h>

#include "sgen/sgen-public.h"
#include "utils/collector-services.h"

namespace {
int root_type(void* descr) { return descr ? ROOT_TYPE_NORMAL : ROOT_TYPE_PINNED; }
}  // namespace

extern "C" {

bool vexa_gc_register_root(char* start, size_t size, void* descr, int source, void* key, const char* msg) {
  return sgen_register_root(start, size, (SgenDescriptor)descr, root_type(descr), source, key, msg);
}

void vexa_gc_register_root_wbarrier(char* start, size_t size, void* descr, int source, void* key, const char* msg) {
  sgen_register_root(start, size, (SgenDescriptor)descr, ROOT_TYPE_WBARRIER, source, key, msg);
}

void vexa_gc_deregister_root(char* addr) { sgen_deregister_root(addr); }

void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg) {
  void* block = calloc(1, size);
  if (!block) return nullptr;
  if (!vexa_gc_register_root((char*)block, size, descr, source, key, msg)) {
    free(block);
    return nullptr;
  }
  return block;
}

void vexa_gc_free_fixed(void* addr) {
  if (!addr) return;
  sgen_deregister_root((char*)addr);
  free(addr);
}

int vexa_gc_is_moving(void) { return 1; }

}  // extern "C"
