// The debug-information registry: one debug handle (with its portable PDB)
// per image, and per memory manager the method address records the JIT
// writes when it finishes a method (its native-to-IL line table and variable
// locations). It answers source locations of native offsets, frame texts,
// sequence points and async stepping data. Off until vexa_debug_init; while
// off every lookup answers nothing.
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/debug-info.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaDomain VexaDomain;

typedef enum {
  VEXA_DEBUG_FORMAT_NONE = 0,
  VEXA_DEBUG_FORMAT_ON = 1,
  VEXA_DEBUG_FORMAT_VDB = 2,  // retired: refused at initialisation
} VexaDebugFormat;

typedef struct {
  uint32_t index;
  int32_t offset;
  uint32_t size;
  uint32_t begin_scope;
  uint32_t end_scope;
  void* type;
} VexaDebugVarInfo;

typedef struct {
  int32_t il_offset;
  int32_t native_offset;
} VexaDebugLineNumberEntry;

// Written by the JIT, decoded back by vexa_debug_find_method.
typedef struct {
  const uint8_t* code_start;
  uint32_t code_size;
  uint32_t prologue_end;
  uint32_t epilogue_begin;
  uint32_t num_line_numbers;
  VexaDebugLineNumberEntry* line_numbers;
  uint32_t has_var_info;
  VexaDebugVarInfo* this_var;
  uint32_t num_params;
  VexaDebugVarInfo* params;
  uint32_t num_locals;
  VexaDebugVarInfo* locals;
  VexaDebugVarInfo* gsharedvt_info_var;
  VexaDebugVarInfo* gsharedvt_locals_var;
} VexaDebugMethodJitInfo;

// The encoded record of one compiled method; `data` runs on for the encoding.
typedef struct {
  const uint8_t* code_start;
  uint32_t code_size;
  uint8_t data[1];
} VexaDebugMethodAddress;

typedef int32_t (*VexaGetSeqPointFunc)(VexaMethod* method, int32_t native_offset);

void vexa_debug_init(VexaDebugFormat format);
int vexa_debug_enabled(void);
void vexa_debugger_lock(void);
void vexa_debugger_unlock(void);

VexaDebugHandle* vexa_debug_open_image(VexaImage* image, const uint8_t* raw_contents, int size);
void vexa_debug_open_image_from_memory(VexaImage* image, const uint8_t* raw_contents, int size);
void vexa_debug_close_image(VexaImage* image);
int vexa_debug_image_has_debug_info(VexaImage* image);

VexaDebugMethodInfo* vexa_debug_lookup_method(VexaMethod* method);
VexaDebugMethodAddress* vexa_debug_add_method(VexaMethod* method, VexaDebugMethodJitInfo* jit, VexaDomain* domain);
void vexa_debug_remove_method(VexaMethod* method, VexaDomain* domain);
VexaDebugMethodJitInfo* vexa_debug_find_method(VexaMethod* method, VexaDomain* domain);
void vexa_debug_free_method_jit_info(VexaDebugMethodJitInfo* jit);

VexaDebugSourceLocation* vexa_debug_lookup_source_location(VexaMethod* method, uint32_t address, VexaDomain* domain);
void vexa_debug_free_source_location(VexaDebugSourceLocation* location);
VexaDebugMethodAsyncInfo* vexa_debug_lookup_method_async_debug_info(VexaMethod* method);
void vexa_debug_free_method_async_debug_info(VexaDebugMethodAsyncInfo* info);
int vexa_debug_get_seq_points(VexaDebugMethodInfo* minfo, char** source_file, GPtrArray** source_file_list,
                              int** source_files, VexaSymSeqPoint** seq_points, int* n_seq_points);

char* vexa_debug_print_stack_frame(VexaMethod* method, uint32_t native_offset, VexaDomain* domain);
// The source location of an IL offset of the method, and the frame line for
// it: the lookups of a frame whose code was inlined into another method's.
VexaDebugSourceLocation* vexa_debug_lookup_source_location_il(VexaMethod* method, uint32_t il_offset);
char* vexa_debug_print_stack_frame_il(VexaMethod* method, int32_t il_offset);
void vexa_install_get_seq_point(VexaGetSeqPointFunc func);
int vexa_is_debugger_attached(void);
int vexa_debug_generate_enc_seq_points_without_debug_info(VexaDebugMethodInfo* minfo);

#ifdef __cplusplus
}
#endif
