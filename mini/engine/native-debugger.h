// Registration of generated code with a native debugger. When enabled, every
// code region, compiled method and stub is described by a binary record
// appended to a list that hangs off `__vexa_jit_debug_descriptor`; after each
// append the empty function `__vexa_jit_debug_register_code` is called, where
// the debugger keeps a breakpoint and reads the entry just added. Disabled
// (the default), every entry point returns at once.
//
// Records: fixed headers in the host's native layout, variable parts as
// 4-byte big-endian integers; a string is a big-endian length and its bytes.
#pragma once

#include <stdint.h>

typedef struct VexaCompile VexaCompile;
typedef struct VexaMethod VexaMethod;
typedef struct VexaTrampInfo VexaTrampInfo;

enum {
  VEXA_LLDB_ENTRY_CODE_REGION = 1,
  VEXA_LLDB_ENTRY_METHOD = 2,
  VEXA_LLDB_ENTRY_TRAMPOLINE = 3,
  VEXA_LLDB_ENTRY_METHOD_REMOVED = 4,
};

// One list entry (32 bytes); entries are never freed.
typedef struct VexaLldbEntry {
  struct VexaLldbEntry* next;
  uint32_t type;
  uint32_t padding;
  uint64_t size;
  uint8_t* addr;
} VexaLldbEntry;

// The descriptor the debugger reads (48 bytes).
typedef struct VexaLldbDescriptor {
  uint32_t version;  // always 1
  uint32_t padding1;
  VexaLldbEntry* entry;  // the entry just added
  VexaLldbEntry* all_entries;
  uint32_t type;  // of the entry just added
  uint32_t padding2;
  uint64_t size;  // of that entry's record
  uint8_t* addr;  // that entry's record
} VexaLldbDescriptor;

extern "C" {
extern VexaLldbDescriptor __vexa_jit_debug_descriptor;
void __vexa_jit_debug_register_code(void);

// Enables the registration (start-up, with the "lldb" debug option or
// VEXA_LLDB set); `options` is accepted and unused.
void vexa_lldb_init(const char* options);
// Stops registering; the list stays for a debugger still reading it.
void vexa_lldb_cleanup(void);
// A compiled method: its code region (when new) and a method record.
void vexa_lldb_save_method_info(VexaCompile* cfg);
// A registered stub: recorded when its code lies in a known code chunk.
void vexa_lldb_save_trampoline_info(VexaTrampInfo* info);
// A dynamic method's code is freed: a removal record with its region's id.
void vexa_lldb_remove_method(VexaMethod* method);
// Specific trampolines are not described.
void vexa_lldb_save_specific_trampoline_info(void* arg1, int tramp_type, void* domain, uint8_t* code,
                                             uint32_t code_len);
}
