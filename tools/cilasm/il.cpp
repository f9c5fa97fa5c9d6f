/*
 * Turns a method's parsed instructions into IL bytes in two passes. The first adds up instruction
 * sizes to fix the offset of each one; the second writes the bytes and resolves labels against
 * those offsets, so both must agree on every length. Token operands are written as zeros and
 * recorded as fixups to be filled in afterwards. Exception clauses and line records then get byte
 * offsets, and the instructions and labels are discarded. Mnemonic lookup and operand kinds share
 * one table indexed by opcode number.
 */
#include "tools/cilasm/il.h"

#include <cstring>
#include <unordered_map>

#include "tools/imagewriter/blob-encoders.h"

namespace cilasm {

namespace {

struct OpInfo {
  const char* name;
  VexaOpcodeArgument arg;
};

constexpr OpInfo kOps[] = {
#define VEXA_OPCODE(id, name, number, arg, flow, ...) {name, arg},
#include "metadata/image/cil-opcodes.def"
};
// Checks the count only: rows swapped in the .def file would still compile, yet give opcodes the
// wrong name and operand kind.
static_assert(sizeof(kOps) / sizeof(kOps[0]) == CEE_LAST, "opcode table covers numbers 0..328");

// The instructions ILAsm writes: the standard opcodes (the runtime's own, numbered from CEE_VEXA_ICALL, are not
// written in source), without the unused numbers, the prefix bytes and the markers.
const std::unordered_map<std::string, int>& op_names() {
  static const std::unordered_map<std::string, int> map = [] {
    std::unordered_map<std::string, int> m;
    for (int i = 0; i < CEE_VEXA_ICALL; i++) {
      std::string n = kOps[i].name;
      if (n.rfind("unused", 0) == 0 || n.rfind("prefix", 0) == 0 || i == CEE_ILLEGAL || i == CEE_ENDMAC) continue;
      m[n] = i;
    }
    // Second spellings.
    const std::pair<const char*, const char*> aliases[] = {
        {"ldelem.any", "ldelem"}, {"stelem.any", "stelem"}, {"ldc.i4.M1", "ldc.i4.m1"},
        {"brnull", "brfalse"},    {"brnull.s", "brfalse.s"}, {"brzero", "brfalse"},
        {"brzero.s", "brfalse.s"}, {"brinst", "brtrue"},     {"brinst.s", "brtrue.s"},
        {"endfault", "endfinally"}, {"ldind.u8", "ldind.i8"}, {"ldelem.u8", "ldelem.i8"},
        {"tail", "tail."}, {"volatile", "volatile."}, {"unaligned", "unaligned."},
        {"constrained", "constrained."}, {"readonly", "readonly."}, {"no", "no."}};
    // Runs after the loop because at() throws when the standard spelling is not in the map yet.
    for (auto& [a, b] : aliases) m[a] = m.at(b);
    return m;
  }();
  return map;
}

// Bytes of the opcode: the two-byte opcodes are written 0xFE b; .emitbyte has none.
uint32_t opcode_length(int op) { return op == kEmitByte ? 0 : op >= CEE_ARGLIST ? 2 : 1; }

// Bytes of an instruction's operand (the byte itself for .emitbyte).
uint32_t operand_length(const Instr& in) {
  if (in.op == kEmitByte) return 1;
  VexaOpcodeArgument kind = opcode_arg_kind(in.op);
  uint32_t size = (uint32_t)vexa_opcode_operand_size(kind);
  // The fixed part is the target count, then four bytes per target: three labels make 4 + 12 = 16
  // bytes.
  if (kind == VexaInlineSwitch) size += 4 * (uint32_t)in.x->labels.size();
  return size;
}

}  // namespace

int opcode_by_name(const std::string& name) {
  auto& m = op_names();
  auto it = m.find(name);
  return it == m.end() ? -1 : it->second;
}

// Numbers outside the table, including the -1 of a failed name lookup, count as having no operand.
VexaOpcodeArgument opcode_arg_kind(int number) {
  return number >= 0 && number < CEE_LAST ? kOps[number].arg : VexaInlineNone;
}

void encode_body_il(Method& m, Diag& d) {
  // Decided before the lists are cleared below; a lone .maxstack or .locals is enough to make a
  // body.
  m.has_body = !m.code.empty() || !m.labels.empty() || !m.locals.empty() || m.has_maxstack;
  // The extra last entry holds the total size, so a label after the final instruction resolves and
  // the final instruction has an end.
  std::vector<uint32_t> off(m.code.size() + 1);
  uint32_t pos = 0;
  size_t tokens = 0;
  for (size_t i = 0; i < m.code.size(); i++) {
    Instr& in = m.code[i];
    off[i] = pos;
    pos += opcode_length(in.op) + operand_length(in);
    tokens += in.op != kEmitByte && is_token_kind(opcode_arg_kind(in.op));
  }
  m.fixups.reserve(tokens);
  off[m.code.size()] = pos;
  // Gives -1 after reporting an undefined label; the 64-bit result keeps that apart from every
  // 32-bit offset.
  auto label_offset = [&](const std::string& l, Pos p) -> int64_t {
    auto it = m.labels.find(l);
    if (it == m.labels.end()) {
      d.error(p, "undefined label '" + l + "'");
      return -1;
    }
    return off[it->second];
  };
  std::vector<uint8_t>& il = m.il;
  il.reserve(pos);
  for (size_t i = 0; i < m.code.size(); i++) {
    Instr& in = m.code[i];
    if (in.op == kEmitByte) {
      il.push_back((uint8_t)in.ival);
      continue;
    }
    VexaOpcodeArgument kind = opcode_arg_kind(in.op);
    // Branch displacements count from the next instruction: a two-byte branch at 0 to offset 5
    // stores 3.
    uint32_t end = off[i + 1];
    if (opcode_length(in.op) == 2) il.push_back(0xFE);
    il.push_back((uint8_t)in.op);
    if (is_token_kind(kind)) {
      // Recorded before the placeholder is pushed, so the position is that of its first byte.
      m.fixups.push_back({(uint32_t)il.size(), in.operand_offset, in.operand_length, in.operand_pos, (uint8_t)kind});
      imagewriter::put_u32(il, 0);
      continue;
    }
    switch (kind) {
      case VexaInlineVar: imagewriter::put_u16(il, (uint16_t)in.ival); break;
      case VexaShortInlineVar:
      case VexaShortInlineI: il.push_back((uint8_t)in.ival); break;
      case VexaInlineBrTarget:
      case VexaShortInlineBrTarget: {
        bool short_form = kind == VexaShortInlineBrTarget;
        int64_t disp = in.ival;
        if (in.arg == Instr::Arg::Label) {
          int64_t target = label_offset(in.x->label, in.x->label_pos[0]);
          // An undefined label is already reported, so zero merely keeps the layout intact while
          // further errors are collected.
          disp = target < 0 ? 0 : target - (int64_t)end;
          if (short_form && target >= 0 && (disp < -128 || disp > 127)) {
            d.error(in.pos, "short branch to '" + in.x->label + "' is out of range (displacement " +
                                std::to_string(disp) + "); use the long form");
            disp = 0;
          }
        } else if (short_form && (disp < -128 || disp > 127)) {
          d.error(in.pos, "short branch displacement out of range");
          disp = 0;
        }
        if (short_form) il.push_back((uint8_t)(int8_t)disp);
        else imagewriter::put_u32(il, (uint32_t)(int32_t)disp);
        break;
      }
      case VexaInlineSwitch: {
        const Operand& sw = *in.x;
        imagewriter::put_u32(il, (uint32_t)sw.labels.size());
        for (size_t k = 0; k < sw.labels.size(); k++) {
          int64_t target = label_offset(sw.labels[k], sw.label_pos[k]);
          // Each target is relative to the end of the whole switch, not to its own slot. With two
          // labels at offset 0 the switch ends at 1 + 4 + 8 = 13, so a target at 20 stores 7.
          imagewriter::put_u32(il, (uint32_t)(int32_t)(target < 0 ? 0 : target - (int64_t)end));
        }
        break;
      }
      case VexaInlineR: {
        uint64_t bits;
        // A constant given as raw bits bypasses floating-point conversion, which keeps exact
        // patterns such as NaN payloads.
        if (in.float_bits) bits = (uint64_t)in.ival;
        else std::memcpy(&bits, &in.fval, 8);
        imagewriter::put_u64(il, bits);
        break;
      }
      case VexaShortInlineR: {
        uint32_t bits;
        if (in.float_bits) {
          bits = (uint32_t)in.ival;
        } else {
          // Narrowed to float first, since the operand holds the four-byte encoding and not half
          // of the double's.
          float f = (float)in.fval;
          std::memcpy(&bits, &f, 4);
        }
        imagewriter::put_u32(il, bits);
        break;
      }
      case VexaInlineI: imagewriter::put_u32(il, (uint32_t)in.ival); break;
      case VexaInlineI8: imagewriter::put_u64(il, (uint64_t)in.ival); break;
      default: break;  // no operand
    }
  }
  // A clause's places: a label's offset, or an offset as written.
  auto place = [&](const CodePoint& c) -> int64_t { return c.label.empty() ? c.offset : label_offset(c.label, c.pos); };
  for (auto& eh : m.eh) {
    int64_t ts = place(eh.try_start), te = place(eh.try_end);
    int64_t hs = place(eh.handler_start), he = place(eh.handler_end);
    // Other kinds get zero, which passes the negative check below.
    int64_t fs = eh.kind == EHClause::Filter ? place(eh.filter_start) : 0;
    if (ts < 0 || te < 0 || hs < 0 || he < 0 || fs < 0) continue;
    // Ends are exclusive: a try from 0 to 10 covers bytes 0 to 9 and has length 10.
    if (te <= ts || he <= hs) {
      d.error(eh.pos, "empty or reversed protected or handler block");
      continue;
    }
    eh.try_offset = (uint32_t)ts;
    eh.try_length = (uint32_t)(te - ts);
    eh.handler_offset = (uint32_t)hs;
    eh.handler_length = (uint32_t)(he - hs);
    eh.filter_offset = (uint32_t)fs;
    // Set last, so a clause skipped above is not marked valid here.
    eh.valid = true;
  }
  // Line records hold an instruction index, which may equal the instruction count and then maps to
  // the end of the code.
  for (auto& l : m.lines) l.il_offset = off[l.instr];
  m.code.clear();
  m.labels.clear();
}

}  // namespace cilasm
