// The table through which the JIT calls the interpreter (VexaEECallbacks, 40
// operations in slot order, mini/base/ee-callbacks.def), the pointer to the table
// in use, and the stub table installed while no interpreter runs (always, in
// this system).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/internal-hash-table.h"
#include "utils/error.h"

#define VEXA_EE_API_VERSION 23

extern "C" {
typedef struct VexaJitInfo VexaJitInfo;

typedef struct VexaEECallbacks {
#define VEXA_EE_STOP(name, ret, params, line) ret(*name) params;
#define VEXA_EE_ANSWER(name, ret, params) ret(*name) params;
#include "mini/base/ee-callbacks.def"
#undef VEXA_EE_STOP
#undef VEXA_EE_ANSWER
} VexaEECallbacks;

// The table in use; null until start-up installs one.
extern const VexaEECallbacks* vexa_interp_callbacks_pointer;
extern const VexaEECallbacks vexa_interp_stub_callbacks;

// Set by a build or an embedder before start-up to run managed code in the
// interpreter, with its option string; nothing in this system sets them.
extern int vexa_use_interpreter;
extern const char* vexa_interp_opts_string;

int vexa_ee_api_version(void);
// Prepares a JIT memory manager's interpreter code hash: its records keep
// the method in their first word and the chain link in their second.
void vexa_interp_code_hash_init(VexaInternalHashTable* hash);
void mini_install_interp_callbacks(const VexaEECallbacks* callbacks);
// Installs the stub table unless a table is installed already.
void vexa_interp_stub_init(void);
}
