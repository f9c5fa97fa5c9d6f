// Patch kinds and the patch record: a place in the generated code (or an IR
// label) that needs the run-time value of some target (a method, a class, an
// icall, a block ...). Kinds and their printed names come from patch-kinds.def.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
#define VEXA_PATCH_KIND(number, name) VEXA_PATCH_INFO_##name = number,
#include "mini/ir/patch-kinds.def"
  VEXA_PATCH_INFO_NUM = 67,
} VexaPatchInfoType;

typedef struct VexaJumpInfo VexaJumpInfo;
struct VexaJumpInfo {
  VexaJumpInfo* next;
  int32_t relocation;
  union {
    int32_t i;
    uint8_t* p;
    struct VexaInst* label;
  } ip;
  int32_t type;  // VexaPatchInfoType
  union {
    const void* target;
    int32_t index;
    const char* name;
  } data;
};

// The printed name of a patch kind ("BB", "ABS" ...); null outside 0..66.
const char* vexa_patch_info_type_name(int type);

#ifdef __cplusplus
}
#endif
