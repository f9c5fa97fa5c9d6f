// The IR opcode tables: the packed name pool, the register-kind characters and
// the source counts, all generated at compile time from ir-opcodes.def.
//
// static_asserts pin what other code relies on: the rows are numbered 329 to
// 1451 without gaps; the translator's family offsets (a CIL opcode number plus
// the offset of its family gives the IR opcode of the same stem); sources are
// contiguous from source 1; exactly 37 opcodes are free of side effects.
#include "mini/ir/ir-opcodes.h"

#include "eglib/glib.h"

using vexa_ir::op_rows;

namespace {

constexpr int kRows = VEXA_IR_OP_ROWS;  // 1123 opcodes and the closing row 1452

constexpr int kNameBytes = [] {
  int total = 0;
  for (const auto& r : op_rows) {
    for (const char* n = r.name; *n; n++)
      total++;
    total++;
  }
  return total;
}();

// All names back to back and the offset of each; the closing row points at the
// name of 329 so that the pool holds every name once.
struct NamePool {
  char text[kNameBytes];
  int16_t offsets[kRows];
  constexpr NamePool() : text{}, offsets{} {
    int pos = 0;
    for (int i = 0; i < kRows - 1; i++) {
      offsets[i] = (int16_t)pos;
      for (const char* n = op_rows[i].name; *n; n++)
        text[pos++] = *n;
      text[pos++] = '\0';
    }
    offsets[kRows - 1] = 0;
  }
};
constexpr NamePool pool{};
static_assert(kNameBytes < 32768, "name offsets fit in signed 16 bits");

constexpr bool numbers_in_order() {
  int expected = OP_FIRST;
#define VEXA_IR_OP(number, id, name, kinds, props, print) \
  if (number != expected++ || id != number)               \
    return false;
#include "mini/ir/ir-opcodes.def"
  return expected == OP_LAST;
}
static_assert(numbers_in_order(), "the IR opcode list holds every number 329..1451 once, in order");
static_assert(OP_FIRST == (int)CEE_LAST && VEXA_IR_OP_ROWS == (int)OP_LAST - OP_FIRST + 1);

constexpr bool kinds_valid() {
  for (int op = OP_FIRST; op <= OP_LAST; op++) {
    const char* k = vexa_ir::row(op).kinds;
    for (int i = 0; i < 4; i++)
      if (k[i] != ' ' && k[i] != 'i' && k[i] != 'f' && k[i] != 'v' && k[i] != 'x')
        return false;
    // Sources are contiguous from source 1.
    if ((k[1] == ' ' && (k[2] != ' ' || k[3] != ' ')) || (k[2] == ' ' && k[3] != ' '))
      return false;
  }
  return true;
}
static_assert(kinds_valid(), "register kinds are i, f, v, x or blank, sources contiguous");

constexpr int count_with(uint32_t prop) {
  int n = 0;
  for (int op = OP_FIRST; op < OP_LAST; op++)
    n += vexa_ir::has(op, prop);
  return n;
}
static_assert(count_with(IRP_NO_SIDE_EFFECTS) == 37, "exactly 37 opcodes are free of side effects");
static_assert(count_with(IRP_CALL) == 21 && count_with(IRP_TAILCALL) == 3, "call families");
static_assert(count_with(IRP_STORE_MEMBASE) == 27 && count_with(IRP_STORE_MEMINDEX) == 7, "store families");
static_assert(count_with(IRP_COND_BRANCH) == 40, "four compare-and-branch families of ten");

// --- Family offsets -------------------------------------------------------

constexpr const char* kCilNames[CEE_LAST] = {
#define VEXA_OPCODE(id, name, number, arg, flow, ...) name,
#include "metadata/image/cil-opcodes.def"
};

// Whether `ir` is `prefix` followed by the CIL name with '.' as '_' and
// "conv" spelled "conv_to" ("conv.ovf.i1.un" -> "int_conv_to_ovf_i1_un").
constexpr bool same_stem(const char* ir, const char* prefix, const char* cil) {
  while (*prefix)
    if (*ir++ != *prefix++)
      return false;
  const char* conv = "conv.";
  bool is_conv = true;
  for (int i = 0; i < 5; i++)
    is_conv = is_conv && cil[i] == conv[i];
  if (is_conv) {
    for (const char* p = "conv_to_"; *p; p++)
      if (*ir++ != *p)
        return false;
    cil += 5;
  }
  for (; *cil; cil++, ir++)
    if (*ir != (*cil == '.' ? '_' : *cil))
      return false;
  return *ir == '\0';
}

// Every CIL opcode in [first, last] plus `offset` names the IR opcode prefix + stem.
constexpr bool family(int first, int last, int offset, const char* prefix) {
  for (int op = first; op <= last; op++)
    if (!same_stem(vexa_ir::row(op + offset).name, prefix, kCilNames[op]))
      return false;
  return true;
}

// binops_op_map: add ... shr.un for the integer types, add ... rem.un for the float types.
static_assert(family(CEE_ADD, CEE_SHR_UN, 516, "int_") && family(CEE_ADD, CEE_SHR_UN, 430, "long_"));
static_assert(family(CEE_ADD, CEE_REM_UN, 629, "float_") && family(CEE_ADD, CEE_REM_UN, 636, "r4_"));
// unops_op_map: neg, not and the plain conversions.
static_assert(family(CEE_NEG, CEE_CONV_U8, 516, "int_") && family(CEE_NEG, CEE_CONV_U8, 430, "long_"));
static_assert(family(CEE_NEG, CEE_NEG, 630, "float_") && family(CEE_CONV_I1, CEE_CONV_U8, 630, "float_"));
static_assert(family(CEE_NEG, CEE_NEG, 640, "r4_") && family(CEE_CONV_I1, CEE_CONV_U8, 640, "r4_"));
// ovf2ops_op_map: conv.ovf.*.un.
static_assert(family(CEE_CONV_OVF_I1_UN, CEE_CONV_OVF_U_UN, 510, "int_") &&
              family(CEE_CONV_OVF_I1_UN, CEE_CONV_OVF_U_UN, 422, "long_") &&
              family(CEE_CONV_OVF_I1_UN, CEE_CONV_OVF_U_UN, 632, "float_") &&
              family(CEE_CONV_OVF_I1_UN, CEE_CONV_OVF_U_UN, 675, "r4_"));
// ovf3ops_op_map: conv.ovf.i1 ... conv.ovf.u8.
static_assert(family(CEE_CONV_OVF_I1, CEE_CONV_OVF_U8, 471, "int_") &&
              family(CEE_CONV_OVF_I1, CEE_CONV_OVF_U8, 383, "long_") &&
              family(CEE_CONV_OVF_I1, CEE_CONV_OVF_U8, 593, "float_") &&
              family(CEE_CONV_OVF_I1, CEE_CONV_OVF_U8, 636, "r4_"));
// ovfops_op_map: conv.u2, conv.u1, conv.i, conv.ovf.i, and the checked arithmetic
// (the float rows hold the unchecked float_conv_to_ovd_u spelling for conv.ovf.u).
static_assert(family(CEE_CONV_U2, CEE_SUB_OVF_UN, 420, "int_") && family(CEE_CONV_U2, CEE_SUB_OVF_UN, 332, "long_"));
static_assert(family(CEE_CONV_U2, CEE_CONV_OVF_I, 542, "float_") && family(CEE_CONV_U2, CEE_CONV_OVF_I, 585, "r4_"));
// beqops_op_map: beq ... blt.un (R4 branches use the float family).
static_assert(family(CEE_BEQ, CEE_BLT_UN, 628, "int_") && family(CEE_BEQ, CEE_BLT_UN, 531, "long_") &&
              family(CEE_BEQ, CEE_BLT_UN, 638, "float_"));
// ceqops_op_map: from the generic IR comparisons ceq ... clt_un.
static_assert(OP_CEQ + 192 == OP_ICEQ && OP_CLT_UN + 192 == OP_ICLT_UN && OP_CEQ + 85 == OP_LCEQ &&
              OP_CLT_UN + 85 == OP_LCLT_UN && OP_CEQ + 295 == OP_FCEQ && OP_CLT_UN + 295 == OP_FCLT_UN &&
              OP_CEQ + 338 == OP_RCEQ && OP_CLT_UN + 338 == OP_RCLT_UN);

}  // namespace

extern "C" {

const char mini_ins_info[VEXA_IR_OP_ROWS * 4] = {
#define VEXA_IR_OP(number, id, name, kinds, props, print) kinds[0], kinds[1], kinds[2], kinds[3],
#include "mini/ir/ir-opcodes.def"
    ' ', ' ', ' ', ' ',
};

const uint8_t mini_ins_sreg_counts[VEXA_IR_OP_ROWS] = {
#define VEXA_IR_OP(number, id, name, kinds, props, print) (uint8_t)vexa_ir::sreg_count(number),
#include "mini/ir/ir-opcodes.def"
    0,
};

const char* vexa_inst_name(int op) {
  if (op >= OP_FIRST && op < OP_LAST)
    return pool.text + pool.offsets[op - OP_FIRST];
  if (op >= 0 && op < OP_FIRST)
    return vexa_opcode_name(op);
  vexaeg_g_error("unknown opcode name for %d", op);
}

}  // extern "C"

