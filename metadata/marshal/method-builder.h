// The method builder: every wrapper the runtime generates is an ordinary CIL
// method built here at run time and compiled like one read from an assembly.
//
// A builder is a growable CIL byte buffer with shortest-form emitters, a list
// of local types, a list of data items the CIL refers to by token (the item's
// 1-based position; token 1 is kept for the wrapper info attached later, so
// the first real item is token 2), optional exception clauses and parameter
// names. `vexa_mb_create_method` turns it into a wrapper method record
// (`VexaMethodWrapper`) whose header holds a copy of the code. A builder
// belongs to one thread; the getter that made it frees it in every case.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/image/method-header.h"
#include "metadata/image/opcodes.h"
#include "metadata/types/method.h"
#include "utils/error.h"

extern "C" {

// The prefix byte of the runtime's own two-byte opcodes.
enum { VEXA_CUSTOM_PREFIX = 0xF0 };

// The second byte of a runtime opcode (numbered 0x125 + byte in the opcode table).
constexpr uint8_t vexa_custom_opcode_byte(int opcode) { return (uint8_t)(opcode - CEE_VEXA_ICALL); }
static_assert(CEE_VEXA_ICALL == 0x125 && vexa_custom_opcode_byte(CEE_VEXA_REMAP_OVF_EXC) == 0x23);

typedef struct VexaMethodBuilder {
  VexaMethod* method;
  char* name;
  int32_t no_dup_name;
  VexaMemoryManager* mem_manager;
  GList* locals_list;
  int32_t locals;
  int32_t dynamic;
  int32_t skip_visibility;
  int32_t init_locals;
  uint32_t code_size;
  uint32_t pos;
  unsigned char* code;
  int32_t num_clauses;
  VexaExceptionClause* clauses;
  const char** param_names;
  void* volatile_args;
  void* volatile_locals;
  GPtrArray* data;  // the data items, token i at index i - 1
  int32_t method_created;  // a dynamic builder's record was handed out as the method
} VexaMethodBuilder;

enum { VEXA_METHOD_BUILDER_CALLBACKS_VERSION = 1 };

typedef struct VexaMethodBuilderCallbacks {
  int32_t version;
  VexaMethodBuilder* (*new_base)(VexaClass* klass, int wrapper_type, int dynamic);
  void (*free)(VexaMethodBuilder* mb);
  VexaMethod* (*create_method)(VexaMethodBuilder* mb, VexaMethodSignature* signature, int max_stack);
} VexaMethodBuilderCallbacks;

void vexa_install_method_builder_callbacks(VexaMethodBuilderCallbacks* cb);
void vexa_method_builder_ilgen_init(void);
// The IL-generating table itself, for an implementation that wraps it.
const VexaMethodBuilderCallbacks* vexa_method_builder_ilgen_callbacks(void);

VexaMethodBuilder* vexa_mb_new(VexaClass* klass, const char* name, int wrapper_type);
VexaMethodBuilder* vexa_mb_new_no_dup_name(VexaClass* klass, const char* name, int wrapper_type);
VexaMethodBuilder* vexa_mb_new_dynamic(VexaClass* klass, const char* name, int wrapper_type);
void vexa_mb_free(VexaMethodBuilder* mb);
VexaMethod* vexa_mb_create_method(VexaMethodBuilder* mb, VexaMethodSignature* signature, int max_stack);
uint32_t vexa_mb_add_data(VexaMethodBuilder* mb, void* data);

int vexa_mb_add_local(VexaMethodBuilder* mb, VexaType* type);
uint32_t vexa_mb_get_label(VexaMethodBuilder* mb);
uint32_t vexa_mb_get_pos(VexaMethodBuilder* mb);
void vexa_mb_set_clauses(VexaMethodBuilder* mb, int num_clauses, VexaExceptionClause* clauses);
void vexa_mb_set_param_names(VexaMethodBuilder* mb, const char** param_names);
char* vexa_mb_strdup(VexaMethodBuilder* mb, const char* s);
void vexa_mb_patch_addr(VexaMethodBuilder* mb, uint32_t pos, int32_t value);

void vexa_mb_emit_byte(VexaMethodBuilder* mb, uint8_t op);
void vexa_mb_emit_i2(VexaMethodBuilder* mb, int16_t data);
void vexa_mb_emit_i4(VexaMethodBuilder* mb, int32_t data);
void vexa_mb_emit_i8(VexaMethodBuilder* mb, int64_t data);
void vexa_mb_emit_op(VexaMethodBuilder* mb, uint8_t op, void* data);
void vexa_mb_emit_ldstr(VexaMethodBuilder* mb, char* str);
void vexa_mb_emit_managed_call(VexaMethodBuilder* mb, VexaMethod* method);
void vexa_mb_emit_calli(VexaMethodBuilder* mb, VexaMethodSignature* sig);
void vexa_mb_emit_native_call(VexaMethodBuilder* mb, VexaMethodSignature* sig, void* func);
void vexa_mb_emit_icall_id(VexaMethodBuilder* mb, int32_t jit_icall_id);
void vexa_mb_emit_icon(VexaMethodBuilder* mb, int32_t value);
void vexa_mb_emit_icon8(VexaMethodBuilder* mb, int64_t value);
void vexa_mb_emit_ldarg(VexaMethodBuilder* mb, uint32_t argnum);
void vexa_mb_emit_ldarg_addr(VexaMethodBuilder* mb, uint32_t argnum);
void vexa_mb_emit_ldloc(VexaMethodBuilder* mb, uint32_t num);
void vexa_mb_emit_ldloc_addr(VexaMethodBuilder* mb, uint32_t locnum);
void vexa_mb_emit_stloc(VexaMethodBuilder* mb, uint32_t num);
void vexa_mb_emit_ldflda(VexaMethodBuilder* mb, int32_t offset);
void vexa_mb_emit_add_to_local(VexaMethodBuilder* mb, uint16_t local, int32_t incr);
void vexa_mb_emit_no_nullcheck(VexaMethodBuilder* mb);
uint32_t vexa_mb_emit_branch(VexaMethodBuilder* mb, uint8_t op);
uint32_t vexa_mb_emit_short_branch(VexaMethodBuilder* mb, uint8_t op);
void vexa_mb_emit_branch_label(VexaMethodBuilder* mb, uint8_t op, uint32_t label);
void vexa_mb_patch_branch(VexaMethodBuilder* mb, uint32_t pos);
void vexa_mb_patch_short_branch(VexaMethodBuilder* mb, uint32_t pos);
void vexa_mb_emit_exception_full(VexaMethodBuilder* mb, const char* exc_nspace, const char* exc_name, const char* msg);
void vexa_mb_emit_exception(VexaMethodBuilder* mb, const char* exc_name, const char* msg);
void vexa_mb_emit_exception_for_error(VexaMethodBuilder* mb, const VexaError* error);
// A throw of NotImplementedException saying that `feature` is not built yet
// (utils/error.h: vexa_error_set_not_built).
void vexa_mb_emit_not_built(VexaMethodBuilder* mb, const char* feature);

// The IL of one of the runtime's own opcodes (0xF0 and its byte), with a
// token operand for `data` unless the opcode takes no operand (used by the
// wrappers' emitters).
void vexa_mb_emit_custom_op(VexaMethodBuilder* mb, int opcode, void* data);

}  // extern "C"
