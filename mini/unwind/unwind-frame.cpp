// Running an encoded unwind program: the interpreter keeps, per register
// (hardware numbering, 16 the return address), whether it was saved and at
// which CFA offset, the CFA rule, and one remembered copy of all of these.
// It runs the ops whose location does not lie beyond the IP, then reads the
// saved registers from the frame.
#include <stdio.h>

#include <algorithm>

#include "eglib/glib.h"
#include "mini/unwind/unwind-leb.h"
#include "mini/unwind/unwind.h"

namespace {

struct Rule {
  bool saved = false;  // at CFA + offset; else the register keeps its value
  int32_t offset = 0;
};

// Plain values throughout, so remember and restore are simple assignments of the whole struct. A
// cfa_reg of -1 means that no op has defined the CFA yet.
struct State {
  Rule regs[VEXA_UNWIND_NUM_REGS];
  int cfa_reg = -1;
  int32_t cfa_offset = 0;
};

// Returns false so that a caller can report and leave in one statement.
bool fail(int line) {
  fprintf(stderr, "Unwind failure. Assertion at %s %d\n.\n", "mini/unwind", line);
  return false;
}

bool fail_switch(int line) {
  fprintf(stderr, "Unwind failure. Illegal value for switch statement, assertion at %s %d\n.\n", "mini/unwind", line);
  return false;
}

// Callers have already read both operands, so ignoring a high register number keeps the reader in
// step with the program.
void save(State& s, uint64_t dwarf_reg, int64_t factored) {
  if (dwarf_reg >= VEXA_UNWIND_NUM_REGS)
    return;  // not a register this unwinder restores
  Rule& r = s.regs[vexa_dwarf_reg_to_hw_reg((int)dwarf_reg)];
  r.saved = true;
  // A factored 2 means CFA - 16; the signed form can also reach above the CFA, with -1 giving CFA
  // + 8.
  r.offset = (int32_t)(factored * -8);
}

// The bytes of code around ip, for the message about a frame without CFA.
void dump_code(const uint8_t* code_start, const uint8_t* code_end, const uint8_t* ip) {
  // Starts up to 16 bytes before ip but not before code_start, and ends at most 48 bytes after it
  // but not past code_end.
  const uint8_t* from = ip - std::min<ptrdiff_t>(16, ip - code_start);
  const uint8_t* to = ip + std::min<ptrdiff_t>(48, std::max<ptrdiff_t>(code_end - ip, 0));
  for (const uint8_t* p = from; p < to; p++)
    fprintf(stderr, "%02x%s", *p, (p - from) % 16 == 15 ? "\n" : " ");
  fprintf(stderr, "\n");
}

}  // namespace

// Works in two phases: the program is first run into state alone, then the frame is read. A
// failure while the program runs therefore leaves regs untouched.
extern "C" bool vexa_unwind_frame(const uint8_t* unwind_info, uint32_t unwind_info_len, const uint8_t* code_start,
                                  const uint8_t* code_end, const uint8_t* ip, uint8_t* const* epilog_start,
                                  uint64_t* regs, int nregs, uint64_t** save_locations, int save_locations_len,
                                  uint8_t** out_cfa) {
  // There is a single remembered copy, so remember_state cannot nest: a second one before a
  // restore_state fails.
  State state, remembered;
  bool has_remembered = false;
  // An ip below code_start runs no ops, which leaves the CFA undefined and ends in the failure
  // below.
  if (ip >= code_start) {
    vexa_unwind::Reader in{unwind_info, unwind_info + unwind_info_len};
    uint64_t pos = 0;
    uint64_t target = (uint64_t)(ip - code_start);
    // Ops at exactly the ip's offset are applied. With ip 4 bytes into the code, an advance to 4
    // lets the following ops run, and an advance to 5 ends the loop.
    while (pos <= target && in.p < in.end) {
      uint8_t op = in.byte();
      // The top two bits select the three opcodes that carry an operand in their low six bits;
      // when both are clear, the whole byte is the opcode.
      switch (op & 0xc0) {
        case DW_CFA_advance_loc:
          pos += op & 0x3f;
          // Continues the while loop, so the new pos is compared with target before another op is
          // read.
          continue;
        case DW_CFA_offset:
          save(state, op & 0x3f, (int64_t)in.uleb());
          break;
        case DW_CFA_restore:
          return fail_switch(__LINE__);
        default:
          switch (op) {
            case DW_CFA_advance_loc1: pos += in.le(1); break;
            case DW_CFA_advance_loc2: pos += in.le(2); break;
            case DW_CFA_advance_loc4: pos += in.le(4); break;
            case DW_CFA_offset_extended: {
              uint64_t reg = in.uleb();
              save(state, reg, (int64_t)in.uleb());
              break;
            }
            case DW_CFA_offset_extended_sf: {
              uint64_t reg = in.uleb();
              save(state, reg, in.sleb());
              break;
            }
            case DW_CFA_same_value: {
              uint64_t reg = in.uleb();
              // An unknown register is skipped here, whereas the CFA ops fail on one, because
              // without its base register no CFA can be computed.
              if (reg < VEXA_UNWIND_NUM_REGS)
                state.regs[vexa_dwarf_reg_to_hw_reg((int)reg)].saved = false;
              break;
            }
            case DW_CFA_def_cfa: {
              uint64_t reg = in.uleb();
              uint64_t offset = in.uleb();
              if (reg >= VEXA_UNWIND_NUM_REGS)
                return fail(__LINE__);
              state.cfa_reg = vexa_dwarf_reg_to_hw_reg((int)reg);
              state.cfa_offset = (int32_t)offset;
              break;
            }
            case DW_CFA_def_cfa_register: {
              uint64_t reg = in.uleb();
              if (reg >= VEXA_UNWIND_NUM_REGS)
                return fail(__LINE__);
              state.cfa_reg = vexa_dwarf_reg_to_hw_reg((int)reg);
              break;
            }
            case DW_CFA_def_cfa_offset: state.cfa_offset = (int32_t)in.uleb(); break;
            case DW_CFA_remember_state:
              if (has_remembered)
                return fail(__LINE__);
              remembered = state;
              has_remembered = true;
              break;
            case DW_CFA_restore_state:
              if (!has_remembered)
                return fail(__LINE__);
              state = remembered;
              has_remembered = false;
              break;
            case DW_CFA_vexa_mark_location:
              if (!epilog_start)
                return fail(__LINE__);
              // Moves to the epilog's offset in this method. With the epilog at 100 and ip at 60,
              // pos passes target and the epilog ops are not applied; with ip at 104 they run up
              // to that point.
              pos = (uint64_t)(*epilog_start - code_start);
              break;
            case DW_CFA_nop: break;
            default: return fail_switch(__LINE__);
          }
      }
      // A truncated operand reads as zero bytes, so the state built from it must be rejected
      // before the frame is touched.
      if (!in.ok)
        return fail(__LINE__);
    }
  }

  // A null entry tells the caller that the register was not restored from the frame.
  for (int i = 0; i < save_locations_len; i++)
    save_locations[i] = nullptr;
  if (state.cfa_reg < 0) {
    fprintf(stderr, "Unset cfa_reg in method %s. Memory around ip (%p):\n", "(unknown)", (const void*)ip);
    if (ip >= code_start && ip < code_end)
      dump_code(code_start, code_end, ip);
    return false;
  }
  if (state.cfa_reg >= nregs)
    return fail(__LINE__);
  // Computed before the loop below, which may overwrite the very register the CFA is based on. The
  // offset is sign-extended, so a negative one subtracts.
  uint64_t cfa_address = regs[state.cfa_reg] + (uint64_t)(int64_t)state.cfa_offset;
  auto* cfa = (uint8_t*)(uintptr_t)cfa_address;
  for (int i = 0; i < VEXA_UNWIND_NUM_REGS; i++) {
    if (!state.regs[i].saved)
      continue;
    // The array must cover each saved register; a program that saves the return address, number
    // 16, needs nregs of at least 17.
    if (i >= nregs)
      return fail(__LINE__);
    auto* slot = (uint64_t*)(uintptr_t)(cfa_address + (uint64_t)(int64_t)state.regs[i].offset);
    regs[i] = *slot;
    if (i < save_locations_len)
      save_locations[i] = slot;
  }
  *out_cfa = cfa;
  return true;
}
