// Generic-sharing context access (generic-context.cpp): the operations every
// translator uses to get a value that depends on the instantiation of the
// shared code it translates, as a load from the method rgctx in shared code
// and as a constant otherwise.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/ir/compile.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/patch-kinds.h"
#include "mini/ir/rgctx-records.h"

typedef struct VexaClassField VexaClassField;

extern "C" {

// One request: what (kind) about which subject (a patch record's kind and data).
typedef struct VexaRgctxEntry {
  void* owner;
  int32_t in_method_rgctx;
  VexaJumpInfo* subject;
  int32_t kind;
} VexaRgctxEntry;

// The method-entry set-up of a shared compile: the unit's table, the rgctx
// variable and the call that fills the method rgctx on first entry; for a
// gsharedvt compile also the gsharedvt table and the locals area.
void mini_emit_rgctx_setup(VexaCompile* cfg);
// The index of (kind, datum) in the unit's table, appended when new (kind 24
// entries are never shared).
int mini_rgctx_table_slot(VexaCompile* cfg, int kind, void* datum);
VexaInst* emit_get_rgctx(VexaCompile* cfg, int context_used);
VexaInst* emit_rgctx_fetch(VexaCompile* cfg, int context_used, VexaRgctxEntry* entry);
// context_used -1: computed from the method.
VexaInst* emit_get_rgctx_method(VexaCompile* cfg, int context_used, VexaMethod* method, int kind);
VexaInst* mini_emit_get_rgctx_method(VexaCompile* cfg, int context_used, VexaMethod* method, int kind);
VexaInst* mini_emit_get_rgctx_field(VexaCompile* cfg, int context_used, VexaClassField* field, int kind);
// The override of `method` in `klass` (a class of the shared code's context)
// as a virtual-method kind of entry, e.g. the code of a static virtual
// member's implementation.
// In gsharedvt code, the code to call `method` with the gsharedvt signature
// `sig`: a stub of the instantiation that passes the values by address to the
// callee's own convention.
VexaInst* mini_emit_get_gsharedvt_out_code(VexaCompile* cfg, int context_used, VexaMethodSignature* sig,
                                           VexaMethod* method);
// The same stub of either call kind: METHOD_GSHAREDVT_OUT_TRAMPOLINE (the
// callee's code) or METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT (the code in the
// receiver's vtable slot of the method).
VexaInst* mini_emit_get_gsharedvt_out_stub(VexaCompile* cfg, int context_used, VexaMethodSignature* sig,
                                           VexaMethod* method, int kind);
VexaInst* mini_emit_get_rgctx_virt_method(VexaCompile* cfg, int context_used, VexaClass* klass, VexaMethod* method,
                                          int kind);
// The gsharedvt table of a gsharedvt compile: the index of (kind, datum),
// appended when new; the load of a class's entry from the instantiation's
// runtime information; and the slots of the locals whose size varies with
// the instantiation (run once the frame is laid out).
int get_gsharedvt_info_slot(VexaCompile* cfg, void* datum, int kind);
VexaInst* mini_emit_get_gsharedvt_info(VexaCompile* cfg, void* datum, int kind);
VexaInst* mini_emit_get_gsharedvt_info_klass(VexaCompile* cfg, VexaClass* klass, int kind);
void vexa_allocate_gsharedvt_vars(VexaCompile* cfg);
// Whether a call of `method` must pass a method rgctx: a static method or a
// method of a value type, of a generic class, that is sharable and has no
// method type arguments; or a sharable method that needs a method rgctx
// (in a gsharedvt compile also one whose signature names a gsharedvt type).
bool need_mrgctx_arg(VexaCompile* cfg, VexaMethod* method);
// Abandons shared compilation of the method (the driver compiles the
// instantiation instead); `line` names the refusing check.
void gshared_failure(VexaCompile* cfg, int opcode, int line);
// Abandons a gsharedvt compile at `opcode` (the check at file:line refused
// it); the driver compiles the instantiation on its own instead.
void gsharedvt_failure(VexaCompile* cfg, int opcode, const char* file, int line);
}
