// The shape generator (shape-cfg.h). The method is a chain of segments, each
// a few blocks of one shape; a segment falls through into the next, and
// jumps go to the start of a later segment (or, for back edges, an earlier
// one). The return block and the exit follow the last segment.
#include "tests/mini/opt/shape-cfg.h"

#include <random>
#include <vector>

namespace opt_test {
namespace {

// kKinds is the number of kinds and bounds the random draw in run. A new kind goes before it and
// needs a case in run, and an entry in blocks_of if it takes more than one block.
enum Kind { kPlain, kEmpty, kJumpOnly, kJumpOn, kDiamond, kTriangle, kFolded, kRangeCheck, kLoop, kKinds };

// These counts must agree with the block indexes that the builders use. A count that is too small
// would let a builder write into the blocks of the next segment.
int blocks_of(Kind k) {
  switch (k) {
    case kDiamond: case kRangeCheck: return 4;
    case kTriangle: case kFolded: return 3;
    default: return 1;
  }
}

// Builders fill in the body and the successors only. The in lists are worked out from succ when
// the text is printed, so a jump must be written both as a branch line and as a succ entry.
struct Block {
  std::string body;
  std::vector<int> succ;  // in branch order: true target first
  std::string extra;      // header flags
};

// Builds one method and prints it. Every choice comes from the one generator in a fixed order, so
// adding or moving a draw changes the methods of existing seeds. An object is good for one run,
// since starts and next_vreg are not reset.
struct Shapes {
  std::mt19937_64 rng;
  std::vector<Block> blocks;
  std::vector<int> starts;  // first block of each segment; then the return block
  int next_vreg = 16;

  explicit Shapes(uint64_t seed) : rng(seed) {}
  // A bound of zero gives 0 without using up a draw.
  uint64_t below(uint64_t n) { return n ? rng() % n : 0; }
  bool chance(int percent) { return (int)below(100) < percent; }
  static std::string R(int v) { return "R" + std::to_string(v); }
  static std::string B(int b) { return "BB" + std::to_string(b); }
  int fresh() { return next_vreg++; }
  static void line(Block& b, const std::string& s) { b.body += "  " + s + "\n"; }
  // Each block loads the data pointer again for itself, so no base register has to live across
  // blocks.
  int base(Block& b) {
    int r = fresh();
    line(b, R(r) + " <- load_membase [H5-72]");
    return r;
  }
  // Cells are 8 bytes wide: cell(16, 3) gives [R16+24].
  static std::string cell(int base, int k) { return "[" + R(base) + "+" + std::to_string(8 * k) + "]"; }
  // Gives 0 to 14. Cell 15 holds the count that loop() runs down, and a random store there could
  // keep a back edge going.
  int data_cell() { return (int)below(15); }
  int load(Block& b, int base_reg, bool i4) {
    int r = fresh();
    line(b, R(r) + " <- " + (i4 ? "loadi4_membase " : "load_membase ") + cell(base_reg, data_cell()));
    return r;
  }
  // An I4 value's upper half is undefined: only its low half is stored.
  void store(Block& b, int base_reg, int value, bool wide = true) {
    line(b, cell(base_reg, data_cell()) + (wide ? " <- store_membase_reg " : " <- storei4_membase_reg ") + R(value));
  }
  // A later segment's start (or the return block).
  int later(size_t segment) {
    // The range is never empty, because starts ends with the return block: for the last segment
    // that is the only choice. Targets always lie ahead, so these jumps cannot form a cycle.
    size_t from = segment + 1;
    return starts[from + below(starts.size() - from)];
  }
  // The value of one arm of an assignment: a constant or a simple operation.
  std::string arm_value(int x, int y, bool wide) {
    // Returns only the right-hand side, and the caller puts the destination in front. Constants
    // run from -3 to 3. Both x and y must already be defined in the head.
    switch (below(4)) {
      case 0: return (wide ? "i8const " : "iconst ") + std::to_string((int64_t)below(7) - 3);
      case 1: return (wide ? "long_add_imm " : "int_add_imm ") + R(x) + " imm=" + std::to_string(below(9));
      case 2: return (wide ? "long_sub " : "int_sub ") + R(x) + " " + R(y);
      default: return "move " + R(y);
    }
  }
  static const char* relation(uint64_t k) {
    static const char* rel[] = {"beq", "bne_un", "bge", "bgt", "ble", "blt", "bge_un", "bgt_un", "ble_un", "blt_un"};
    return rel[k % 10];
  }

  // Adds no branch and leaves succ unset, so callers can append a jump or let the block fall
  // through.
  void plain(Block& b) {
    int bs = base(b);
    int a = load(b, bs, chance(50)), c = load(b, bs, false);
    int d = fresh();
    static const char* ops[] = {"long_add", "long_sub", "long_mul", "long_xor"};
    line(b, R(d) + " <- " + ops[below(4)] + " " + R(a) + " " + R(c));
    store(b, bs, d);
  }

  // head: compare x y, branch; arms assign d; join stores d.
  void diamond(int first, size_t segment) {
    // The layout is head, false arm, true arm, join. The false arm needs an explicit branch
    // because the true arm lies between it and the join, while the true arm falls through.
    Block &head = blocks[(size_t)first], &f = blocks[(size_t)first + 1], &t = blocks[(size_t)first + 2],
          &join = blocks[(size_t)first + 3];
    int bs = base(head);
    bool wide = chance(50);
    int x = load(head, bs, !wide), y = load(head, bs, !wide);
    int d = chance(15) ? x : fresh();  // sometimes the assigned value is a compared one
    line(head, std::string(wide ? "lcompare " : "icompare ") + R(x) + " " + R(y));
    line(head, std::string(wide ? "long_" : "int_") + relation(below(10)) + " " + B(first + 2) + " " + B(first + 1));
    head.succ = {first + 2, first + 1};
    line(f, R(d) + " <- " + arm_value(x, y, wide));
    if (chance(10))
      line(f, R(d) + " <- int_add_imm " + R(d) + " imm=1");  // two instructions: not converted
    if (chance(10)) {
      int b2 = base(f);
      store(f, b2, x, wide);  // a store: not converted
    }
    line(f, "br " + B(first + 3));
    f.succ = {first + 3};
    line(t, R(d) + " <- " + arm_value(x, y, wide));
    t.succ = {first + 3};
    int jb = base(join);
    // The join stores d, so a wrong choice of arm shows in the data array. The width follows the
    // compare, because a narrow d has a defined low half only.
    store(join, jb, d, wide);
    // One past the last block of this shape, which is the start of the next segment or the return
    // block.
    join.succ = {first + 4};
    (void)segment;
  }

  // head: d from memory, branch around (or into) the code block C; join stores d.
  void triangle(int first) {
    Block &head = blocks[(size_t)first], &c = blocks[(size_t)first + 1], &join = blocks[(size_t)first + 2];
    int bs = base(head);
    bool wide = chance(50);
    int x = load(head, bs, !wide), y = load(head, bs, !wide);
    // d is loaded in the head so that it has a value on the path that skips the code block.
    int d = load(head, bs, !wide);
    line(head, std::string(wide ? "lcompare " : "icompare ") + R(x) + " " + R(y));
    // The code block always follows the head, but it is entered either on the false edge or on the
    // true edge. In the second form the false edge goes to the join, which is not the next block.
    bool code_is_false = chance(50);
    std::string rel = std::string(wide ? "long_" : "int_") + relation(below(10));
    if (code_is_false) {
      line(head, rel + " " + B(first + 2) + " " + B(first + 1));
      head.succ = {first + 2, first + 1};
    } else {
      line(head, rel + " " + B(first + 1) + " " + B(first + 2));
      head.succ = {first + 1, first + 2};
    }
    line(c, R(d) + " <- " + arm_value(x, y, wide));
    c.succ = {first + 2};
    int jb = base(join);
    store(join, jb, d, wide);
    join.succ = {first + 3};
  }

  // A compare of two constants whose branch carries the folder's verdict.
  void folded(int first, int after) {
    Block &head = blocks[(size_t)first], &f = blocks[(size_t)first + 1], &t = blocks[(size_t)first + 2];
    int a = fresh();
    int64_t va = (int64_t)below(5), vb = (int64_t)below(5);
    line(head, R(a) + " <- iconst " + std::to_string(va));
    line(head, "icompare_imm " + R(a) + " imm=" + std::to_string(vb));
    static const char* rel[] = {"beq", "blt", "bgt"};
    uint64_t k = below(3);
    // The flag must agree with the constants: 2 blt 4 is taken and gets 0x8, while 2 bgt 4 is not
    // taken and gets 0x10.
    bool taken = k == 0 ? va == vb : k == 1 ? va < vb : va > vb;
    line(head, std::string("int_") + rel[k] + " " + B(first + 2) + " " + B(first + 1) +
                   (taken ? " flags=0x8" : " flags=0x10"));
    head.succ = {first + 2, first + 1};
    plain(f);
    line(f, "br " + B(after));
    // The false side jumps to a later segment and the true side falls through to the next one, so
    // the two sides need not meet at once.
    f.succ = {after};
    plain(t);
    t.succ = {first + 3};
  }

  // x < 0 || x > limit (or x >= limit) leaves for T, else N.
  void range_check(int first) {
    Block &bb = blocks[(size_t)first], &bbn = blocks[(size_t)first + 1], &t = blocks[(size_t)first + 2],
          &n = blocks[(size_t)first + 3];
    int bs = base(bb);
    bool wide = chance(50);
    int x = load(bb, bs, !wide);
    if (chance(50)) {  // small values, so that both exits are taken
      int m = fresh();
      // Both shifts keep 9 bits, 64 - 55 or 32 - 23, so the shifted value lies between -256 and
      // 255.
      line(bb, R(m) + " <- " + (wide ? "long_shr_imm " : "int_shr_imm ") + R(x) + " imm=" + (wide ? "55" : "23"));
      x = m;
    }
    line(bb, std::string(wide ? "lcompare_imm " : "icompare_imm ") + R(x) + " imm=0");
    line(bb, std::string(wide ? "long_blt " : "int_blt ") + B(first + 2) + " " + B(first + 1));
    bb.succ = {first + 2, first + 1};
    // Limits run from -20 to 279. Below zero, every value that passes the first test leaves by the
    // second; from 255 up, no shifted value does.
    int64_t limit = (int64_t)below(300) - 20;
    line(bbn, std::string(wide ? "lcompare_imm " : "icompare_imm ") + R(x) + " imm=" + std::to_string(limit));
    // Both forms leave for T when x > limit. The second states the opposite relation with its
    // targets swapped, so the exit is the false edge.
    if (chance(50)) {
      line(bbn, std::string(wide ? "long_bgt " : "int_bgt ") + B(first + 2) + " " + B(first + 3));
      bbn.succ = {first + 2, first + 3};
    } else {
      line(bbn, std::string(wide ? "long_ble " : "int_ble ") + B(first + 3) + " " + B(first + 2));
      bbn.succ = {first + 3, first + 2};
    }
    int tb = base(t);
    // T stores the constant 1 and N stores x, so the exit that was taken can be seen in the data.
    line(t, cell(tb, data_cell()) + " <- store_membase_imm imm=1");
    line(t, "br " + B(first + 4));
    t.succ = {first + 4};
    int nb = base(n);
    store(n, nb, x, wide);
    n.succ = {first + 4};
  }

  void loop(Block& b, int self, size_t segment) {
    // Any segment start up to and including this one, so the block may also loop to itself.
    int target = starts[below(segment + 1)];
    int bs = base(b), c = fresh();
    // The count lives in memory and is shared by all loops of the method, which bounds the back
    // edges taken in total. Starting from 4, the branch is taken at 3, 2 and 1 and falls through
    // at 0; later visits find it negative and fall through as well.
    line(b, R(c) + " <- load_membase " + cell(bs, 15));
    line(b, R(c) + " <- long_add_imm " + R(c) + " imm=-1");
    line(b, cell(bs, 15) + " <- store_membase_reg " + R(c));
    line(b, "compare_imm " + R(c) + " imm=0");
    line(b, "long_bgt " + B(target) + " " + B(self + 1));
    b.succ = {target, self + 1};
  }

  std::string run(int segments) {
    std::vector<Kind> kinds;
    int total = 0;
    for (int s = 0; s < segments; s++) {
      // The first segment is always plain, so the method opens with real work and not with an
      // empty block or a jump.
      kinds.push_back(s == 0 ? kPlain : (Kind)below(kKinds));
      starts.push_back(total);
      total += blocks_of(kinds.back());
    }
    starts.push_back(total);  // the return block
    // Room for the return block and the exit as well. The size is fixed before any builder runs,
    // because the builders hold references into the vector that a resize would invalidate.
    blocks.resize((size_t)total + 2);
    for (size_t s = 0; s < kinds.size(); s++) {
      int first = starts[s];
      Block& b = blocks[(size_t)first];
      switch (kinds[s]) {
        case kPlain: plain(b); b.succ = {first + 1}; break;
        case kEmpty:
          if (chance(50))
            line(b, "nop");
          b.succ = {first + 1};
          break;
        case kJumpOnly: {
          int t = later(s);
          line(b, "br " + B(t));
          b.succ = {t};
          break;
        }
        case kJumpOn: {
          plain(b);
          int t = later(s);
          line(b, "br " + B(t));
          b.succ = {t};
          break;
        }
        case kDiamond: diamond(first, s); break;
        case kTriangle: triangle(first); break;
        case kFolded: folded(first, later(s)); break;
        case kRangeCheck: range_check(first); break;
        case kLoop: loop(b, first, s); break;
        default: break;
      }
    }
    Block& ret = blocks[(size_t)total];
    int bs = base(ret), r = fresh();
    // Cell 0 becomes the return value through H0, so an earlier store to that cell also shows in
    // the result.
    line(ret, R(r) + " <- load_membase " + cell(bs, 0));
    line(ret, "H0 <- move " + R(r));
    ret.succ = {total + 1};
    blocks[(size_t)total + 1].extra = " exit";

    // Predecessors can be gathered only now that every segment has set its successors, since jumps
    // go both forward and back.
    std::vector<std::vector<int>> pred(blocks.size());
    for (size_t j = 0; j < blocks.size(); j++)
      for (int s : blocks[j].succ)
        pred[(size_t)s].push_back((int)j);
    std::string text;
    for (size_t j = 0; j < blocks.size(); j++) {
      text += B((int)j) + ": in(";
      for (size_t k = 0; k < pred[j].size(); k++)
        text += (k ? " " : "") + B(pred[j][k]);
      text += ") out(";
      // A successor named twice is listed once in out, and the branch order is kept.
      std::vector<int> seen;
      for (int s : blocks[j].succ) {
        bool dup = false;
        for (int o : seen)
          dup |= o == s;
        if (dup)
          continue;
        text += (seen.empty() ? "" : " ") + B(s);
        seen.push_back(s);
      }
      text += ")" + blocks[j].extra + "\n" + blocks[j].body;
    }
    return text;
  }
};

}  // namespace

// A new object for each call, so the same seed and segment count give the same text.
std::string shape_cfg(uint64_t seed, int segments) { return Shapes(seed).run(segments); }

}  // namespace opt_test
