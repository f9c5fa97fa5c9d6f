// Code manager: executable memory for generated code.
//
// A manager carves reservations out of large chunks (at least 16 pages) by
// bumping a position, placing each new chunk right after the previous one where
// the system allows. A chunk with fewer than 64 bytes left retires to the full
// list on the next miss. Released chunks go to process-wide free lists keyed by
// size (at most 16 per size) and are reused, zeroed, by later managers. A
// dynamic manager (one per dynamic method) takes each reservation from the code
// heap allocator (vexa_dlmalloc and friends) instead. Managers have no lock:
// their callers serialise all calls on one manager.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct CodeChunk {
  char* data;
  CodeChunk* next;
  int32_t pos;
  int32_t size;
  uint32_t reserved_bsize;  // reserved (low 8 bits, always 0) and bsize (high 24 bits, always 0)
};

struct VexaCodeManager {
  CodeChunk* current;
  CodeChunk* full;
  CodeChunk* last;
  uint32_t flags;  // VEXA_CODE_MANAGER_*
};

enum {
  VEXA_CODE_MANAGER_DYNAMIC = 1 << 0,
  VEXA_CODE_MANAGER_READ_ONLY = 1 << 1,
  VEXA_CODE_MANAGER_NO_EXEC = 1 << 2,
};

#define VEXA_CODE_MANAGER_MIN_ALIGN 16

typedef bool (*VexaCodeManagerFunc)(void* data, int csize, int size, void* user_data);

extern "C" {
void vexa_code_manager_init(void);
void vexa_code_manager_cleanup(void);
VexaCodeManager* vexa_code_manager_new(void);
VexaCodeManager* vexa_code_manager_new_dynamic(void);
VexaCodeManager* vexa_code_manager_new_aot(void);
void vexa_code_manager_destroy(VexaCodeManager* cman);
void vexa_code_manager_set_read_only(VexaCodeManager* cman);
void* vexa_code_manager_reserve(VexaCodeManager* cman, int size);
void* vexa_code_manager_reserve_align(VexaCodeManager* cman, int size, int alignment);
void vexa_code_manager_commit(VexaCodeManager* cman, void* data, int size, int newsize);
void vexa_code_manager_foreach(VexaCodeManager* cman, VexaCodeManagerFunc func, void* user_data);
void vexa_codeman_enable_write(void);
void vexa_codeman_disable_write(void);

// Bytes of all live code chunks, and the dynamic-code statistics.
uint64_t vexa_code_manager_get_code_memory_used(void);
uint64_t vexa_code_manager_get_dynamic_code_alloc_count(void);
uint64_t vexa_code_manager_get_dynamic_code_bytes_count(void);

// The code heap allocator of dynamic managers: memory only through vexa_valloc
// (read, write, execute, JIT; accounted as code), one global lock.
void* vexa_dlmalloc(size_t bytes);
void vexa_dlfree(void* mem);
// alignment <= 8: plain allocation; otherwise raised to at least 32 and to a
// power of two. A request too large to satisfy sets errno to ENOMEM and gives null.
void* vexa_dlmemalign(size_t alignment, size_t bytes);
}
