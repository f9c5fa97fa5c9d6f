#include "tools/cilasm/il.h"

#include <cstring>

#include "tools/cilasm/parser.h"

namespace cilasm {

namespace {

int operand_size(int kind, size_t nlabels) {
  switch (kind) {
    case 0: return 0;
    case 7: return 2;
    case 8: case 10: case 15: return 1;
    case 11: return 4 + 4 * (int)nlabels;
    case 12: case 16: return 8;
    default: return 4;
  }
}

void put_u32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

}  // namespace

void encode_body_il(Method& m, Diag& d) {
  m.has_body = !m.code.empty() || !m.labels.empty() || !m.locals.empty() || m.has_maxstack;
  std::vector<uint32_t> off(m.code.size() + 1);
  uint32_t pos = 0;
  for (size_t i = 0; i < m.code.size(); i++) {
    Instr& in = m.code[i];
    off[i] = pos;
    pos += (in.op >= 0x100 ? 2 : 1) + operand_size(opcode_arg_kind(in.op), in.x ? in.x->labels.size() : 0);
  }
  off[m.code.size()] = pos;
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
    int kind = opcode_arg_kind(in.op);
    uint32_t end = off[i + 1];
    if (in.op >= 0x100) il.push_back(0xFE);
    il.push_back((uint8_t)in.op);
    switch (kind) {
      case 0: break;
      case 1: case 2: case 3: case 4: case 5: case 6:
        m.fixups.push_back({(uint32_t)il.size(), in.operand_offset, in.operand_pos, (uint8_t)kind});
        put_u32(il, 0);
        break;
      case 7: il.push_back((uint8_t)in.ival); il.push_back((uint8_t)(in.ival >> 8)); break;
      case 8: case 15: il.push_back((uint8_t)in.ival); break;
      case 9: case 10: {
        int64_t disp = in.ival;
        if (in.arg == Instr::Arg::Label) {
          int64_t target = label_offset(in.x->label, in.x->label_pos[0]);
          disp = target < 0 ? 0 : target - (int64_t)end;
          if (kind == 10 && target >= 0 && (disp < -128 || disp > 127)) {
            d.error(in.pos, "short branch to '" + in.x->label + "' is out of range (displacement " +
                                std::to_string(disp) + "); use the long form");
            disp = 0;
          }
        } else if (kind == 10 && (disp < -128 || disp > 127)) {
          d.error(in.pos, "short branch displacement out of range");
          disp = 0;
        }
        if (kind == 10) il.push_back((uint8_t)(int8_t)disp);
        else put_u32(il, (uint32_t)(int32_t)disp);
        break;
      }
      case 11: {
        const Operand& sw = *in.x;
        put_u32(il, (uint32_t)sw.labels.size());
        for (size_t k = 0; k < sw.labels.size(); k++) {
          int64_t target = label_offset(sw.labels[k], sw.label_pos[k]);
          put_u32(il, (uint32_t)(int32_t)(target < 0 ? 0 : target - (int64_t)end));
        }
        break;
      }
      case 12: {
        uint64_t bits;
        if (in.float_bits) bits = (uint64_t)in.ival;
        else std::memcpy(&bits, &in.fval, 8);
        for (int k = 0; k < 8; k++) il.push_back((uint8_t)(bits >> (8 * k)));
        break;
      }
      case 13: {
        uint32_t bits;
        if (in.float_bits) {
          bits = (uint32_t)in.ival;
        } else {
          float f = (float)in.fval;
          std::memcpy(&bits, &f, 4);
        }
        put_u32(il, bits);
        break;
      }
      case 14: put_u32(il, (uint32_t)in.ival); break;
      case 16: for (int k = 0; k < 8; k++) il.push_back((uint8_t)((uint64_t)in.ival >> (8 * k))); break;
    }
  }
  for (auto& eh : m.eh) {
    int64_t ts = label_offset(eh.try_start, eh.pos), te = label_offset(eh.try_end, eh.pos);
    int64_t hs = label_offset(eh.handler_start, eh.pos), he = label_offset(eh.handler_end, eh.pos);
    int64_t fs = eh.kind == EHClause::Filter ? label_offset(eh.filter_start, eh.pos) : 0;
    if (ts < 0 || te < 0 || hs < 0 || he < 0 || fs < 0) continue;
    if (te <= ts || he <= hs) {
      d.error(eh.pos, "empty or reversed protected or handler block");
      continue;
    }
    eh.try_offset = (uint32_t)ts;
    eh.try_length = (uint32_t)(te - ts);
    eh.handler_offset = (uint32_t)hs;
    eh.handler_length = (uint32_t)(he - hs);
    eh.filter_offset = (uint32_t)fs;
    eh.valid = true;
  }
  for (auto& l : m.lines) l.il_offset = off[l.instr];
  std::vector<Instr>().swap(m.code);
  m.labels.clear();
}

}  // namespace cilasm
