// The random method generator (random-cfg.h).
#include "tests/support/random-cfg.h"

#include <random>
#include <set>
#include <vector>

#include "mini/ir/ir-services.h"

// The clobbering function of random-cfg.h.
asm(R"(
  .text
  .globl vexa_test_clobber_caller_saved
  .type vexa_test_clobber_caller_saved, @function
vexa_test_clobber_caller_saved:
  movabsq $0x5A5AA5A5C3C33C3C, %rax
  movq %rax, %rcx
  movq %rax, %rdx
  movq %rax, %rsi
  movq %rax, %rdi
  movq %rax, %r8
  movq %rax, %r9
  movq %rax, %r10
  movq %rax, %r11
  movq %rax, %xmm0
  movq %rax, %xmm1
  movq %rax, %xmm2
  movq %rax, %xmm3
  movq %rax, %xmm4
  movq %rax, %xmm5
  movq %rax, %xmm6
  movq %rax, %xmm7
  movq %rax, %xmm8
  movq %rax, %xmm9
  movq %rax, %xmm10
  movq %rax, %xmm11
  movq %rax, %xmm12
  movq %rax, %xmm13
  movq %rax, %xmm14
  movq %rax, %xmm15
  ret
  .size vexa_test_clobber_caller_saved, . - vexa_test_clobber_caller_saved
)");

namespace vexa_test {
namespace {

// An integer operand the generator may reuse. The flag travels with the register number, so wide()
// can pass over I4 values whose upper half must not reach a 64-bit operation or a full-width
// store.
struct Value {
  int vreg;
  bool i4;  // an I4: only its low half may be observed
};

// Builds one method as text. Each emitter first draws its operands from the pools `ints` and
// `floats`, then calls define() or fresh() for the destination, then appends its lines to `out`.
// run() empties these for each block and moves the finished text into a table of bodies. The
// options are held by reference and must outlive the generator. Fresh registers start after the
// variables: with three variables they hold R16 to R18 and the first fresh one is R19.
struct Generator {
  Generator(const RandomCfgOptions& o, uint64_t seed) : options(o), rng(seed), next_vreg(16 + o.vars) {}
  const RandomCfgOptions& options;
  std::mt19937_64 rng;
  int next_vreg;
  std::string out;
  std::vector<Value> ints;
  std::vector<int> floats;
  // Register holding the array's address in the current block. It must be set before cell() is
  // used, which run() does at the head of each random block.
  int base = -1;

  // Zero gives zero without drawing from the generator.
  uint64_t below(uint64_t n) { return n ? rng() % n : 0; }
  bool chance(int percent) { return (int)below(100) < percent; }
  // The vector must not be empty: below(0) is 0, which would index past the end.
  template <class T>
  const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }
  std::string R(int v) {
    std::string s = "R";
    s += std::to_string(v);
    return s;
  }
  int fresh() { return next_vreg++; }
  void line(const std::string& s) { out += "  " + s + "\n"; }
  std::string cell(int k) {
    std::string s = "[";
    s += R(base);
    s += "+";
    s += std::to_string(8 * k);
    s += "]";
    return s;
  }
  // Cells 0 to 14 only. A random store into cell 15 would change the back-edge budget, and with it
  // the bound on loops.
  int data_cell() { return (int)below(kRandomCfgBudgetCell); }

  // Makes a destination register and offers it to later instructions. Operands must be drawn
  // before this call, or the instruction could read its own unset destination. Past eight values a
  // random one leaves the pool, possibly the new one; that only stops later picks, and the
  // returned value stays usable by the caller.
  Value define(bool i4) {
    Value v{fresh(), i4};
    ints.push_back(v);
    if (ints.size() > 8)
      ints.erase(ints.begin() + (long)below(ints.size()));
    return v;
  }
  // Any value (its low half is what 32-bit operations read).
  Value any() { return ints.empty() ? load(chance(25)) : pick(ints); }
  // A value whose 64 bits are defined.
  Value wide() {
    std::vector<Value> w;
    for (const Value& v : ints)
      if (!v.i4)
        w.push_back(v);
    if (w.empty() || chance(10))
      return load(false);
    return pick(w);
  }
  // Callable with an empty pool, since it needs only `base`; this is how the first operands of a
  // block come about.
  Value load(bool i4) {
    Value v = define(i4);
    line(R(v.vreg) + " <- " + (i4 ? "loadi4_membase " : "load_membase ") + cell(data_cell()));
    return v;
  }

  void binary64() {
    static const char* ops[] = {"long_add", "long_sub", "long_mul", "long_and", "long_or", "long_xor",
                                "long_min", "long_max", "long_min_un", "long_max_un"};
    Value a = wide(), b = wide();
    Value d = define(false);
    line(R(d.vreg) + " <- " + ops[below(10)] + " " + R(a.vreg) + " " + R(b.vreg));
  }
  void binary32() {
    static const char* ops[] = {"int_add", "int_sub", "int_mul", "int_and", "int_or", "int_xor",
                                "int_min", "int_max", "int_min_un", "int_max_un"};
    Value a = any(), b = any();
    Value d = define(true);
    line(R(d.vreg) + " <- " + ops[below(10)] + " " + R(a.vreg) + " " + R(b.vreg));
  }
  // The count comes from any() even for a 64-bit shift, so it may be an I4 value and is not
  // limited to the operand's width.
  void shift() {
    static const char* ops64[] = {"long_shl", "long_shr", "long_shr_un"};
    static const char* ops32[] = {"int_shl", "int_shr", "int_shr_un"};
    bool w = chance(50);
    Value a = w ? wide() : any(), count = any();
    Value d = define(!w);
    line(R(d.vreg) + " <- " + (w ? ops64 : ops32)[below(3)] + " " + R(a.vreg) + " " + R(count.vreg));
  }
  void immediate() {
    static const int64_t factors[] = {2, 3, 5, 6, 9, 10, 12, 25, 100, 7, -3, 641};
    static const char* ops64[] = {"long_add_imm", "long_and_imm", "long_or_imm", "long_xor_imm", "long_mul_imm",
                                  "long_shl_imm", "long_shr_imm", "long_shr_un_imm", "long_sub_imm"};
    static const char* ops32[] = {"int_add_imm", "int_and_imm", "int_or_imm", "int_mul_imm",
                                  "int_shl_imm", "int_shr_imm", "int_shr_un_imm", "int_sub_imm"};
    bool w = chance(50);
    std::string op = w ? ops64[below(9)] : ops32[below(8)];
    // The operation's name selects the range of the constant: a listed factor for a
    // multiplication, a count below the operand width for a shift (0 to 63 or 0 to 31), otherwise
    // -1000 to 999. The cast comes before the subtraction because below() is unsigned: a draw of 5
    // must give -995, not a huge number.
    int64_t imm = op.find("mul") != std::string::npos     ? factors[below(12)]
                  : op.find("sh") != std::string::npos    ? (int64_t)below(w ? 64 : 32)
                                                          : (int64_t)below(2000) - 1000;
    Value a = w ? wide() : any();
    Value d = define(!w);
    line(R(d.vreg) + " <- " + op + " " + R(a.vreg) + " imm=" + std::to_string(imm));
  }
  void division() {
    static const char* ops64[] = {"long_div", "long_rem", "long_div_un", "long_rem_un"};
    static const char* ops32[] = {"int_div", "int_rem", "int_div_un", "int_rem_un"};
    bool w = chance(50);
    Value a = w ? wide() : any(), b = w ? wide() : any();
    // A non-negative dividend and an odd divisor: no trap.
    int n = fresh(), m = fresh();
    // Shifting right by one clears the sign bit, which rules out the overflow of the smallest
    // integer divided by -1. Setting the lowest bit of the divisor turns 0 into 1. Neither helper
    // register joins the pool.
    line(R(n) + " <- " + (w ? "long_shr_un_imm " : "int_shr_un_imm ") + R(a.vreg) + " imm=1");
    line(R(m) + " <- " + (w ? "long_or_imm " : "int_or_imm ") + R(b.vreg) + " imm=1");
    Value d = define(!w);
    line(R(d.vreg) + " <- " + (w ? ops64 : ops32)[below(4)] + " " + R(n) + " " + R(m));
  }
  void conversion() {
    static const char* from4[] = {"sext_i4", "zext_i4", "int_conv_to_i1", "int_conv_to_u1", "int_conv_to_i2",
                                  "int_conv_to_u2"};
    static const char* from8[] = {"long_conv_to_i1", "long_conv_to_u1", "long_conv_to_i2", "long_conv_to_u2",
                                  "long_conv_to_u4", "long_conv_to_i4"};
    static const char* checked[] = {"int_conv_to_ovf_u1", "int_conv_to_ovf_i2", "int_conv_to_ovf_u8",
                                    "long_conv_to_ovf_i4", "long_conv_to_ovf_u2", "long_conv_to_ovf_u4_un",
                                    "int_conv_to_ovf_i4_un", "long_conv_to_ovf_i1"};
    if (options.checks && chance(20)) {
      std::string op = checked[below(8)];
      // The prefix tells the source width, and so whether an I4 operand is acceptable.
      bool from_int = op.rfind("int_", 0) == 0;
      Value a = from_int ? any() : wide();
      // A narrow range from a masked value: mostly in range, sometimes not.
      int m = fresh();
      // The masks give 0 to 127 or 0 to 511, and the optional subtraction below moves these to -64
      // to 63 or -64 to 447. So 300 overflows a u1 conversion but fits i2, and a negative value
      // fails the unsigned ones.
      line(R(m) + " <- " + (from_int ? "int_and_imm " : "long_and_imm ") + R(a.vreg) + " imm=" +
           std::to_string(chance(70) ? 0x7F : 0x1FF));
      if (chance(30))
        line(R(m) + " <- " + (from_int ? "int_sub_imm " : "long_sub_imm ") + R(m) + " imm=64");
      // Only the conversion to u8, an eight-byte integer, gives a result that counts as 64 bits
      // wide.
      bool wide_result = op.find("u8") != std::string::npos;
      Value d = define(!wide_result);
      line(R(d.vreg) + " <- " + op + " " + R(m));
      return;
    }
    bool w = chance(50);
    Value a = w ? wide() : any();
    std::string op = w ? from8[below(6)] : from4[below(6)];
    // Apart from the conversion to I4, these results enter the pool as full 64-bit values, so
    // later 64-bit operations test the extension to the whole register.
    Value d = define(op == "long_conv_to_i4");
    line(R(d.vreg) + " <- " + op + " " + R(a.vreg));
  }
  void compare_set() {
    static const char* ops[] = {"ceq", "cgt", "cgt_un", "clt", "clt_un"};
    bool w = chance(50);
    Value a = w ? wide() : any(), b = w ? wide() : any();
    // Both operands are drawn before the compare, because drawing may emit a load. define() emits
    // nothing, so the set instruction directly follows the compare whose flags it reads.
    line(std::string(w ? "lcompare " : "icompare ") + R(a.vreg) + " " + R(b.vreg));
    Value d = define(false);
    line(R(d.vreg) + " <- " + (w ? "long_" : "int_") + ops[below(5)]);
  }
  void cmov() {
    static const char* rel[] = {"eq", "ge", "gt", "le", "lt", "ne_un", "ge_un", "gt_un", "le_un", "lt_un"};
    Value a = wide(), b = wide();
    Value d = define(false);
    // The conditional move names its destination as first source too, so the register needs a
    // value beforehand. The copy goes before the compare to leave nothing between the flags and
    // their reader.
    line(R(d.vreg) + " <- move " + R(a.vreg));
    line("lcompare " + R(a.vreg) + " " + R(b.vreg));
    line(R(d.vreg) + " <- cmov_l" + rel[below(10)] + " " + R(d.vreg) + " " + R(b.vreg));
  }
  void checked_mul() {
    bool w = chance(50);
    static const char* ops64[] = {"long_mul_ovf", "long_mul_ovf_un"};
    static const char* ops32[] = {"int_mul_ovf", "int_mul_ovf_un"};
    Value a = w ? wide() : any(), b = w ? wide() : any();
    // Small factors mostly, so that most products fit.
    int m = fresh();
    // A 64-bit factor is shifted by 40 to 63 and a 32-bit one by 12 to 31. A shift of 40 leaves 24
    // significant bits, and a shift of 63 leaves just 0 or -1.
    line(R(m) + " <- " + (w ? "long_shr_imm " : "int_shr_imm ") + R(b.vreg) + " imm=" +
         std::to_string(w ? 40 + below(24) : 12 + below(20)));
    Value d = define(!w);
    line(R(d.vreg) + " <- " + (w ? ops64 : ops32)[below(2)] + " " + R(a.vreg) + " " + R(m));
  }
  void float_op() {
    // An empty pool forces a conversion from an integer, so the cases below can pick freely.
    // Unlike `ints`, this pool is not trimmed within a block.
    if (floats.empty() || chance(30)) {
      Value a = any();
      int f = fresh();
      // An I4 source must use the 32-bit conversion, as its upper half is not defined.
      bool from_long = !a.i4 && chance(50);
      line(R(f) + " <- " + (from_long ? "long_conv_to_r8 " : "int_conv_to_r8 ") + R(a.vreg));
      floats.push_back(f);
      return;
    }
    switch (below(4)) {
      case 0: {
        static const char* ops[] = {"float_add", "float_sub", "float_mul"};
        int f = fresh();
        line(R(f) + " <- " + ops[below(3)] + " " + R(pick(floats)) + " " + R(pick(floats)));
        floats.push_back(f);
        return;
      }
      case 1: {
        static const char* ops[] = {"float_ceq", "float_cgt", "float_cgt_un", "float_clt", "float_clt_un",
                                    "float_cneq", "float_cge", "float_cle"};
        Value d = define(false);
        line(R(d.vreg) + " <- " + ops[below(8)] + " " + R(pick(floats)) + " " + R(pick(floats)));
        return;
      }
      case 2: {
        Value d = define(chance(50));
        line(R(d.vreg) + " <- " + (d.i4 ? "float_conv_to_i4 " : "float_conv_to_i8 ") + R(pick(floats)));
        return;
      }
      default:
        line(cell(data_cell()) + " <- storer8_membase_reg " + R(pick(floats)));
        return;
    }
  }
  void store() {
    Value v = any();
    static const char* narrow[] = {"storei4_membase_reg", "storei2_membase_reg", "storei1_membase_reg"};
    // I4 values go out through stores of four, two or one bytes, leaving the rest of the cell as
    // it was. A full store would put the undefined upper half into the array, where compiled code
    // and interpreter could differ.
    line(cell(data_cell()) + " <- " + (v.i4 ? narrow[below(3)] : "store_membase_reg") + " " + R(v.vreg));
  }

  int var_vreg(int k) { return 16 + k; }
  // Writes a variable: a copy of a 64-bit value, or a 64-bit operation on
  // the variable itself.
  void assign_var() {
    int v = var_vreg((int)below((uint64_t)options.vars));
    Value w = wide();
    static const char* ops[] = {"long_add", "long_sub", "long_xor", "long_mul"};
    if (chance(40))
      line(R(v) + " <- move " + R(w.vreg));
    else
      line(R(v) + " <- " + ops[below(4)] + " " + R(v) + " " + R(w.vreg));
    // The variable is added without trimming, so the pool can exceed eight entries and hold the
    // same variable more than once. Both forms above leave all 64 bits defined.
    ints.push_back({v, false});
  }
  void call() {
    int t = fresh();
    // The function's address is written into the text as a decimal constant, so the text is usable
    // only in the process that generated it.
    line(R(t) + " <- i8const " + std::to_string((int64_t)(intptr_t)options.call_target));
    line("voidcall_reg " + R(t));
  }

  // Options that are off are tested before the draw and use up no random number. The 14 equal
  // cases give the plain binary operations and the immediates a double share; the cases for
  // checked multiplication and floating point turn into a binary operation or a store when
  // disabled.
  void instruction() {
    if (options.vars && chance(15))
      return assign_var();
    if (options.call_target && chance(8))
      return call();
    switch (below(14)) {
      case 0: case 1: binary64(); break;
      case 2: case 3: binary32(); break;
      case 4: shift(); break;
      case 5: case 6: immediate(); break;
      case 7: division(); break;
      case 8: conversion(); break;
      case 9: compare_set(); break;
      case 10: cmov(); break;
      case 11: if (options.checks) checked_mul(); else binary64(); break;
      case 12: if (options.floats) float_op(); else store(); break;
      default: store(); break;
    }
  }

  // Generates the bodies and successor lists first, and the block headers last, because a header
  // lists predecessors and a back edge can come from a later block. The text of a terminator and
  // its entry in `succ` must name the same blocks.
  std::string run() {
    const int n = options.blocks;  // BB0..n-1 random, BBn returns, BBn+1 exit
    std::vector<std::string> bodies((size_t)n + 2);
    std::vector<std::vector<int>> succ((size_t)n + 2);
    for (int j = 0; j < n; j++) {
      out.clear();
      ints.clear();
      floats.clear();
      base = fresh();
      // Block-local registers do not survive a block's end, so each block reloads the array's
      // address from its frame slot.
      line(R(base) + " <- load_membase [H5-72]");
      for (int k = 0; k < options.vars; k++) {
        // The first block gives each variable a value before any use. Later blocks put some
        // variables straight into the pool, so that they are also read as plain operands.
        if (j == 0)
          line(R(var_vreg(k)) + " <- load_membase " + cell(data_cell()));
        else if (chance(30))
          ints.push_back({var_vreg(k), false});
      }
      for (int i = 0; i < options.length; i++)
        instruction();
      store();
      // The terminator.
      int kind = j == n - 1 ? 0 : (int)below(6);
      if (kind == 1) {
        // Ranges from j+1 to n: with six blocks, block 2 can jump to BB3 through BB6, the last
        // being the return block.
        int t = j + 1 + (int)below((uint64_t)(n - j));
        line("br BB" + std::to_string(t));
        succ[(size_t)j] = {t};
      } else if (kind == 2 || kind == 3) {
        // Starts at j+2 so that the taken target differs from the fall-through block j+1. With six
        // blocks, block 2 branches to BB4, BB5 or BB6.
        int t = j + 2 + (int)below((uint64_t)(n - j - 1));
        if (t > n)
          t = n;
        static const char* rel[] = {"beq", "bne_un", "bge", "bgt", "ble", "blt", "bge_un", "bgt_un", "ble_un", "blt_un"};
        if (options.floats && !floats.empty() && chance(30)) {
          line("fcompare " + R(pick(floats)) + " " + R(pick(floats)));
          line(std::string("float_") + rel[below(10)] + " BB" + std::to_string(t) + " BB" + std::to_string(j + 1));
        } else {
          bool w = chance(50);
          Value a = w ? wide() : any(), b = w ? wide() : any();
          line(std::string(w ? "lcompare " : "icompare ") + R(a.vreg) + " " + R(b.vreg));
          line(std::string(w ? "long_" : "int_") + rel[below(10)] + " BB" + std::to_string(t) + " BB" +
               std::to_string(j + 1));
        }
        succ[(size_t)j] = {t, j + 1};
      } else if (kind == 4 && !(options.vars && j == 0)) {
        // With variables the first block sets them and is entered once.
        int t = options.vars ? 1 + (int)below((uint64_t)j) : (int)below((uint64_t)j + 1);
        int c = fresh();
        // All back edges share this counter, which is stored before the branch so that the next
        // one sees the new value. A budget of 3 falls to 2 and 1, both taken, then to 0, which
        // falls through; later visits go negative and fall through as well.
        line(R(c) + " <- load_membase " + cell(kRandomCfgBudgetCell));
        line(R(c) + " <- long_add_imm " + R(c) + " imm=-1");
        line(cell(kRandomCfgBudgetCell) + " <- store_membase_reg " + R(c));
        line("compare_imm " + R(c) + " imm=0");
        line("long_bgt BB" + std::to_string(t) + " BB" + std::to_string(j + 1));
        succ[(size_t)j] = {t, j + 1};
      } else if (kind == 5) {
        // A switch over the low two bits of a value: a jump table of four
        // later blocks, an indirect jump through it.
        std::vector<int> targets;
        std::string table;
        for (int k = 0; k < 4; k++) {
          targets.push_back(j + 1 + (int)below((uint64_t)(n - j)));
          table += (k ? " BB" : "BB") + std::to_string(targets.back());
        }
        Value v = any();
        int index = fresh(), address = fresh(), offset = fresh(), target = fresh();
        // The mask clears the upper half, so an I4 value can serve as index. The shift by 3 then
        // scales it to eight-byte table entries: index 2 reads at offset 16.
        line(R(index) + " <- long_and_imm " + R(v.vreg) + " imm=3");
        line(R(address) + " <- jump_table [" + table + "]");
        line(R(offset) + " <- long_shl_imm " + R(index) + " imm=3");
        line(R(address) + " <- long_add " + R(address) + " " + R(offset));
        line(R(target) + " <- load_membase [" + R(address) + "+0]");
        line("br_reg " + R(target));
        // The same block may appear several times here; the sets used for the headers reduce that
        // to one edge.
        succ[(size_t)j] = targets;
      } else {
        succ[(size_t)j] = {j + 1};
      }
      bodies[(size_t)j] = out;
    }
    int b = fresh(), r = fresh();
    bodies[(size_t)n] = "  " + R(b) + " <- load_membase [H5-72]\n  " + R(r) + " <- load_membase [" + R(b) + "+0]\n";
    // Folding by exclusive or makes a wrong bit in a single variable show up in the result, even
    // if that variable was never stored to the array.
    for (int k = 0; k < options.vars; k++) {
      int folded = fresh();
      bodies[(size_t)n] += "  " + R(folded) + " <- long_xor " + R(r) + " " + R(var_vreg(k)) + "\n";
      r = folded;
    }
    bodies[(size_t)n] += "  H0 <- move " + R(r) + "\n";
    succ[(size_t)n] = {n + 1};
    // Sets give each edge once and in ascending block order, whatever the order in which branches
    // named their targets.
    std::vector<std::set<int>> pred((size_t)n + 2);
    for (int j = 0; j <= n; j++)
      for (int s : succ[(size_t)j])
        pred[(size_t)s].insert(j);
    std::string text;
    for (int k = 0; k < options.vars; k++)
      text += "var V" + std::to_string(k) + " " + R(var_vreg(k)) + " i8 local\n";
    for (int j = 0; j <= n + 1; j++) {
      text += "BB" + std::to_string(j) + ": in(";
      bool first = true;
      for (int p : pred[(size_t)j])
        text += (first ? "BB" : " BB") + std::to_string(p), first = false;
      text += ") out(";
      std::set<int> outs(succ[(size_t)j].begin(), succ[(size_t)j].end());
      first = true;
      for (int s : outs)
        text += (first ? "BB" : " BB") + std::to_string(s), first = false;
      text += ")\n" + bodies[(size_t)j];
    }
    return text;
  }
};

}  // namespace

// Needs the parsed unit, as it walks the chain of blocks from the entry. Other instructions are
// left alone, and a second run changes nothing.
void mark_jump_tables(VexaCompile* cfg) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      if (ins->opcode == OP_JUMP_TABLE)
        ins->inst_c1 = VEXA_PATCH_INFO_SWITCH;
}

std::string random_cfg(uint64_t seed, const RandomCfgOptions& options) {
  Generator g(options, seed);
  return g.run();
}

}  // namespace vexa_test
