// The IR's fixed opcodes per element type, generated from
// mini/ir/type-opcodes.def: what the type mappers (type-maps.cpp) and the
// register-size test read for every type whose values have a fixed form.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/ir/ir-opcodes.h"

typedef struct {
  uint16_t move;   // 0: a class or generic parameter decides
  uint16_t load;
  uint16_t store;
  uint8_t regsize;
} VexaIrTypeOpcodes;

static inline VexaIrTypeOpcodes mini_type_opcodes(uint32_t element_type) {
  switch (element_type) {
#define VEXA_IR_TYPE(id, move, load, store, regsize) \
  case VEXA_TYPE_##id:                              \
    return VexaIrTypeOpcodes{OP_##move, OP_##load, OP_##store, regsize};
#include "mini/ir/type-opcodes.def"
    default:
      return VexaIrTypeOpcodes{0, 0, 0, 0};
  }
}
