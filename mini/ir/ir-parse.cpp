// The parser of the canonical IR text (format in ir-tooling.h): builds the
// blocks, edges, variables and instructions a dump describes, so that passes
// can be tested from IR text without the translator. Vreg numbers are kept as
// written.
//
// Every step returns false once it has recorded an error; the first error,
// prefixed with its line number, is the parse's result.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-text.h"
#include "mini/ir/ir-tooling.h"
#include "utils/string-join.h"

namespace {

using Tokens = std::vector<std::string>;

// Splits at spaces, but a token that starts with '[' runs to the next ']' with its spaces kept, or
// to the end of the line when there is none. So "[BB1 BB2]" is one token, while "in(BB1 BB2)"
// becomes "in(BB1" and "BB2)", which edge_list joins again.
Tokens tokenize(const std::string& line) {
  Tokens out;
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

bool is_block_header(const Tokens& t) { return !t.empty() && starts_with(t[0], "BB") && t[0].back() == ':'; }

// State of one parse. run() registers every block first, then reads the lines in order, filling
// `chain`, `declared_in` and `max_vreg`, and finishes the unit from them. vexa_ir_parse
// initialises the first seven fields by position, so their order matters to it.
struct Parser {
  VexaCompile* cfg;
  VexaIrClassResolver resolver;
  std::string error;
  // Ordered by block number, so that run() can take the highest number from the last entry.
  std::map<int, VexaBasicBlock*> blocks;
  // Blocks in the order their headers are read, which becomes the next_bb order.
  std::vector<VexaBasicBlock*> chain;
  std::map<VexaBasicBlock*, std::vector<int>> declared_in;
  std::unordered_map<std::string, int> opcodes;
  // One below the first vreg, so that a text without vregs still gives a counter of at least
  // VEXA_FIRST_VREG.
  int max_vreg = VEXA_FIRST_VREG - 1;
  VexaBasicBlock* current = nullptr;

  // Keeps the first message and drops later ones, so a caller may add a general error after a
  // helper has recorded a precise one, as out_arg does when reg() fails.
  bool fail(const std::string& what) {
    if (error.empty())
      error = what;
    return false;
  }

  // Accepts a leading sign, which mem() relies on for offsets. The empty string needs its own test
  // because strtoll stops at its terminator without an error, and errno is cleared first because
  // strtoll sets it on overflow but does not reset it.
  bool number(const std::string& s, int64_t& out, int base = 10) {
    char* end = nullptr;
    errno = 0;
    long long v = strtoll(s.c_str(), &end, base);
    if (s.empty() || *end || errno == ERANGE)
      return fail("bad number '" + s + "'");
    out = v;
    return true;
  }

  // A number in range for a field of type T.
  template <typename T>
  bool number_as(const std::string& s, T& out, int base = 10) {
    int64_t v;
    if (!number(s, v, base))
      return false;
    // The limits are compared as int64_t, so T must fit in that type: the maximum of a uint64_t
    // would turn into -1 and every number would be refused.
    if (v < (int64_t)std::numeric_limits<T>::min() || v > (int64_t)std::numeric_limits<T>::max())
      return fail("number out of range '" + s + "'");
    out = (T)v;
    return true;
  }

  static bool is_reg(const std::string& t) {
    return t.size() > 1 && (t[0] == 'R' || t[0] == 'H') && isdigit((unsigned char)t[1]);
  }

  // H and R numbers share one number space: H covers the values below VEXA_MAX_IREGS, R those from
  // VEXA_FIRST_VREG up. `out` is written only on success, and the digit that is_reg asks for rules
  // out negative numbers.
  bool reg(const std::string& t, int& out) {
    if (!is_reg(t))
      return fail("expected a register, got '" + t + "'");
    int32_t r;
    if (!number_as(t.substr(1), r))
      return false;
    if (t[0] == 'H' && r >= VEXA_MAX_IREGS)
      return fail("no machine register " + t);
    if (t[0] == 'R' && r < VEXA_FIRST_VREG)
      return fail("vreg numbers start at 16: " + t);
    max_vreg = std::max(max_vreg, r);
    out = r;
    return true;
  }

  static bool is_mem(const std::string& t) { return t.size() > 3 && t[0] == '[' && (t[1] == 'R' || t[1] == 'H'); }

  // Splits at the sign and leaves it on the offset: "[R16+8]" has its sign at index 4, giving
  // "R16" and "+8". An offset is required even when it is zero, so "[R16]" is an error.
  bool mem(const std::string& t, int& base, int64_t& offset) {
    size_t sign = t.find_first_of("+-", 1);
    if (sign == std::string::npos || t.back() != ']')
      return fail("bad memory operand '" + t + "'");
    return reg(t.substr(1, sign - 1), base) && number(t.substr(sign, t.size() - sign - 1), offset);
  }

  // A block name, or "-" for none when `allow_none`.
  bool block(const std::string& t, VexaBasicBlock*& out, bool allow_none = false) {
    if (allow_none && t == "-") {
      out = nullptr;
      return true;
    }
    int32_t n;
    if (!starts_with(t, "BB"))
      return fail("expected a block, got '" + t + "'");
    if (!number_as(t.substr(2), n))
      return false;
    // Finds blocks whose headers come later in the text too, because declare_blocks has filled the
    // map before any line is parsed.
    auto it = blocks.find(n);
    if (it == blocks.end())
      return fail("no block " + t);
    out = it->second;
    return true;
  }

  bool var(const std::string& t, VexaInst*& out) {
    int64_t i;
    if (!starts_with(t, "V"))
      return fail("expected a variable, got '" + t + "'");
    if (!number(t.substr(1), i))
      return false;
    if (i < 0 || i >= cfg->var_count)
      return fail("no variable " + t);
    out = cfg->var_table[i];
    return true;
  }

  // "var V<index> R<vreg> <type> <home> [home operand] [flags=0x..]".
  bool parse_var(const Tokens& t) {
    // The index must equal the current variable count, since var() later uses the number in
    // V<index> directly as an index into var_table.
    if (t.size() < 5 || t[1] != string_join("V", std::to_string(cfg->var_count)))
      return fail("variables are declared in order: var V<index> R<vreg> <type> <home>");
    int vreg;
    if (!reg(t[2], vreg))
      return false;
    VexaType* type = vexa_ir_text::parse_type(t[3], resolver);
    if (!type)
      return fail("unknown type '" + t[3] + "'");
    const std::string& home = t[4];
    auto op = opcodes.find(home);
    if (op == opcodes.end() || !(op->second == OP_LOCAL || op->second == OP_ARG || op->second == OP_REGVAR ||
                                 op->second == OP_REGOFFSET || op->second == OP_VTARG_ADDR ||
                                 op->second == OP_GSHAREDVT_LOCAL || op->second == OP_GSHAREDVT_ARG_REGOFFSET))
      return fail("unknown home '" + home + "'");
    // The variable is created as an argument or a local, the two kinds passed here, and its real
    // home opcode is stored over that on the next line.
    VexaInst* v = vexa_compile_create_var_for_vreg(cfg, type, op->second == OP_ARG ? OP_ARG : OP_LOCAL, vreg);
    v->opcode = (uint16_t)op->second;
    size_t next = 5;
    // The remaining homes (OP_LOCAL, OP_ARG and OP_GSHAREDVT_LOCAL) take no operand, so whatever
    // follows them must be flags.
    bool operand = op->second == OP_REGVAR || op->second == OP_REGOFFSET || op->second == OP_VTARG_ADDR ||
                   op->second == OP_GSHAREDVT_ARG_REGOFFSET;
    if (operand) {
      if (next >= t.size())
        return fail("home '" + home + "' needs an operand");
      const std::string& a = t[next++];
      if (op->second == OP_REGVAR) {
        if (!reg(a, v->dreg))
          return false;
      } else if (op->second == OP_VTARG_ADDR) {
        VexaInst* addr;
        if (!var(a, addr))
          return false;
        v->inst_p0 = addr;
      } else {
        int base;
        int64_t offset;
        if (!mem(a, base, offset))
          return false;
        v->inst_basereg = base;
        v->inst_offset = offset;
      }
    }
    for (; next < t.size(); next++) {
      if (!starts_with(t[next], "flags=0x"))
        return fail("unexpected '" + t[next] + "'");
      if (!number_as(t[next].substr(8), v->flags, 16))
        return false;
    }
    return true;
  }

  // "in(BB.. ..)" or "out(..)" starting at t[i]; i moves past the list.
  bool edge_list(const Tokens& t, size_t& i, const char* head, std::vector<VexaBasicBlock*>& out) {
    // Reads on until a name ends in ')': "in(BB1" and "BB2)" give BB1 and BB2, and "in()" leaves
    // just ")" and an empty list. The empty() test in the loop guards back() when a space follows
    // the opening parenthesis.
    if (i >= t.size() || !starts_with(t[i], head))
      return fail(std::string("expected ") + head);
    std::string first = t[i].substr(strlen(head));
    std::vector<std::string> names;
    if (first != ")") {
      names.push_back(first);
      while (names.back().empty() || names.back().back() != ')') {
        if (++i >= t.size())
          return fail("unterminated edge list");
        names.push_back(t[i]);
      }
      names.back().pop_back();
    }
    for (auto& n : names) {
      VexaBasicBlock* b;
      if (!block(n, b))
        return false;
      out.push_back(b);
    }
    i++;
    return true;
  }

  // Makes the block current, so the instructions on the following lines go into it.
  bool parse_block(const Tokens& t) {
    if (!block(t[0].substr(0, t[0].size() - 1), current))
      return false;
    chain.push_back(current);
    size_t i = 1;
    std::vector<VexaBasicBlock*> in, out;
    if (!edge_list(t, i, "in(", in) || !edge_list(t, i, "out(", out))
      return false;
    // The in() list creates no edge. It is kept for check_predecessors, while the out() lists are
    // what link the blocks.
    for (VexaBasicBlock* b : in)
      declared_in[current].push_back(b->block_number);
    for (VexaBasicBlock* b : out)
      vexa_link_bblock(cfg, current, b);
    for (; i < t.size(); i++) {
      if (t[i] == "exit") {
        cfg->bb_exit = current;
      } else if (starts_with(t[i], "flags=0x")) {
        if (!number_as(t[i].substr(8), current->flags, 16))
          return false;
      } else if (starts_with(t[i], "region=0x")) {
        // Read as unsigned and then converted, so that a negative region can be written in hex:
        // 0xffffffff gives -1, which a range check for int32_t would refuse.
        uint32_t region;
        if (!number_as(t[i].substr(9), region, 16))
          return false;
        current->region = (int32_t)region;
      } else {
        return fail("unexpected '" + t[i] + "'");
      }
    }
    return true;
  }

  // Takes the token with its brackets and splits the inside again. A "-" entry becomes a null
  // slot. No edges are made here; the block's out() list has to name the targets.
  bool jump_table(VexaInst* ins, const std::string& a) {
    std::vector<VexaBasicBlock*> entries;
    for (auto& n : tokenize(a.substr(1, a.size() - 2))) {
      VexaBasicBlock* b;
      if (!block(n, b, true))
        return false;
      entries.push_back(b);
    }
    auto* table = (VexaJumpTable*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaJumpTable));
    table->table_size = (int32_t)entries.size();
    // One slot more than the entries, so that "[]" still asks the pool for a nonzero size;
    // table_size does not count it.
    table->table =
        (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(void*) * (entries.size() + 1)));
    std::copy(entries.begin(), entries.end(), table->table);
    ins->inst_p0 = table;
    return true;
  }

  // Floating-point values live in the pool with inst_p0 pointing at them, and integers go straight
  // into inst_c0. The width must match the opcode, because print_tail reads a float for OP_R4CONST
  // and a double otherwise.
  bool constant(VexaInst* ins, int op, const std::string& a) {
    char* end = nullptr;
    if (op == OP_R4CONST) {
      auto* v = (float*)vexa_mempool_alloc0(cfg->mempool, sizeof(float));
      *v = strtof(a.c_str(), &end);
      ins->inst_p0 = v;
    } else if (op == OP_R8CONST) {
      auto* v = (double*)vexa_mempool_alloc0(cfg->mempool, sizeof(double));
      *v = strtod(a.c_str(), &end);
      ins->inst_p0 = v;
    } else {
      return number(a, ins->inst_c0);
    }
    return *end ? fail("bad constant '" + a + "'") : true;
  }

  // A source register or memory operand: the next free source slot.
  bool source(VexaInst* ins, int& nsrc, const std::string& a) {
    // Slots fill in text order, sreg1 to sreg3; those left over keep the -1 that a new instruction
    // starts with.
    if (nsrc == 3)
      return fail("more than three sources");
    int r;
    if (is_mem(a)) {
      // The base register takes the source slot, and the offset goes to inst_offset, the field a
      // memory destination also uses.
      if (!mem(a, r, ins->inst_offset))
        return false;
    } else if (!reg(a, r)) {
      return false;
    }
    (nsrc == 0 ? ins->sreg1 : nsrc == 1 ? ins->sreg2 : ins->sreg3) = r;
    nsrc++;
    return true;
  }

  // "arg=H<hreg>:R<vreg>" (integer) or "farg=..." (floating point): the
  // register a call's argument value is pinned to, appended in order.
  bool out_arg(VexaCallInst* call, const std::string& a) {
    bool fp = a[0] == 'f';
    std::string binding = a.substr(a.find('=') + 1);
    size_t colon = binding.find(':');
    int hreg, vreg;
    // The left side must be a machine register and the right side a vreg. reg() keeps hreg below
    // VEXA_MAX_IREGS, which bounds the shifts below.
    if (colon == std::string::npos || binding[0] != 'H' || !reg(binding.substr(0, colon), hreg) ||
        !reg(binding.substr(colon + 1), vreg) || vreg < VEXA_FIRST_VREG)
      return fail("bad argument binding '" + a + "'");
    auto* node = (VexaCallOutArg*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaCallOutArg));
    // Packs the machine register into the top 8 bits and the vreg into the low 24: H5:R20 gives
    // 0x05000014. print_call takes it apart the same way, and the vreg must fit in 24 bits for the
    // halves to stay apart.
    node->value = (uint32_t)vreg + ((uint32_t)hreg << 24);
    VexaCallOutArg** list = fp ? &call->out_freg_args : &call->out_ireg_args;
    // Walks the links rather than the nodes, so appending to an empty list needs no separate case.
    while (*list)
      list = &(*list)->next;
    *list = node;
    (fp ? call->used_fregs : call->used_iregs) |= 1u << hreg;
    return true;
  }

  // One operand token after the opcode.
  bool operand(VexaInst* ins, int op, bool live, int& nsrc, std::vector<VexaBasicBlock*>& targets,
               const std::string& a) {
    // The order of the tests decides what a token means. For an opcode of the live-vreg print
    // class a register is not a source: it goes to inst_c1, where print_tail reads it.
    if (is_reg(a) && live) {
      int r;
      if (!reg(a, r))
        return false;
      ins->inst_c1 = r;
      return true;
    }
    if (is_reg(a) || is_mem(a))
      return source(ins, nsrc, a);
    // Must come before the general '[' case, which would take a jump table as an annotation.
    // Memory operands have already been handled above.
    if (starts_with(a, "[BB") || starts_with(a, "[-") || a == "[]")
      return jump_table(ins, a);
    if (a[0] == '[') {
      vexa_ir_annotate(cfg, ins, a.substr(1, a.size() - 2).c_str());
      return true;
    }
    if (starts_with(a, "BB") || a == "-") {
      VexaBasicBlock* b;
      if (!block(a, b, true))
        return false;
      // Only collected here; branch_targets assigns them once all operands are read, since their
      // meaning depends on how many there are.
      targets.push_back(b);
      return true;
    }
    if (starts_with(a, "V")) {
      VexaInst* v;
      if (!var(a, v))
        return false;
      // A live-vreg instruction copies the variable's inst_c0, while other opcodes point at the
      // variable's instruction itself.
      if (live)
        ins->inst_c0 = v->inst_c0;
      else
        ins->inst_p0 = v;
      return true;
    }
    // Both spellings fill inst_imm; a sequence point prints that field as its IL offset.
    if (starts_with(a, "imm=") || starts_with(a, "il="))
      return number(a.substr(a.find('=') + 1), ins->inst_imm);
    if (starts_with(a, "c0="))
      return number(a.substr(3), ins->inst_c0);
    if (starts_with(a, "flags=0x"))
      return number_as(a.substr(8), ins->flags, 16);
    if (starts_with(a, "backend="))
      return number_as(a.substr(8), ins->backend);
    if (starts_with(a, "class=")) {
      // Without a resolver every class name is reported as unknown.
      ins->klass = resolver ? resolver(a.substr(6).c_str()) : nullptr;
      return ins->klass ? true : fail("unknown class '" + a.substr(6) + "'");
    }
    // The cast needs a record made by vexa_call_inst_new. This condition is narrower than the one
    // parse_ins uses to choose that record, so the two must change together.
    if ((starts_with(a, "arg=") || starts_with(a, "farg=")) && (vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL)))
      return out_arg((VexaCallInst*)ins, a);
    // Bare constants. A negative one such as "-5" gets this far because the block test above
    // compares the whole token with "-".
    if (op == OP_R4CONST || op == OP_R8CONST || op == OP_ICONST || op == OP_I8CONST)
      return constant(ins, op, a);
    if (vexa_ir::is_cond_exc(op)) {
      // Copied into the pool because the token is gone once its line has been parsed.
      ins->inst_p1 = vexa_mempool_strdup(cfg->mempool, a.c_str());
      return true;
    }
    return fail("unexpected '" + a + "'");
  }

  bool branch_targets(VexaInst* ins, int op, const std::vector<VexaBasicBlock*>& targets) {
    if (vexa_ir::is_cond_branch(op)) {
      // The false target may be "-", which stores null and prints as a single target; the true
      // target may not.
      if (targets.size() != 2 || !targets[0])
        return fail("a conditional branch names its true and false targets");
      ins->inst_many_bb = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, 2 * sizeof(void*));
      ins->inst_true_bb = targets[0];
      ins->inst_false_bb = targets[1];
    } else if (targets.size() == 1 && targets[0]) {
      ins->inst_target_bb = targets[0];
    } else if (!targets.empty()) {
      return fail("unexpected targets");
    }
    return true;
  }

  // "[<dest> <- ]<opcode> <operands>".
  bool parse_ins(const Tokens& t) {
    if (!current)
      return fail("instruction outside a block");
    size_t i = 0;
    std::string dest;
    // An arrow as the second token means the first is the destination, and the opcode then sits at
    // index 2.
    if (t.size() > 2 && t[1] == "<-") {
      dest = t[0];
      i = 2;
    } else if (t.size() == 2 && t[1] == "<-") {
      return fail("no opcode");
    }
    auto op_it = opcodes.find(t[i]);
    if (op_it == opcodes.end())
      return fail("unknown opcode '" + t[i] + "'");
    int op = op_it->second;
    // A call_handler is a call record too: it carries the leave's clauses.
    bool call = vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL) || op == OP_CALL_HANDLER;
    VexaInst* ins = call ? &vexa_call_inst_new(cfg, op)->inst : vexa_inst_new(cfg, op);
    if (!dest.empty()) {
      // For a memory destination dreg holds the base register, not a result.
      bool ok = is_mem(dest) ? mem(dest, ins->dreg, ins->inst_offset) : reg(dest, ins->dreg);
      if (!ok)
        return false;
    }
    int nsrc = 0;
    std::vector<VexaBasicBlock*> targets;
    bool live = vexa_ir::row(op).print == IRPRINT_LIVE_VREG;
    for (i++; i < t.size(); i++)
      if (!operand(ins, op, live, nsrc, targets, t[i]))
        return false;
    if (!branch_targets(ins, op, targets))
      return false;
    // Appended only after the whole line has parsed, so a rejected instruction never shows up in
    // the block.
    vexa_bblock_add_inst(current, ins);
    return true;
  }

  bool parse_line(const Tokens& t) {
    if (t.empty())
      return true;
    if (t[0] == "first_local") {
      if (t.size() != 2)
        return fail("first_local <index>");
      return number_as(t[1], cfg->first_local_index);
    }
    if (t[0] == "var")
      return parse_var(t);
    if (is_block_header(t))
      return parse_block(t);
    return parse_ins(t);
  }

  // Blocks first, so that branches may name later blocks.
  bool declare_blocks(const std::vector<std::string>& lines) {
    for (auto& l : lines) {
      Tokens t = tokenize(l);
      if (!is_block_header(t))
        continue;
      int32_t n;
      // Drops "BB" and the colon: "BB12:" has five characters, and two are taken from index 2.
      if (!number_as(t[0].substr(2, t[0].size() - 3), n))
        return false;
      if (n < 0 || blocks.count(n))
        return fail("block BB" + std::to_string(n) + " declared twice or negative");
      VexaBasicBlock* bb = vexa_bblock_new(cfg);
      // Replaces the number vexa_bblock_new chose, so the text may leave gaps; run() sets
      // num_bblocks to match.
      bb->block_number = n;
      blocks[n] = bb;
    }
    return true;
  }

  // The in() lists must be what the out() lists made.
  bool check_predecessors() {
    for (VexaBasicBlock* bb : chain) {
      std::vector<int> actual;
      for (int32_t i = 0; i < bb->in_count; i++)
        actual.push_back(bb->in_bb[i]->block_number);
      // Compared sorted, because predecessors are linked in the order the out() lists are read,
      // which need not be the order written in in(). Repeated numbers count.
      std::vector<int> declared = declared_in[bb];
      std::sort(actual.begin(), actual.end());
      std::sort(declared.begin(), declared.end());
      if (actual != declared)
        return fail("BB" + std::to_string(bb->block_number) + ": in() differs from the out() lists");
    }
    return true;
  }

  bool run(const char* text) {
    // If two opcodes share a name, emplace keeps the lower one.
    for (int op = OP_FIRST; op < OP_LAST; op++)
      opcodes.emplace(vexa_ir::row(op).name, op);
    std::vector<std::string> lines;
    // Blank lines are kept as empty strings so that the line numbers in errors stay right. A
    // newline at the very end adds no extra line.
    for (const char* p = text; *p;) {
      const char* nl = strchr(p, '\n');
      lines.emplace_back(p, nl ? (size_t)(nl - p) : strlen(p));
      p = nl ? nl + 1 : p + strlen(p);
    }
    if (!declare_blocks(lines))
      return false;
    for (size_t num = 0; num < lines.size(); num++) {
      if (!parse_line(tokenize(lines[num]))) {
        // Only this loop adds a line number; errors from declare_blocks and check_predecessors
        // concern the text as a whole and go out as they are.
        error = "line " + std::to_string(num + 1) + ": " + error;
        return false;
      }
    }
    for (size_t i = 0; i < chain.size(); i++)
      chain[i]->next_bb = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    cfg->bb_entry = chain.empty() ? nullptr : chain[0];
    // One past the highest number, not the count: BB0 and BB7 alone give 8.
    cfg->num_bblocks = blocks.empty() ? 0 : blocks.rbegin()->first + 1;
    // Keeps later allocations clear of the registers in the text: if R20 is the highest, the next
    // new vreg is at least 21.
    cfg->vreg_counter = std::max(cfg->vreg_counter, max_vreg + 1);
    // Has to wait until all headers are read, since a later block's out() can add a predecessor to
    // an earlier one.
    return check_predecessors();
  }
};

}  // namespace

// Returns null on success, otherwise a copy of the error for the caller to free. After a failure,
// cfg keeps whatever had been built up to that point.
extern "C" char* vexa_ir_parse(VexaCompile* cfg, const char* text, VexaIrClassResolver resolver) {
  Parser p{cfg, resolver, {}, {}, {}, {}, {}};
  return p.run(text) ? nullptr : vexaeg_g_strdup(p.error.c_str());
}
