// Encoding unwind ops as DWARF call-frame instructions. The location starts
// at 0; an op later than the location gets the smallest advance that holds
// the delta, and register saves are factored by the data alignment -8.
#include <string.h>

#include "eglib/glib.h"
#include "mini/unwind/unwind-leb.h"
#include "mini/unwind/unwind.h"

namespace {

// Hardware -> DWARF: RAX 0, RCX 2, RDX 1, RBX 3, RSP 7, RBP 6, RSI 4, RDI 5, R8-R15, RA 16.
constexpr int kHwToDwarf[VEXA_UNWIND_NUM_REGS] = {0, 2, 1, 3, 7, 6, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The most bytes one encoded program can take; Writer.byte asserts on the next byte after that.
constexpr int kMaxProgram = 4096;

struct Writer {
  uint8_t buf[kMaxProgram];
  int pos = 0;
  void byte(uint8_t b) {
    vexa_assertf(pos < kMaxProgram, "p - buf < 4096");
    buf[pos++] = b;
  }
  void uleb(uint64_t v) { vexa_unwind::put_uleb(v, [&](uint8_t b) { byte(b); }); }
  void le(uint32_t v, int n) {
    for (int i = 0; i < n; i++)
      byte((uint8_t)(v >> (8 * i)));
  }
  // Delta 5 becomes the single byte 0x45, while 300 becomes advance_loc2 followed by 0x2C 0x01,
  // low byte first as Reader.le expects.
  void advance(uint32_t delta) {
    if (delta >= 65536) {
      byte(DW_CFA_advance_loc4);
      le(delta, 4);
    } else if (delta >= 256) {
      byte(DW_CFA_advance_loc2);
      le(delta, 2);
    } else if (delta >= 32) {
      byte(DW_CFA_advance_loc1);
      byte((uint8_t)delta);
    } else {
      byte((uint8_t)(DW_CFA_advance_loc | delta));
    }
  }
};

}  // namespace

extern "C" {

VexaUnwindOp* vexa_unwind_op_new(uint8_t op, uint16_t reg, int32_t val, uint32_t when) {
  auto* o = vexaeg_new0(VexaUnwindOp, 1);
  o->op = op;
  o->reg = reg;
  o->val = val;
  o->when = when;
  return o;
}

// The head is written back because appending to an empty list creates the first cell.
void vexa_unwind_ops_append(GSList** list, VexaUnwindOp* op) { *list = vexaeg_g_slist_append(*list, op); }

// The ops are freed first, while the cells that lead to them still exist; freeing the list
// releases just the cells.
void vexa_unwind_ops_free(GSList* list) {
  for (GSList* l = list; l; l = l->next)
    vexaeg_g_free(l->data);
  vexaeg_g_slist_free(list);
}

int vexa_hw_reg_to_dwarf_reg(int reg) {
  vexa_assert(reg >= 0 && reg < VEXA_UNWIND_NUM_REGS);
  return kHwToDwarf[reg];
}

// Inverts kHwToDwarf once, on the first call. This works because that table is a permutation of 0
// to 16, so each slot gets exactly one value; DWARF 7 gives hardware 4, RSP.
int vexa_dwarf_reg_to_hw_reg(int reg) {
  static const auto reverse = [] {
    struct Table {
      int v[VEXA_UNWIND_NUM_REGS];
    } t{};
    for (int hw = 0; hw < VEXA_UNWIND_NUM_REGS; hw++)
      t.v[kHwToDwarf[hw]] = hw;
    return t;
  }();
  vexa_assert(reg >= 0 && reg < VEXA_UNWIND_NUM_REGS);
  return reverse.v[reg];
}

int vexa_unwind_get_dwarf_pc_reg(void) { return 16; }

// Both ops sit at location 0, so encoding emits no advance: the bytes are 0x0C 0x07 0x08 for the
// CFA and 0x90 0x01 for the return address.
GSList* vexa_unwind_get_cie_program(void) {
  GSList* list = nullptr;
  vexa_unwind_ops_append(&list, vexa_unwind_op_new(DW_CFA_def_cfa, 4 /* RSP */, 8, 0));
  vexa_unwind_ops_append(&list, vexa_unwind_op_new(DW_CFA_offset, VEXA_UNWIND_IP_REG, -8, 0));
  return list;
}

GSList* vexa_arch_get_cie_program(void) { return vexa_unwind_get_cie_program(); }

uint8_t* vexa_unwind_ops_encode(GSList* list, uint32_t* out_len) {
  return vexa_unwind_ops_encode_full(list, out_len, true);
}

uint8_t* vexa_unwind_ops_encode_full(GSList* list, uint32_t* out_len, bool enable_extensions) {
  Writer w;
  uint32_t loc = 0;
  for (GSList* cell = list; cell; cell = cell->next) {
    auto* op = static_cast<const VexaUnwindOp*>(cell->data);
    if (op->op == DW_CFA_vexa_mark_location) {
      vexa_assertf(op->val == 0, "op->val == 0");
      if (enable_extensions) {
        w.byte(DW_CFA_vexa_mark_location);
        // Later deltas count from the epilog start: with the mark at 100, an op at 104 gets an
        // advance of 4. No advance to the mark itself is written, since the interpreter sets that
        // location.
        loc = op->when;
        continue;
      }
      // A standard consumer counts locations from the code start: move there explicitly.
    }
    // Ops are expected in rising order of when; one that lies before loc gets no advance and takes
    // effect at the current location.
    if (op->when > loc) {
      w.advance(op->when - loc);
      loc = op->when;
    }
    if (op->op == DW_CFA_vexa_mark_location)
      continue;
    // Runs for each op that gets this far, so even remember_state and restore_state need a reg
    // within 0 to 16.
    int reg = vexa_hw_reg_to_dwarf_reg(op->reg);
    switch (op->op) {
      case DW_CFA_same_value:
        w.byte(DW_CFA_same_value);
        w.uleb((uint64_t)reg);
        break;
      case DW_CFA_remember_state:
      case DW_CFA_restore_state:
        w.byte(op->op);
        break;
      case DW_CFA_def_cfa:
        w.byte(DW_CFA_def_cfa);
        w.uleb((uint64_t)reg);
        w.uleb((uint64_t)(uint32_t)op->val);
        break;
      case DW_CFA_def_cfa_register:
        w.byte(DW_CFA_def_cfa_register);
        w.uleb((uint64_t)reg);
        break;
      case DW_CFA_def_cfa_offset:
        w.byte(DW_CFA_def_cfa_offset);
        w.uleb((uint64_t)(uint32_t)op->val);
        break;
      case DW_CFA_offset:
        w.byte((uint8_t)(DW_CFA_offset | reg));
        // An offset of -16 is stored as 2, which save() multiplies by -8 again. The value must be
        // a multiple of 8, because the division drops any remainder.
        w.uleb((uint64_t)(int64_t)(-(op->val / 8)));
        break;
      default:
        vexa_assert_not_reached();
    }
  }
  *out_len = (uint32_t)w.pos;
  // An empty program still requests one byte, and out_len reports 0.
  auto* out = (uint8_t*)vexaeg_malloc(w.pos ? (size_t)w.pos : 1);
  memcpy(out, w.buf, (size_t)w.pos);
  return out;
}

}  // extern "C"
