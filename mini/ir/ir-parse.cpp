// The parser of the canonical IR text (format in ir-tooling.h): builds the
// blocks, edges, variables and instructions a dump describes, so that passes
// can be tested from IR text without the translator. Vreg numbers are kept as
// written; an error names the line and stops the parse.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-text.h"
#include "mini/ir/ir-tooling.h"

namespace {

struct ParseError {
  std::string message;
};

std::vector<std::string> tokenize(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      i++;
      continue;
    }
    size_t j = i;
    if (line[i] == '[') {
      j = line.find(']', i);
      j = j == std::string::npos ? line.size() : j + 1;
    } else {
      while (j < line.size() && line[j] != ' ')
        j++;
    }
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct Parser {
  VexaCompile* cfg;
  VexaIrClassResolver resolver;
  std::map<int, VexaBasicBlock*> blocks;
  std::vector<VexaBasicBlock*> chain;
  std::map<VexaBasicBlock*, std::vector<int>> declared_in;
  std::unordered_map<std::string, int> opcodes;
  int max_vreg = VEXA_FIRST_VREG - 1;
  VexaBasicBlock* current = nullptr;

  [[noreturn]] static void fail(const std::string& what) { throw ParseError{what}; }

  static long number(const std::string& s, int base = 10) {
    char* end = nullptr;
    long v = strtol(s.c_str(), &end, base);
    if (s.empty() || *end)
      fail("bad number '" + s + "'");
    return v;
  }

  bool is_reg(const std::string& t) { return t.size() > 1 && (t[0] == 'R' || t[0] == 'H') && isdigit((unsigned char)t[1]); }

  int reg(const std::string& t) {
    if (!is_reg(t))
      fail("expected a register, got '" + t + "'");
    int r = (int)number(t.substr(1));
    if (t[0] == 'H' && r >= VEXA_MAX_IREGS)
      fail("no machine register " + t);
    if (t[0] == 'R' && r < VEXA_FIRST_VREG)
      fail("vreg numbers start at 16: " + t);
    max_vreg = std::max(max_vreg, r);
    return r;
  }

  static bool is_mem(const std::string& t) { return t.size() > 3 && t[0] == '[' && (t[1] == 'R' || t[1] == 'H'); }

  void mem(const std::string& t, int& base, int64_t& offset) {
    size_t sign = t.find_first_of("+-", 1);
    if (sign == std::string::npos || t.back() != ']')
      fail("bad memory operand '" + t + "'");
    base = reg(t.substr(1, sign - 1));
    offset = number(t.substr(sign, t.size() - sign - 1));
  }

  VexaBasicBlock* block(const std::string& t) {
    if (!starts_with(t, "BB"))
      fail("expected a block, got '" + t + "'");
    auto it = blocks.find((int)number(t.substr(2)));
    if (it == blocks.end())
      fail("no block " + t);
    return it->second;
  }

  VexaInst* var(const std::string& t) {
    if (!starts_with(t, "V"))
      fail("expected a variable, got '" + t + "'");
    long i = number(t.substr(1));
    if (i < 0 || i >= cfg->var_count)
      fail("no variable " + t);
    return cfg->var_table[i];
  }

  void parse_var(const std::vector<std::string>& t) {
    if (t.size() < 5 || t[1] != "V" + std::to_string(cfg->var_count))
      fail("variables are declared in order: var V<index> R<vreg> <type> <home>");
    int vreg = reg(t[2]);
    VexaType* type = vexa_ir_text::parse_type(t[3], resolver);
    if (!type)
      fail("unknown type '" + t[3] + "'");
    size_t next = 5;
    VexaInst* v = vexa_compile_create_var_for_vreg(cfg, type, t[4] == "arg" ? OP_ARG : OP_LOCAL, vreg);
    if (t[4] == "regvar") {
      v->opcode = OP_REGVAR;
      v->dreg = reg(t.at(next++));
    } else if (t[4] == "regoffset") {
      v->opcode = OP_REGOFFSET;
      int base;
      int64_t offset;
      mem(t.at(next++), base, offset);
      v->inst_basereg = base;
      v->inst_offset = offset;
    } else if (t[4] == "vtarg_addr") {
      v->opcode = OP_VTARG_ADDR;
      v->inst_p0 = var(t.at(next++));
    } else if (t[4] != "local" && t[4] != "arg") {
      fail("unknown home '" + t[4] + "'");
    }
    for (; next < t.size(); next++) {
      if (!starts_with(t[next], "flags=0x"))
        fail("unexpected '" + t[next] + "'");
      v->flags = (uint8_t)number(t[next].substr(8), 16);
    }
  }

  void parse_block(const std::vector<std::string>& t) {
    current = block(t[0].substr(0, t[0].size() - 1));
    chain.push_back(current);
    size_t i = 1;
    auto edges = [&](const char* head, std::vector<VexaBasicBlock*>& out) {
      if (i >= t.size() || !starts_with(t[i], head))
        fail(std::string("expected ") + head);
      std::string first = t[i].substr(strlen(head));
      std::vector<std::string> names;
      if (first != ")") {
        names.push_back(first);
        while (names.back().back() != ')') {
          if (++i >= t.size())
            fail("unterminated edge list");
          names.push_back(t[i]);
        }
        names.back().pop_back();
      }
      for (auto& n : names)
        out.push_back(block(n));
      i++;
    };
    std::vector<VexaBasicBlock*> in, out;
    edges("in(", in);
    edges("out(", out);
    for (VexaBasicBlock* b : in)
      declared_in[current].push_back(b->block_number);
    for (VexaBasicBlock* b : out)
      vexa_link_bblock(cfg, current, b);
    for (; i < t.size(); i++) {
      if (t[i] == "exit")
        cfg->bb_exit = current;
      else if (starts_with(t[i], "flags=0x"))
        current->flags = (uint32_t)number(t[i].substr(8), 16);
      else if (starts_with(t[i], "region=0x"))
        current->region = (int32_t)strtoul(t[i].substr(9).c_str(), nullptr, 16);
      else
        fail("unexpected '" + t[i] + "'");
    }
  }

  void parse_ins(const std::vector<std::string>& t) {
    if (!current)
      fail("instruction outside a block");
    size_t i = 0;
    std::string dest;
    if (t.size() > 2 && t[1] == "<-") {
      dest = t[0];
      i = 2;
    }
    auto op_it = opcodes.find(t.at(i));
    if (op_it == opcodes.end())
      fail("unknown opcode '" + t[i] + "'");
    int op = op_it->second;
    bool call = vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL);
    VexaInst* ins = call ? &vexa_call_inst_new(cfg, op)->inst : vexa_inst_new(cfg, op);
    if (!dest.empty()) {
      if (is_mem(dest)) {
        int base;
        int64_t offset;
        mem(dest, base, offset);
        ins->dreg = base;
        ins->inst_offset = offset;
      } else {
        ins->dreg = reg(dest);
      }
    }
    int nsrc = 0;
    std::vector<VexaBasicBlock*> targets;
    bool live = vexa_ir::row(op).print == IRPRINT_LIVE_VREG;
    for (i++; i < t.size(); i++) {
      const std::string& a = t[i];
      if (is_reg(a) && live) {
        ins->inst_c1 = reg(a);
      } else if (is_reg(a) || is_mem(a)) {
        if (nsrc == 3)
          fail("more than three sources");
        int r;
        if (is_mem(a)) {
          int64_t offset;
          mem(a, r, offset);
          ins->inst_offset = offset;
        } else {
          r = reg(a);
        }
        (nsrc == 0 ? ins->sreg1 : nsrc == 1 ? ins->sreg2 : ins->sreg3) = r;
        nsrc++;
      } else if (starts_with(a, "[BB") || a == "[]") {
        auto* table = (VexaJumpTable*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaJumpTable));
        std::vector<VexaBasicBlock*> entries;
        for (auto& n : tokenize(a.substr(1, a.size() - 2)))
          entries.push_back(block(n));
        table->table_size = (int32_t)entries.size();
        table->table = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(void*) * (entries.size() + 1)));
        std::copy(entries.begin(), entries.end(), table->table);
        ins->inst_p0 = table;
      } else if (a[0] == '[') {
        vexa_ir_annotate(cfg, ins, a.substr(1, a.size() - 2).c_str());
      } else if (starts_with(a, "BB") || a == "-") {
        targets.push_back(a == "-" ? nullptr : block(a));
      } else if (starts_with(a, "V")) {
        VexaInst* v = var(a);
        if (live)
          ins->inst_c0 = v->inst_c0;
        else
          ins->inst_p0 = v;
      } else if (starts_with(a, "imm=") || starts_with(a, "il=")) {
        ins->inst_imm = number(a.substr(a.find('=') + 1));
      } else if (starts_with(a, "c0=")) {
        ins->inst_c0 = number(a.substr(3));
      } else if (starts_with(a, "flags=0x")) {
        ins->flags = (uint8_t)number(a.substr(8), 16);
      } else if (starts_with(a, "backend=")) {
        ins->backend = (int32_t)number(a.substr(8));
      } else if (starts_with(a, "class=")) {
        VexaClass* klass = resolver ? resolver(a.substr(6).c_str()) : nullptr;
        if (!klass)
          fail("unknown class '" + a.substr(6) + "'");
        ins->klass = klass;
      } else if (op == OP_R4CONST || op == OP_R8CONST) {
        if (op == OP_R4CONST) {
          auto* v = (float*)vexa_mempool_alloc0(cfg->mempool, sizeof(float));
          *v = strtof(a.c_str(), nullptr);
          ins->inst_p0 = v;
        } else {
          auto* v = (double*)vexa_mempool_alloc0(cfg->mempool, sizeof(double));
          *v = strtod(a.c_str(), nullptr);
          ins->inst_p0 = v;
        }
      } else if (op == OP_ICONST || op == OP_I8CONST) {
        ins->inst_c0 = strtoll(a.c_str(), nullptr, 10);
      } else if (vexa_ir::is_cond_exc(op)) {
        ins->inst_p1 = vexa_mempool_strdup(cfg->mempool, a.c_str());
      } else {
        fail("unexpected '" + a + "'");
      }
    }
    if (vexa_ir::is_cond_branch(op)) {
      if (targets.size() != 2 || !targets[0])
        fail("a conditional branch names its true and false targets");
      ins->inst_many_bb = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, 2 * sizeof(void*));
      ins->inst_true_bb = targets[0];
      ins->inst_false_bb = targets[1];
    } else if (targets.size() == 1 && targets[0]) {
      ins->inst_target_bb = targets[0];
    } else if (!targets.empty()) {
      fail("unexpected targets");
    }
    vexa_bblock_add_inst(current, ins);
  }

  void run(const char* text) {
    for (int op = OP_FIRST; op < OP_LAST; op++)
      opcodes.emplace(vexa_ir::row(op).name, op);
    std::vector<std::string> lines;
    for (const char* p = text; *p;) {
      const char* nl = strchr(p, '\n');
      lines.emplace_back(p, nl ? (size_t)(nl - p) : strlen(p));
      p = nl ? nl + 1 : p + strlen(p);
    }
    // Blocks first, so that branches may name later blocks.
    for (auto& l : lines) {
      auto t = tokenize(l);
      if (!t.empty() && starts_with(t[0], "BB") && t[0].back() == ':') {
        int n = (int)number(t[0].substr(2, t[0].size() - 3));
        if (blocks.count(n))
          throw ParseError{"block BB" + std::to_string(n) + " declared twice"};
        VexaBasicBlock* bb = vexa_bblock_new(cfg);
        bb->block_number = n;
        blocks[n] = bb;
      }
    }
    int num = 0;
    for (auto& l : lines) {
      num++;
      try {
        auto t = tokenize(l);
        if (t.empty())
          continue;
        if (t[0] == "first_local")
          cfg->first_local_index = (int32_t)number(t.at(1));
        else if (t[0] == "var")
          parse_var(t);
        else if (starts_with(t[0], "BB") && t[0].back() == ':')
          parse_block(t);
        else
          parse_ins(t);
      } catch (ParseError& e) {
        throw ParseError{"line " + std::to_string(num) + ": " + e.message};
      }
    }
    for (size_t i = 0; i < chain.size(); i++)
      chain[i]->next_bb = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    cfg->bb_entry = chain.empty() ? nullptr : chain[0];
    cfg->num_bblocks = blocks.empty() ? 0 : blocks.rbegin()->first + 1;
    cfg->vreg_counter = std::max(cfg->vreg_counter, max_vreg + 1);
    for (VexaBasicBlock* bb : chain) {
      std::vector<int> actual;
      for (int32_t i = 0; i < bb->in_count; i++)
        actual.push_back(bb->in_bb[i]->block_number);
      std::vector<int> declared = declared_in[bb];
      std::sort(actual.begin(), actual.end());
      std::sort(declared.begin(), declared.end());
      if (actual != declared)
        throw ParseError{"BB" + std::to_string(bb->block_number) + ": in() differs from the out() lists"};
    }
  }
};

}  // namespace

extern "C" char* vexa_ir_parse(VexaCompile* cfg, const char* text, VexaIrClassResolver resolver) {
  Parser p{cfg, resolver, {}, {}, {}, {}};
  try {
    p.run(text);
  } catch (ParseError& e) {
    return vexaeg_g_strdup(e.message.c_str());
  }
  return nullptr;
}
