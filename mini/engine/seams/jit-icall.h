// The JIT internal calls: fixed ids (metadata/services/jit-icall-ids.def), the registry
// record of each (mini/ir/engine-services.h), registration, and the shared
// signatures (metadata/services/jit-icall-sigs.def) decoded at start-up.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/jit-icall.cpp` defines them.
#pragma once

#include <stdint.h>

#include "mini/ir/engine-services.h"
#include "metadata/services/jit-icall-ids.h"

extern "C" {

// The record of an id (below 303, else the process stops) and back.
VexaJitICallInfo* vexa_find_jit_icall_info(int id);
int vexa_jit_icall_info_id(const VexaJitICallInfo* info);
// The name the id list gives an id, or null for a free slot.
const char* vexa_jit_icall_id_name(int id);

// What the id list says of an id: 0 for a free slot.
typedef struct {
  const char* name;
  VexaMethodSignature* sig;
  int no_wrapper;
  const char* c_symbol;
} VexaJitICallIdEntry;
int vexa_jit_icall_id_entry(int id, VexaJitICallIdEntry* entry);

void vexa_register_jit_icall_info(VexaJitICallInfo* info, const void* func, const char* name,
                                  VexaMethodSignature* sig, int no_wrapper, const char* c_symbol);

// The shared signatures; usable as addresses at once, filled by
// vexa_create_icall_signatures once the core library's classes exist.
#define VEXA_ICALL_SIG(name, ...) extern VexaMethodSignature* const vexa_icall_sig_##name;
#include "metadata/services/jit-icall-sigs.def"
#undef VEXA_ICALL_SIG
void vexa_create_icall_signatures(void);

// The 17 type codes of the signature table.
typedef enum {
  VEXA_ICALL_TYPE_BOOLEAN, VEXA_ICALL_TYPE_DOUBLE, VEXA_ICALL_TYPE_SINGLE, VEXA_ICALL_TYPE_INT32,
  VEXA_ICALL_TYPE_INT16, VEXA_ICALL_TYPE_SBYTE, VEXA_ICALL_TYPE_INT64, VEXA_ICALL_TYPE_OBJECT,
  VEXA_ICALL_TYPE_PTR, VEXA_ICALL_TYPE_PTRREF, VEXA_ICALL_TYPE_STRING, VEXA_ICALL_TYPE_UINT16,
  VEXA_ICALL_TYPE_UINT32, VEXA_ICALL_TYPE_BYTE, VEXA_ICALL_TYPE_UINT64, VEXA_ICALL_TYPE_VOID,
  VEXA_ICALL_TYPE_SIZET, VEXA_ICALL_TYPE_COUNT
} VexaIcallTypeCode;
// Decoding over a given type per code (start-up passes the core library's).
void vexa_decode_icall_signatures(VexaType* const types[VEXA_ICALL_TYPE_COUNT]);
}
