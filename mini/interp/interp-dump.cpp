// The instruction dumper: "IR_%04x: %-14s" (slot position, opcode name),
// the destination and sources, then the data slots as the opcode's layout
// kind shows them.
#include "mini/interp/interp-dump.h"

#include <stdio.h>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/display-names.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/interp-records.h"

namespace vint {
namespace {

// Formats into a fixed 256-byte buffer. snprintf returns the length the whole text would need, so
// a longer result is cut to its first 255 characters, and an error or empty result appends
// nothing. Text of unbounded length, such as class and method names, is therefore appended
// directly by the callers.
template <typename... Args>
void appendf(std::string& out, const char* format, Args... args) {
  char buffer[256];
  int n = snprintf(buffer, sizeof buffer, format, args...);
  if (n > 0) out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

// The slots hold the bit pattern of the float, so the bits are copied over unchanged; converting
// the integer would give another number.
float read_r4(const uint16_t* p) {
  int32_t bits = vint_read32(p);
  float value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

double read_r8(const uint16_t* p) {
  int64_t bits = vint_read64(p);
  double value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

void append_class(std::string& out, VexaClass* klass) {
  out += ' ';
  out += klass ? m_class_get_name_space(klass) : "?";
  out += '.';
  out += klass ? m_class_get_name(klass) : "?";
}

// The full name arrives as an allocated string that this function must free once it is copied into
// `out`.
void append_method(std::string& out, InterpMethod* imethod) {
  out += ' ';
  if (!imethod || !imethod->method) {
    out += "?";
    return;
  }
  char* name = vexa_method_get_full_name(imethod->method);
  out += name;
  vexaeg_g_free(name);
}

// Each pair is destination then source: the slots 8, 16, 24, 32 with two pairs give " 8 <- 16, 24
// <- 32".
void append_move_pairs(std::string& out, const uint16_t* data, int pairs) {
  for (int i = 0; i < pairs; i++) appendf(out, i ? ", %u <- %u" : " %u <- %u", data[2 * i], data[2 * i + 1]);
}

// Data slots each layout kind shows (the switch's are counted apart).
int shown_width(int kind) {
  // Widths count 16-bit slots, so U16U32 takes 1 + 2 = 3. They must agree with what
  // append_data_text reads for the same kind, because data_fits relies on them to keep those reads
  // inside the instruction.
  switch (kind) {
    case InterpOpArgI16:
    case InterpOpArgU16:
    case InterpOpArgShortBranch:
    case InterpOpArgMethod:
    case InterpOpArgClass:
    case InterpOpArgVTable: return 1;
    case InterpOpArgI32:
    case InterpOpArgR4:
    case InterpOpArgBranch:
    case InterpOpArgTwoU16:
    case InterpOpArgU16ShortBranch: return 2;
    case InterpOpArgU16U32: return 3;
    case InterpOpArgI64:
    case InterpOpArgR8:
    case InterpOpArgTwoU32:
    case InterpOpArgMovePairs2: return 4;
    case InterpOpArgMovePairs3: return 6;
    case InterpOpArgMovePairs4: return 8;
    default: return 0;
  }
}

}  // namespace

bool data_fits(int opcode) {
  // A length of 0 gives no fixed size to compare with, so the opcode passes. Otherwise the opcode
  // slot and the operands are taken off first: length 4 with one destination and one source leaves
  // 1 data slot, enough for an I16 but not for an I32.
  int len = vexa_interp_oplen[opcode];
  if (len == 0) return true;
  return shown_width(vexa_interp_opargtype[opcode]) <= len - 1 - vexa_interp_op_dregs[opcode] - vexa_interp_op_sregs[opcode];
}

// A negative `dreg` means no destination. Destination 8 with sources 16 and 24 reads " [8 <- 16
// 24],".
void append_operands_text(std::string& out, int dreg, const int* sregs, int num_sregs) {
  if (dreg >= 0)
    appendf(out, " [%d <-", dreg);
  else
    out += " [nil <-";
  for (int i = 0; i < num_sregs; i++) appendf(out, " %d", sregs[i]);
  out += num_sregs ? "]," : " nil],";
}

// Nothing here checks bounds, so the caller must ask data_fits first. For the method, class and
// vtable kinds the slot is an index into `data_items`, which must then be present.
void append_data_text(std::string& out, int opcode, const uint16_t* data, void* const* data_items,
                      const TargetName& target) {
  switch (vexa_interp_opargtype[opcode]) {
    case InterpOpArgNone: break;
    case InterpOpArgI16: appendf(out, " %d", static_cast<int16_t>(data[0])); break;
    case InterpOpArgU16: appendf(out, " %u", data[0]); break;
    case InterpOpArgI32: appendf(out, " %d", vint_read32(data)); break;
    case InterpOpArgI64: appendf(out, " %lld", static_cast<long long>(vint_read64(data))); break;
    case InterpOpArgR4: appendf(out, " %g", static_cast<double>(read_r4(data))); break;
    case InterpOpArgR8: appendf(out, " %g", read_r8(data)); break;
    case InterpOpArgBranch:
    case InterpOpArgShortBranch: out += ' ' + target(0, data); break;
    case InterpOpArgSwitch: {
      // The case count fills the first two slots and each entry two more, so entry 3 starts at
      // data + 8.
      uint32_t count = static_cast<uint32_t>(vint_read32(data));
      out += '(';
      for (uint32_t i = 0; i < count; i++) {
        if (i) out += ", ";
        out += target(static_cast<int>(i), data + 2 + 2 * i);
      }
      out += ')';
      break;
    }
    case InterpOpArgMethod: append_method(out, static_cast<InterpMethod*>(data_items[data[0]])); break;
    case InterpOpArgClass: append_class(out, static_cast<VexaClass*>(data_items[data[0]])); break;
    case InterpOpArgVTable: {
      auto* vtable = static_cast<VexaVTable*>(data_items[data[0]]);
      append_class(out, vtable ? vtable->klass : nullptr);
      break;
    }
    case InterpOpArgTwoU16: appendf(out, " %d,%d", data[0], data[1]); break;
    case InterpOpArgTwoU32:
      appendf(out, " %u,%u", static_cast<uint32_t>(vint_read32(data)), static_cast<uint32_t>(vint_read32(data + 2)));
      break;
    case InterpOpArgU16U32: appendf(out, " %u,%u", data[0], static_cast<uint32_t>(vint_read32(data + 1))); break;
    case InterpOpArgU16ShortBranch: appendf(out, " %u, ", data[0]), out += target(0, data + 1); break;
    case InterpOpArgMovePairs2: append_move_pairs(out, data, 2); break;
    case InterpOpArgMovePairs3: append_move_pairs(out, data, 3); break;
    case InterpOpArgMovePairs4: append_move_pairs(out, data, 4); break;
    default: out += "unknown arg type\n"; break;
  }
}

std::string dump_code_text(const uint16_t* start, const uint16_t* end, void* const* data_items) {
  std::string out;
  // The end is tested only between instructions, so `end` must fall on an instruction boundary.
  for (const uint16_t* ip = start; ip < end; ip = vexa_interp_dis_vintop_len(ip)) {
    int opcode = *ip;
    const uint16_t* operands = ip + 1;
    appendf(out, "IR_%04x: %-14s", static_cast<unsigned>(ip - start), vexa_interp_opname(opcode));
    // Operands are consumed in encoding order, destination before sources, which leaves `operands`
    // at the first data slot. `sregs` has room for three sources, the limit for an opcode's table
    // entry.
    int dreg = vexa_interp_op_dregs[opcode] ? *operands++ : -1;
    int sregs[3];
    int num_sregs = vexa_interp_op_sregs[opcode];
    for (int i = 0; i < num_sregs; i++) sregs[i] = *operands++;
    append_operands_text(out, dreg, sregs, num_sregs);
    // Plain branch displacements count from the instruction's first slot,
    // switch entries from their own.
    bool is_switch = vexa_interp_opargtype[opcode] == InterpOpArgSwitch;
    if (data_fits(opcode))
      append_data_text(out, opcode, operands, data_items, [&](int, const uint16_t* disp) {
      const uint16_t* from = is_switch ? disp : ip;
      bool is_long = vexa_interp_opargtype[opcode] != InterpOpArgShortBranch &&
                     vexa_interp_opargtype[opcode] != InterpOpArgU16ShortBranch;
      // Short displacements are one signed slot, the others two. A short branch at slot 0x10 with
      // displacement -4 is shown as IR_000c; a switch entry at slot 0x13 holding 5 gives IR_0018.
      int32_t offset = is_long ? vint_read32(disp) : static_cast<int16_t>(*disp);
      std::string name;
      appendf(name, "IR_%04x", static_cast<unsigned>(from - start + offset));
      return name;
    });
    out += '\n';
  }
  return out;
}

}  // namespace vint

extern "C" void dump_interp_code(const uint16_t* start, const uint16_t* end, void* const* data_items) {
  // The listing goes through "%s" because names in it may contain percent signs.
  vexaeg_g_print("%s", vint::dump_code_text(start, end, data_items).c_str());
}
