// Internal calls: methods without IL whose code is a native function of the
// runtime. A method resolves by its full name ("Ns.Class::Name(params)")
// through the names embedders register at run time, then through the static
// table of the core library's internal calls (metadata/services/icall-table.def),
// reached through a versioned callbacks record.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/types.h"

extern "C" {

typedef enum {
  VEXA_ICALL_FOREIGN = 2,
  VEXA_ICALL_HANDLES = 4,
  VEXA_ICALL_RAW = 8,
  VEXA_ICALL_DIRECT = 16,
  VEXA_ICALL_SKIP_EXCEPTION_CHECK = 32,
} VexaIcallFlags;

enum { VEXA_ICALL_TABLE_CALLBACKS_VERSION = 3 };

typedef struct {
  int version;
  const void* (*lookup)(VexaMethod* method, const char* class_name, char* method_name, char* sigstart,
                        uint32_t* flags);
  const char* (*lookup_icall_symbol)(VexaMethod* method);
} VexaIcallTableCallbacks;

// Start-up: the static table, then the run-time registry.
void vexa_icall_init(void);
void vexa_icall_table_init(void);
void vexa_install_icall_table_callbacks(const VexaIcallTableCallbacks* cb);

// Run-time registrations, by full name with or without the parameter list.
void vexa_add_internal_call(const char* name, const void* function);
void vexa_dangerous_add_raw_internal_call(const char* name, const void* function);

// Lookups: the native function or NULL (the sentinel when no static table is
// installed). `flags` is written only on success.
const void* vexa_lookup_internal_call_full_with_flags(VexaMethod* method, int warn_on_missing, uint32_t* flags);
const void* vexa_lookup_internal_call_full(VexaMethod* method, int warn_on_missing, int* uses_handles,
                                           int* foreign);
const void* vexa_lookup_internal_call(VexaMethod* method);
int vexa_is_missing_icall_addr(const void* addr);

// The function of every String constructor.
void ves_icall_System_String_ctor_RedirectToCreateString(void);

}  // extern "C"
