// The opcode classes the block-local passes test: stores (whose `dreg` is
// the base register, not a definition), loads and calls.
#pragma once

#include "mini/ir/ir-opcodes.h"

namespace vexa_opt {

constexpr bool in_range(int op, int first, int last) { return op >= first && op <= last; }
constexpr bool is_store(int op) {
  return in_range(op, OP_STORE_MEMBASE_REG, OP_STOREV_MEMBASE) || in_range(op, OP_ATOMIC_STORE_I1, OP_ATOMIC_STORE_R8);
}
constexpr bool is_load(int op) {
  return in_range(op, OP_LOAD_MEMBASE, OP_LOADV_MEMBASE) || in_range(op, OP_ATOMIC_LOAD_I1, OP_ATOMIC_LOAD_R8);
}
constexpr bool is_call(int op) {
  return in_range(op, OP_VOIDCALL, OP_VCALL2_MEMBASE) || op == OP_TAILCALL || op == OP_TAILCALL_REG ||
         op == OP_TAILCALL_MEMBASE;
}

}  // namespace vexa_opt
