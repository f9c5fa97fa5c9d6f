// Virtual memory and file mapping.
//
// Every large block the runtime takes from the system goes through here: the
// runtime's mapping flags are translated to the platform's, every reservation
// is accounted under a kind (with an optional global limit), aligned blocks are
// carved out of larger reservations, and memory for generated code gets
// MAP_JIT when the system enforces the hardened runtime (Darwin 18 and later,
// detected by probing whether a writable-and-executable page is refused).
// Files are mapped for reading, with a read-into-a-buffer fallback.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

enum {
  VEXA_MMAP_NONE = 0,
  VEXA_MMAP_READ = 1 << 0,
  VEXA_MMAP_WRITE = 1 << 1,
  VEXA_MMAP_EXEC = 1 << 2,
  VEXA_MMAP_DISCARD = 1 << 3,
  VEXA_MMAP_PRIVATE = 1 << 4,
  VEXA_MMAP_SHARED = 1 << 5,
  VEXA_MMAP_ANON = 1 << 6,
  VEXA_MMAP_FIXED = 1 << 7,
  VEXA_MMAP_32BIT = 1 << 8,
  VEXA_MMAP_JIT = 1 << 9,
};

typedef enum {
  VEXA_MEM_ACCOUNT_CODE = 0,
  VEXA_MEM_ACCOUNT_HAZARD_POINTERS = 1,
  VEXA_MEM_ACCOUNT_MEM_MANAGER = 2,
  VEXA_MEM_ACCOUNT_SGEN_INTERNAL = 3,
  VEXA_MEM_ACCOUNT_SGEN_NURSERY = 4,
  VEXA_MEM_ACCOUNT_SGEN_LOS = 5,
  VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP = 6,
  VEXA_MEM_ACCOUNT_SGEN_CARD_TABLE = 7,
  VEXA_MEM_ACCOUNT_SGEN_SHADOW_CARD_TABLE = 8,
  VEXA_MEM_ACCOUNT_SGEN_DEBUGGING = 9,
  VEXA_MEM_ACCOUNT_SGEN_BINARY_PROTOCOL = 10,
  VEXA_MEM_ACCOUNT_EXCEPTIONS = 11,
  VEXA_MEM_ACCOUNT_PROFILER = 12,
  VEXA_MEM_ACCOUNT_INTERP_STACK = 13,
  VEXA_MEM_ACCOUNT_OTHER = 14,
  VEXA_MEM_ACCOUNT_MAX = 15,
} VexaMemAccountType;

// An open file for mapping. Opaque: never null for an open file, whatever its
// descriptor (descriptor 0 included).
typedef struct _VexaFileMap VexaFileMap;

extern "C" {
int vexa_pagesize(void);
int vexa_valloc_granule(void);

void* vexa_valloc(void* addr, size_t length, int flags, VexaMemAccountType type);
void* vexa_valloc_aligned(size_t length, size_t alignment, int flags, VexaMemAccountType type);
int vexa_vfree(void* addr, size_t length, VexaMemAccountType type);
int vexa_mprotect(void* addr, size_t length, int flags);
void vexa_valloc_set_limit(uint64_t size);
void vexa_mem_account_register_counters(void);
const char* vexa_mem_account_type_name(VexaMemAccountType type);
// Bytes currently accounted under a kind, and under all kinds together.
uint64_t vexa_valloc_get_allocation_count(VexaMemAccountType type);
uint64_t vexa_valloc_get_total_allocation_count(void);

VexaFileMap* vexa_file_map_open(const char* name);
uint64_t vexa_file_map_size(VexaFileMap* fmap);
int vexa_file_map_fd(VexaFileMap* fmap);
int vexa_file_map_close(VexaFileMap* fmap);
void* vexa_file_map(size_t length, int flags, int fd, uint64_t offset, void** ret_handle);
int vexa_file_unmap(void* addr, void* handle);
void* vexa_file_map_fileio(size_t length, int flags, int fd, uint64_t offset, void** ret_handle);
int vexa_file_unmap_fileio(void* addr, void* handle);
}
