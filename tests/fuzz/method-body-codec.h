// The input formats of the front end's fuzz targets, and their writers for
// the seed corpora.
//
// fuzz_method_to_ir reads raw bytes:
//   flags (bit 0 init-locals, bits 1-3 the clause count, at most 4), max_stack,
//   the host method's index, the locals count (at most 8) and one menu index
//   per local, then per clause one kind byte and five little-endian 16-bit
//   offsets (try start, try length, handler start, handler length, filter
//   start), then the code.
// fuzz_method_to_ir_ops reads the same header, then instructions: one byte
//   choosing an opcode from the table of real opcodes, then its operand bytes
//   (a branch's operand chooses the instruction it targets; a switch's first
//   byte its count, at most 8), so that bodies get past the decoder.
#pragma once

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/mini/front/jitfront.h"
#include "metadata/image/opcodes.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"

namespace front_fuzz {

// Host methods (of the odd.il fixture) whose signatures the bodies run under.
inline const char* const kHosts[] = {"Odd.Valid::AddI4Ptr", "Odd.Valid::BranchToTryStart",
                                     "Odd.Valid::ConvIOfObject", "Odd.Valid::LeaveOutsideTry",
                                     "Odd.Valid::PointerArithmetic"};
constexpr int kHostCount = sizeof(kHosts) / sizeof(kHosts[0]);

// The locals menu.
inline VexaType* local_type(uint8_t index) {
  VexaClass* classes[] = {vexa_defaults.int32_class, vexa_defaults.int64_class, vexa_defaults.single_class,
                          vexa_defaults.double_class, vexa_defaults.object_class, vexa_defaults.int_class,
                          vexa_defaults.byte_class,  vexa_defaults.int16_class, vexa_defaults.string_class};
  return m_class_get_byval_arg(classes[index % (sizeof(classes) / sizeof(classes[0]))]);
}

struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  uint8_t byte() { return p < end ? *p++ : 0; }
  uint16_t u16() { return (uint16_t)(byte() | byte() << 8); }
  bool done() const { return p >= end; }
};

// Reads the header part; answers the host index.
inline int read_header(Reader& r, jitfront::RawBody& body) {
  uint8_t flags = r.byte();
  body.init_locals = flags & 1;
  int clauses = ((flags >> 1) & 7) % 5;
  body.max_stack = r.byte();
  int host = r.byte() % kHostCount;
  int locals = r.byte() % 9;
  for (int i = 0; i < locals; i++)
    body.locals.push_back(local_type(r.byte()));
  static const uint32_t kinds[] = {VEXA_EXCEPTION_CLAUSE_NONE, VEXA_EXCEPTION_CLAUSE_FILTER,
                                   VEXA_EXCEPTION_CLAUSE_FINALLY, VEXA_EXCEPTION_CLAUSE_FAULT};
  for (int i = 0; i < clauses; i++) {
    VexaExceptionClause c{};
    c.flags = kinds[r.byte() & 3];
    c.try_offset = r.u16();
    c.try_len = r.u16();
    c.handler_offset = r.u16();
    c.handler_len = r.u16();
    uint16_t filter = r.u16();
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER)
      c.data.filter_offset = filter;
    else
      c.data.catch_class = vexa_defaults.object_class;
    body.clauses.push_back(c);
  }
  return host;
}

inline void write_header(std::string& out, const jitfront::RawBody& body, int host,
                         const std::vector<uint8_t>& local_menu) {
  out += (char)((body.init_locals ? 1 : 0) | (int)(body.clauses.size() << 1));
  out += (char)body.max_stack;
  out += (char)host;
  out += (char)local_menu.size();
  for (uint8_t l : local_menu)
    out += (char)l;
  for (const VexaExceptionClause& c : body.clauses) {
    int kind = c.flags == VEXA_EXCEPTION_CLAUSE_FILTER ? 1 : c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY ? 2
               : c.flags == VEXA_EXCEPTION_CLAUSE_FAULT ? 3 : 0;
    out += (char)kind;
    uint32_t words[] = {c.try_offset, c.try_len, c.handler_offset, c.handler_len,
                        c.flags == VEXA_EXCEPTION_CLAUSE_FILTER ? c.data.filter_offset : 0};
    for (uint32_t w : words) {
      out += (char)(w & 0xff);
      out += (char)((w >> 8) & 0xff);
    }
  }
}

// The real opcodes (no "unused" numbers), in number order.
inline const std::vector<int>& real_opcodes() {
  static const std::vector<int> ops = [] {
    std::vector<int> v;
    for (int op = 0; op < CEE_LAST; op++)
      if (strncmp(vexa_opcode_name(op), "unused", 6) != 0)
        v.push_back(op);
    return v;
  }();
  return ops;
}

inline void put_opcode(std::vector<uint8_t>& code, int op) {
  if (op >= 0x125) {
    code.push_back(0xF0);
    code.push_back((uint8_t)(op - 0x125));
  } else if (op >= 0x100) {
    code.push_back(0xFE);
    code.push_back((uint8_t)op);
  } else {
    code.push_back((uint8_t)op);
  }
}

// Builds code from opcode choices. Branch operands name instructions by
// index; a second pass turns them into displacements.
inline void read_instructions(Reader& r, std::vector<uint8_t>& code) {
  const std::vector<int>& ops = real_opcodes();
  struct Fixup {
    size_t at;      // operand position
    size_t next;    // the position the displacement counts from
    uint8_t width;  // 1 or 4
    uint8_t target; // instruction index
  };
  std::vector<size_t> starts;
  std::vector<Fixup> fixups;
  while (!r.done() && code.size() < 4096) {
    int op = ops[r.byte() % ops.size()];
    starts.push_back(code.size());
    put_opcode(code, op);
    int arg = vexa_opcodes[op].argument;
    if (arg == VexaShortInlineBrTarget || arg == VexaInlineBrTarget) {
      uint8_t width = arg == VexaShortInlineBrTarget ? 1 : 4;
      size_t at = code.size();
      code.resize(at + width);
      fixups.push_back({at, at + width, width, r.byte()});
    } else if (arg == VexaInlineSwitch) {
      uint32_t n = r.byte() % 9;
      size_t at = code.size();
      code.resize(at + 4 + 4 * n);
      memcpy(&code[at], &n, 4);
      for (uint32_t i = 0; i < n; i++)
        fixups.push_back({at + 4 + 4 * i, at + 4 + 4 * n, 4, r.byte()});
    } else {
      int size = vexa_opcode_operand_size(arg);
      for (int i = 0; i < size; i++)
        code.push_back(r.byte());
    }
  }
  starts.push_back(code.size());
  for (const Fixup& f : fixups) {
    int64_t disp = (int64_t)starts[f.target % starts.size()] - (int64_t)f.next;
    if (f.width == 1) {
      code[f.at] = (uint8_t)(int8_t)(disp < -128 || disp > 127 ? 0 : disp);
    } else {
      int32_t d = (int32_t)disp;
      memcpy(&code[f.at], &d, 4);
    }
  }
}

// The oracle: a translation either fails with a recorded kind (and, for an
// error-record failure, its message), or leaves IR the verifier accepts.
inline void check(const jitfront::Result& r) {
  bool recorded = r.exception_type != 0 && (r.exception_type != 16 || !r.message.empty());
  if (r.rc < 0 ? !recorded : !r.verify.empty())
    __builtin_trap();
}

inline VexaMethod* host(int index) {
  static VexaMethod* hosts[kHostCount] = {};
  if (!hosts[index]) {
    VexaImage* image = jitfront::open_assembly(FUZZ_CORLIB_DIR, FUZZ_FIXTURE_DIR "/odd.dll");
    if (!image)
      __builtin_trap();
    hosts[index] = jitfront::find_method(image, kHosts[index]);
    if (!hosts[index])
      __builtin_trap();
  }
  return hosts[index];
}

}  // namespace front_fuzz
