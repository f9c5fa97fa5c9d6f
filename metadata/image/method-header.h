// The parsed form of a method body: IL code, exception clauses and locals.
// Filled by the method-body reader; read by the basic-block splitter, the
// disassembler and the JIT front end.
#pragma once

#include <stdint.h>

#include "utils/bitset.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaClass VexaClass;
typedef struct VexaType VexaType;

enum {
  VEXA_EXCEPTION_CLAUSE_NONE = 0,
  VEXA_EXCEPTION_CLAUSE_FILTER = 1,
  VEXA_EXCEPTION_CLAUSE_FINALLY = 2,
  VEXA_EXCEPTION_CLAUSE_FAULT = 4,
};

typedef struct {
  uint32_t flags;
  uint32_t try_offset;
  uint32_t try_len;
  uint32_t handler_offset;
  uint32_t handler_len;
  union {
    uint32_t filter_offset;
    VexaClass* catch_class;
  } data;
} VexaExceptionClause;

typedef struct {
  const unsigned char* code;
  uint32_t code_size;
  uint32_t max_stack : 15;
  uint32_t is_transient : 1;
  uint32_t num_clauses : 15;
  uint32_t init_locals : 1;
  uint16_t num_locals;
  VexaExceptionClause* clauses;
  VexaType** locals;
  // Of a generated wrapper: the arguments and locals whose addresses native
  // code receives, which the JIT keeps in memory (null: none).
  VexaBitSet* volatile_args;
  VexaBitSet* volatile_locals;
} VexaMethodHeader;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

// What a caller can learn about a body without parsing it.
typedef struct {
  const unsigned char* code;
  uint32_t code_size;
  uint16_t max_stack;
  uint8_t has_clauses;
  uint8_t has_locals;
} VexaMethodHeaderSummary;

#ifdef __cplusplus
}
#endif
