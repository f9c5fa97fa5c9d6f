// The runtime-support operations executed: atomic loads, stores and
// read-modify-write forms (exact under 2-8 threads), fences, the card-marking
// write barrier against a card table of the test's own, the safe-point poll
// and the class-initialisation check calling their helpers only when needed,
// the null probe of `this`, and `localloc` (rounding, zeroing, alignment and
// a size register that stays live).
#include <string.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "metadata/objects/runtime-vtable.h"
#include "mini/amd64/arch-services.h"
#include "tests/support/single-step-watch.h"
#include "metadata/services/jit-icall-ids.h"
#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;

// Wraps a body in one block that loads the three call arguments from the frame into R16, R17 and
// R18. The body must leave its answer in the register named by result, R19 by default, which is
// moved to H0 before the empty exit block.
std::string function3(const std::string& body, const std::string& result = "R19") {
  return "BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n"
         "  R18 <- load_membase [H5-88]\n" +
         body + "  H0 <- move " + result + "\nBB1: in(BB0) out()\n";
}

// A is deduced from the call, so callers write 0L or 5L to pass a 64-bit integer instead of an
// int. The result starts at zero, and the check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
template <class R, class... A>
R run(const JitUnit& u, A... args) {
  R r{};
  EXPECT_TRUE(u.call(nullptr, &r, args...));
  return r;
}

// Searches for an encoding as consecutive bytes, without regard to where instructions begin, so a
// sequence must be distinctive enough not to turn up inside an immediate.
bool contains(const std::vector<uint8_t>& code, std::vector<uint8_t> seq) {
  return std::search(code.begin(), code.end(), seq.begin(), seq.end()) != code.end();
}

// The stored values have the top bit of their width set, so sign and zero extension give different
// answers: the byte 0x80 must come back as -128 from the i1 form and as 128 from the u1 form.
TEST(RuntimeOps, AtomicLoadsExtendByTheirKind) {
  struct Row {
    const char* op;
    uint64_t stored;
    int64_t want;
  } rows[] = {
      {"atomic_load_i1", 0x80, -128},
      {"atomic_load_u1", 0x80, 128},
      {"atomic_load_i2", 0x8000, -32768},
      {"atomic_load_u2", 0x8000, 32768},
      {"atomic_load_i4", 0x80000000u, INT32_MIN},
      {"atomic_load_u4", 0x80000000u, 0x80000000LL},
      {"atomic_load_i8", 0x8000000000000001ull, (int64_t)0x8000000000000001ull},
  };
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function3(std::string("  R19 <- ") + row.op + " [R16+8]\n")), "") << row.op;
    // The loads use displacement 8. A load that dropped it would read the all-ones word in front,
    // which matches no expected value.
    uint64_t cell[2] = {~0ull, row.stored};
    EXPECT_EQ(run<int64_t>(u, cell, 0L, 0L), row.want) << row.op;
  }
}

TEST(RuntimeOps, AtomicStoresAndFences) {
  struct Row {
    const char* op;
    int kind;
    uint64_t want;
  } rows[] = {
      {"atomic_store_i1", 3, 0xFFFFFFFFFFFFFF34ull},
      {"atomic_store_u2", 1, 0xFFFFFFFFFFFF1234ull},
      {"atomic_store_i4", 3, 0xFFFFFFFF00001234ull},
      {"atomic_store_i8", 2, 0x1234},
  };
  for (const Row& row : rows) {
    JitUnit u;
    std::string body = std::string("  [R16+8] <- ") + row.op + " R17 backend=" + std::to_string(row.kind) +
                       "\n  R19 <- move R17\n";
    ASSERT_EQ(u.build(function3(body)), "") << row.op;
    // The target word starts as all ones, so a store that is too wide shows: 0x1234 stored as one
    // byte must leave 0xFFFFFFFFFFFFFF34.
    uint64_t cell[2] = {0, ~0ull};
    run<int64_t>(u, cell, 0x1234L, 0L);
    EXPECT_EQ(cell[1], row.want) << row.op;
    // 0F AE F0 encodes MFENCE. Ordinary x86 stores already have release ordering, so only kind 3
    // has to pay for a full fence, and the other kinds must not contain one.
    EXPECT_EQ(contains(u.bytes(), {0x0F, 0xAE, 0xF0}), row.kind == 3) << row.op << ": MFENCE only when sequential";
  }
  for (int kind : {1, 2, 3}) {
    JitUnit u;
    ASSERT_EQ(u.build(function3("  memory_barrier backend=" + std::to_string(kind) + "\n  R19 <- move R17\n")), "");
    EXPECT_EQ(contains(u.bytes(), {0x0F, 0xAE, 0xF0}), kind == 3);
  }
}

// The cell starts at 10. The add forms return the new value (10 + 5 gives 15), while exchange and
// compare-and-swap return the old one. The swap takes place only if the third argument equals the
// cell: comparing with 11 leaves 10 there.
TEST(RuntimeOps, AtomicReadModifyWrite) {
  struct Row {
    std::string body;
    int64_t a, b;  // second and third arguments
    int64_t want_result, want_cell;
  } rows[] = {
      {"  R19 <- atomic_add_i4 R16 R17\n", 5, 0, 15, 15},
      {"  R19 <- atomic_add_i4 R16 R17\n", -11, 0, -1, 0xFFFFFFFF},
      {"  R19 <- atomic_add_i8 R16 R17\n", 1LL << 40, 0, (1LL << 40) + 10, (1LL << 40) + 10},
      // The destination is the addend's register: the sum goes through R11.
      {"  H6 <- move R17\n  H7 <- move R16\n  H6 <- atomic_add_i8 H7 H6\n  R19 <- move H6\n", 7, 0, 17, 17},
      {"  R19 <- atomic_exchange_i4 R16 R17\n", 99, 0, 10, 99},
      {"  R19 <- atomic_exchange_i8 R16 R17\n", -1, 0, 10, -1},
      {"  R19 <- atomic_cas_i8 R16 R17 R18\n", 42, 10, 10, 42},
      {"  R19 <- atomic_cas_i8 R16 R17 R18\n", 42, 11, 10, 10},
      {"  R19 <- atomic_cas_i4 R16 R17 R18\n", 42, 10, 10, 42},
  };
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function3(row.body)), "") << row.body;
    int64_t cell = 10;
    int64_t got = run<int64_t>(u, &cell, row.a, row.b);
    // Four-byte forms are compared on 32 bits. Adding -11 to 10 gives -1 as a signed result, but
    // the cell, read as unsigned, is 0xFFFFFFFF, which is why the row lists two different numbers.
    bool narrow = row.body.find("_i4") != std::string::npos;
    EXPECT_EQ(narrow ? (int32_t)got : got, row.want_result) << row.body;
    EXPECT_EQ(narrow ? (uint32_t)cell : cell, row.want_cell) << row.body;
  }
}

// A lost update would leave a total short: four threads must reach exactly 3 * 20000 * 4 = 240000
// in the add counter and 80000 in the swap counter. Both units have to outlive the threads that
// run their code.
TEST(RuntimeOps, AtomicsAreExactUnderContention) {
  JitUnit add, cas;
  ASSERT_EQ(add.build(function3("  R19 <- atomic_add_i8 R16 R17\n")), "");
  ASSERT_EQ(cas.build(function3("  R19 <- atomic_cas_i4 R16 R17 R18\n")), "");
  using Add = int64_t (*)(int64_t*, int64_t, int64_t);
  using Cas = int64_t (*)(int32_t*, int64_t, int64_t);
  auto add_fn = (Add)add.entry();
  auto cas_fn = (Cas)cas.entry();
  for (int threads : {2, 4, 8}) {
    constexpr int kIters = 20000;
    int64_t counter = 0;
    int32_t cas_counter = 0;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&] {
        for (int i = 0; i < kIters; ++i) {
          add_fn(&counter, 3, 0);
          // The compiled swap returns what the cell held before, so equality with seen means this
          // thread's increment went in; otherwise it reads again and retries. A relaxed load is
          // enough, since the swap itself rejects a stale value.
          for (;;) {
            int32_t seen = __atomic_load_n(&cas_counter, __ATOMIC_RELAXED);
            if ((int32_t)cas_fn(&cas_counter, seen + 1, seen) == seen)
              break;
          }
        }
      });
    // The counters are plain variables captured by reference, so every thread must have ended
    // before they are read or leave scope.
    for (auto& th : pool)
      th.join();
    EXPECT_EQ(counter, 3LL * kIters * threads);
    EXPECT_EQ(cas_counter, kIters * threads);
  }
}

// The card table: 64 KiB of cards of 512 bytes (mask 0xFFFF).
struct CardTable {
  uint8_t cards[0x10000];
};

// The expected marks follow from comparing value and nursery start after shifting both by
// nursery_shift. In the first row both give 0x40, so the value is young. The shifted starts 0x40,
// 0x90000000 and 0x7F00000000 need ever wider constants, which is what the row names refer to.
// With the check off, an old value marks its card too.
TEST(RuntimeOps, CardTableBarrierMarksOldToYoungStores) {
  static CardTable table;
  struct Row {
    uintptr_t nursery_start;
    int nursery_shift;
    bool check;
    uintptr_t value;
    bool marked;
    const char* what;
  } rows[] = {
      {0x10000000, 22, true, 0x10000040, true, "young value, imm8/imm32 compare"},
      {0x10000000, 22, true, 0x20000040, false, "old value, check on"},
      {0x10000000, 22, false, 0x20000040, true, "old value, check off"},
      {0x900000000, 4, true, 0x900000008, true, "young value, start compared through RBX (imm32)"},
      {0x900000000, 4, true, 0x800000008, false, "old value, start through RBX (imm32)"},
      {0x7F0000000000, 8, true, 0x7F0000000080, true, "young value, start through RBX (imm64)"},
      {0x7F0000000000, 8, true, 0x7E0000000080, false, "old value, start through RBX (imm64)"},
  };
  for (const Row& row : rows) {
    memset(table.cards, 0, sizeof table.cards);
    VexaCardTableInfo info{table.cards, 9, 0xFFFF, row.nursery_start, row.nursery_shift, row.check};
    // The settings go in before the build, because the compare forms the rows are after depend on
    // these constants at compile time.
    vexa_amd64_set_card_table_info(&info);
    JitUnit u;
    ASSERT_EQ(u.build(function3("  R20 <- move R18\n  card_table_wbarrier R16 R17\n  R19 <- move R20\n")), "");
    // Only a number: the body neither loads nor stores through it. Its card is (0x7A5A00001234 >>
    // 9) & 0xFFFF = 9.
    uintptr_t address = 0x7A5A00001234;
    EXPECT_EQ(run<int64_t>(u, address, row.value, 77L), 77) << row.what << ": RBX and the live value survive";
    size_t card = (address >> 9) & 0xFFFF;
    EXPECT_EQ(table.cards[card], row.marked ? 1 : 0) << row.what;
    // Adding up the whole table also catches a mark on a wrong card or a second one.
    size_t marked = 0;
    for (uint8_t c : table.cards)
      marked += c;
    EXPECT_EQ(marked, row.marked ? 1u : 0u) << row.what;
  }
}

// Single-stepping the barrier: from the value's computation until its card
// is written, the value must stay where the conservative scan of a stopped
// thread finds it.
TEST(RuntimeOps, CardTableBarrierKeepsTheValueVisibleUntilTheCardIsWritten) {
  static CardTable table;
  struct Row {
    const char* body;
    bool check;
    const char* what;
  } rows[] = {
      {"  H2 <- long_add_imm R17 imm=64\n  card_table_wbarrier R16 H2\n", true, "value in RDX, nursery check on"},
      {"  H2 <- long_add_imm R17 imm=64\n  card_table_wbarrier R16 H2\n", false, "value in RDX, nursery check off"},
      {"  R20 <- long_add_imm R17 imm=64\n  card_table_wbarrier R16 R20\n", true, "value in another register"},
  };
  for (const Row& row : rows) {
    memset(table.cards, 0, sizeof table.cards);
    VexaCardTableInfo info{table.cards, 9, 0xFFFF, 0x10000000, 22, row.check};
    vexa_amd64_set_card_table_info(&info);
    JitUnit u;
    ASSERT_EQ(u.build(function3(std::string(row.body) + "  R19 <- move R18\n")), "") << row.what;
    uintptr_t address = 0x7A5A00001234;
    uintptr_t value = 0x10000040;  // young; the code computes it from the argument, so only it holds the value
    step_watch::ValueWatch w{u.code(), u.code() + u.code_length(), &table.cards[(address >> 9) & 0xFFFF], value};
    int64_t r = 0;
    {
      // The stepper must exist before the trap flag is set, because from then on the processor
      // traps after each instruction. The result is kept in r and checked once this scope has
      // closed.
      step_watch::Stepper stepper(&w);
      STEP_WATCH_SET_TRAP_FLAG();
      r = run<int64_t>(u, address, value - 64, 77L);
    }
    EXPECT_EQ(r, 77) << row.what;
    // These conditions give the last one its meaning: a count of zero invisible steps would also
    // come from a run in which the barrier was never stepped or the value never found.
    EXPECT_TRUE(w.entered) << row.what;
    EXPECT_EQ(table.cards[(address >> 9) & 0xFFFF], 1) << row.what;
    EXPECT_TRUE(w.seen) << row.what;
    EXPECT_EQ(w.invisible_steps, 0) << row.what << ": steps where a stopped thread would not show the value";
  }
}

std::atomic<int> poll_calls;
void fake_poll() { poll_calls++; }

TEST(RuntimeOps, SafePointPollsOnlyWhenFlagged) {
  // Registered before the build so that the compiled slow path reaches the counting function.
  vexa_test::set_jit_icall_target(VEXA_JIT_ICALL_vexa_threads_state_poll, (const void*)&fake_poll);
  JitUnit u;
  ASSERT_EQ(u.build(function3("  gc_safe_point R16\n  R19 <- move R17\n")), "");
  // The code gets the flag's address and is compiled once, so the second run shows that the flag
  // is read again at each poll.
  int32_t flag = 0;
  poll_calls = 0;
  EXPECT_EQ(run<int64_t>(u, &flag, 5L, 0L), 5);
  EXPECT_EQ(poll_calls, 0);
  flag = 1;
  EXPECT_EQ(run<int64_t>(u, &flag, 6L, 0L), 6) << "the live value survives the call";
  EXPECT_EQ(poll_calls, 1);
}

std::atomic<int> init_calls;
// Setting initialized is what lets the later runs skip the call. A version that only counted would
// be called three times.
void fake_class_init(VexaVTable* vt) {
  init_calls++;
  vt->initialized = 1;
}

TEST(RuntimeOps, ClassInitRunsOnce) {
  vexa_test::set_jit_icall_target(VEXA_JIT_ICALL_vexa_generic_class_init, (const void*)&fake_class_init);
  JitUnit u;
  ASSERT_EQ(u.build(function3("  H7 <- move R16\n  generic_class_init H7\n  R19 <- move R17\n")), "");
  VexaVTable vt;
  memset(&vt, 0, sizeof vt);
  init_calls = 0;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(run<int64_t>(u, &vt, 9L, 0L), 9);
  EXPECT_EQ(init_calls, 1);
  // 53 is the decimal displacement from the vtable pointer in RDI, so a layout change in
  // VexaVTable ahead of the tested field changes this sequence.
  EXPECT_TRUE(contains(u.bytes(), {0x40, 0xF7, 0x47, 53, 1, 0, 0, 0})) << "test dword [rdi+53], 1";
}

// A valid object has to pass first, which shows that the probe leaves the live argument alone. The
// null call then runs in the child process of EXPECT_DEATH, and the empty pattern accepts whatever
// it prints.
TEST(RuntimeOpsDeathTest, CheckThisFaultsOnNull) {
  JitUnit u;
  ASSERT_EQ(u.build(function3("  check_this R16\n  R19 <- move R17\n")), "");
  int64_t object = 0;
  EXPECT_EQ(run<int64_t>(u, &object, 4L, 0L), 4);
  auto fn = (int64_t(*)(void*, int64_t, int64_t))u.entry();
  EXPECT_DEATH(fn(nullptr, 4, 0), "");
}

// Leaves a pattern in the stack below the caller, where the next call's
// dynamic allocation lands.
__attribute__((noinline)) void dirty_stack() {
  // Volatile keeps the writes from being dropped as dead. The array is larger than the biggest
  // zeroed block below, 1000 bytes.
  volatile uint8_t junk[8192];
  for (size_t i = 0; i < sizeof junk; ++i)
    junk[i] = 0xAB;
}

TEST(RuntimeOps, LocallocRoundsZeroesAndKeepsItsSize) {
  // Result: the size register after the allocation plus the first and the
  // last words of the block (zero when zeroed).
  const std::string sum =
      "  R20 <- load_membase [R19+0]\n  R21 <- long_add R16 R20\n  R22 <- load_membase [R19+8]\n"
      "  R23 <- long_add R21 R22\n";
  // The sum reads the words at offsets 0 and 8, so 16 is the smallest size that keeps both inside
  // the block. For 20 the answer must be 20: rounding to 32 may not change the size register.
  for (int64_t size : {16, 20, 40, 100, 1000}) {
    JitUnit u;
    ASSERT_EQ(u.build(function3("  R19 <- localloc R16 flags=0x1\n" + sum, "R23")), "");
    // Must come directly before the run, or other calls could overwrite the pattern that makes
    // missing zeroing visible.
    dirty_stack();
    EXPECT_EQ(run<int64_t>(u, size, 0L, 0L), size) << size;
  }
  // The block is 16-aligned, rounded up and below the caller's frame.
  for (int64_t size : {1, 17, 33}) {
    JitUnit u;
    ASSERT_EQ(u.build(function3("  R19 <- localloc R16\n  R20 <- localloc R16\n"
                                "  R21 <- long_sub R19 R20\n  R22 <- long_add R21 R16\n",
                                "R22")),
              "");
    int64_t got = run<int64_t>(u, size, 0L, 0L);
    // The stack grows down, so the first address minus the second is the rounded size. For 17 the
    // code returns 32 + 17 = 49, and taking off the size leaves 32.
    EXPECT_EQ(got - size, (size + 15) & ~15) << "the distance of two blocks of " << size;
  }
  // With an immediate there is no size register, so the first argument is 0 and the sum is just
  // the two words. Adding the low four address bits makes the answer zero when the words are zero
  // and the block is 16-aligned.
  for (int64_t size : {24, 40, 64, 200}) {
    JitUnit u;
    ASSERT_EQ(u.build(function3("  R19 <- localloc_imm imm=" + std::to_string(size) + " flags=0x1\n" + sum +
                                    "  R24 <- long_and_imm R19 imm=15\n  R25 <- long_add R23 R24\n",
                                "R25")),
              "");
    dirty_stack();
    EXPECT_EQ(run<int64_t>(u, 0L, 0L, 0L), 0) << size;
  }
}

}  // namespace
