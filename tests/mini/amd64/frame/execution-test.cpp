// Prologs and epilogs run: methods built from a plan, prolog, a small
// hand-assembled body and the epilog, called from C++ through g++'s calling
// convention; a frame and a localloc too large for their thread's stack end
// on the guard page (the stack-overflow path); and a method single-stepped
// through prolog, body and epilog unwinds right at every stop.
#include <gtest/gtest.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <utility>

#include "mini/amd64/encoder.h"
#include "tests/mini/amd64/frame/frame-fixture.h"

namespace {

using namespace amd64;
using frame_test::Method;
using frame_test::prim;

// Code copied into executable memory.
struct Executable {
  // Owns the mapping: the destructor unmaps it, so a function pointer taken from as() is valid
  // only while this object lives.
  uint8_t* code;
  size_t size;
  explicit Executable(const Method& m) : size((size_t)m.cfg.code_length) {
    // Pages start writable for the copy and are then switched to read and execute. The bytes run
    // at another address than the one they were emitted at, so the code must not depend on its
    // position.
    code = (uint8_t*)mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    memcpy(code, m.cfg.native_code, size);
    mprotect(code, size, PROT_READ | PROT_EXEC);
  }
  ~Executable() { munmap(code, size); }
  template <typename F>
  F as() const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(code));
  }
};

// Emits prolog, the body `emit_body` writes, and the epilog.
template <typename Body>
void build(Method& m, Body emit_body) {
  // The order matters: layout comes first so that home() is settled when the body is written. Asm
  // then starts at the length the prolog left, and the body's end goes back into code_length so
  // that the epilog is appended right after it.
  m.layout();
  vexa_arch_emit_prolog(&m.cfg);
  Asm a(m.cfg.native_code, (size_t)m.cfg.code_size, (size_t)m.cfg.code_length);
  emit_body(a);
  m.cfg.code_length = (int32_t)a.pos;
  vexa_arch_emit_epilog(&m.cfg);
}

// Turns a variable's base register and offset into a memory operand, so it is of use only after
// layout().
Mem home(VexaInst* var) { return mem((Reg)var->inst_basereg, var->inst_offset); }

// ---- Arguments: sum (i + 1) * int_i + (j + 1) * double_j, as a double ----

template <size_t NI, size_t ND>
void check_argument_passing() {
  // Integers come first and doubles after them, which is why the body finds double j at args[NI +
  // j].
  std::vector<VexaType*> params(NI, prim(VEXA_TYPE_I8));
  params.insert(params.end(), ND, prim(VEXA_TYPE_R8));
  Method m(prim(VEXA_TYPE_R8), params);
  build(m, [&](Asm& a) {
    // RAX gathers the integer sum. The body overwrites RCX, itself an argument register in this
    // convention, so it reads arguments from their memory homes, never from incoming registers.
    // Weighting by position makes two swapped arguments change the result.
    a.alu(Alu::xor_, W::q, Reg::rax, Reg::rax);
    for (size_t i = 0; i < NI; i++) {
      a.mov(W::q, Reg::rcx, home(m.cfg.args[i]));
      a.imul(W::q, Reg::rcx, Reg::rcx, (int64_t)(i + 1));
      a.alu(Alu::add, W::q, Reg::rax, Reg::rcx);
    }
    // The integer sum moves to XMM0, which is both the accumulator for the doubles and the
    // register a double is returned in.
    a.sse(Sse::cvtsi2sd, Xmm::xmm0, W::q, Reg::rax);
    for (size_t j = 0; j < ND; j++) {
      a.sse(Sse::movsd, Xmm::xmm1, home(m.cfg.args[NI + j]));
      a.mov_imm64(Reg::rcx, std::bit_cast<uint64_t>((double)(j + 1)));
      a.sse(Sse::movd, Xmm::xmm2, W::q, Reg::rcx);
      a.sse(Sse::mulsd, Xmm::xmm1, Xmm::xmm2);
      a.sse(Sse::addsd, Xmm::xmm0, Xmm::xmm1);
    }
  });
  Executable e(m);
  // The index packs become the signature: the comma expression in decltype turns an index into
  // int64_t or double. Values are 1000, 1007, 1014 and so on, then 0.5, 3.5, 6.5 and so on.
  auto call = [&]<size_t... I, size_t... J>(std::index_sequence<I...>, std::index_sequence<J...>) {
    using Fn = double (*)(decltype((void)I, int64_t{})..., decltype((void)J, double{})...);
    return e.as<Fn>()((int64_t)(1000 + 7 * I)..., (double)(0.5 + 3 * J)...);
  };
  // For two integers and one double: 1000 + 2 * 1007 + 1 * 0.5 = 3014.5. The terms are small
  // multiples of one half, which a double holds exactly, so comparing for equality is sound.
  double expect = 0;
  for (size_t i = 0; i < NI; i++)
    expect += (double)((i + 1) * (1000 + 7 * i));
  for (size_t j = 0; j < ND; j++)
    expect += (double)(j + 1) * (0.5 + 3 * (double)j);
  EXPECT_EQ(call(std::make_index_sequence<NI>{}, std::make_index_sequence<ND>{}), expect)
      << NI << " integers, " << ND << " doubles";
}

template <size_t NI, size_t... ND>
void check_doubles(std::index_sequence<ND...>) {
  (check_argument_passing<NI, ND>(), ...);
}
template <size_t... NI>
void check_all(std::index_sequence<NI...>) {
  (check_doubles<NI>(std::make_index_sequence<10>{}), ...);
}

// Zero to eight integers times zero to nine doubles gives 90 signatures. Both ranges pass the six
// integer and eight vector argument registers, so stack arguments are covered too.
TEST(Execution, IntegerAndDoubleArgumentsFromCxx) { check_all(std::make_index_sequence<9>{}); }

// ---- Struct returns under the native convention ----

struct S1 { uint8_t a; };
struct S8 { int64_t a; };
struct S12 { int32_t a, b, c; };
struct S16 { int64_t a, b; };
// Over 16 bytes, so the convention returns it in a buffer whose address the caller passes.
struct S24 { int64_t a, b, c; };
// Both floats share one eightbyte and come back together in XMM0.
struct F2 { float a, b; };
struct D2 { double a, b; };
// Mixed classes: the double comes back in XMM0 and the integer in RAX.
struct DL { double a; int64_t b; };

// No byte value repeats, so a shifted or swapped half shows up. In memory the bytes run 01 to 08,
// 11 to 18, 21 to 28, enough for the largest struct here.
constexpr uint64_t kPattern[3] = {0x0807060504030201ull, 0x1817161514131211ull, 0x2827262524232221ull};

// A platform-invoke method returning the struct, whose body fills its bytes
// with kPattern.
template <typename S>
void check_struct_return(std::vector<FlatField> fields) {
  using plan_test::vt;
  Method m(vt(sizeof(S), std::move(fields)), {}, false, 0, false, true);
  m.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  build(m, [&](Asm& a) {
    CallInfo* cinfo = vexa_arch_method_call_info(&m.cfg);
    // A struct returned by address is written straight into the caller's buffer. Otherwise the
    // body fills only the home of ret and loads no return register, leaving that to the epilog.
    bool by_address = cinfo->ret.storage == ArgValuetypeAddrInIReg;
    Mem slot = by_address ? mem(Reg::rdx) : home(m.cfg.ret);
    if (by_address)
      a.mov(W::q, Reg::rdx, home(m.cfg.vret_addr));
    // Stores whole 8-byte words, so the count rounds up: 12 bytes take two stores, 16 bytes in
    // all, and the slot needs room for that.
    for (size_t q = 0; q * 8 < sizeof(S); q++) {
      a.mov_imm64(Reg::rcx, kPattern[q]);
      a.mov(W::q, Mem{slot.base, slot.index, slot.scale, 0, slot.disp + 8 * (int64_t)q}, Reg::rcx);
    }
    if (by_address)
      a.mov(W::q, Reg::rax, Reg::rdx);  // the buffer's address comes back in RAX
  });
  Executable e(m);
  S got = e.as<S (*)()>()();
  EXPECT_EQ(memcmp(&got, kPattern, sizeof(S)), 0) << sizeof(S) << "-byte struct";
}

TEST(Execution, StructReturnsMatchTheNativeConvention) {
  using plan_test::f;
  check_struct_return<S1>({f(VEXA_TYPE_U1, 0)});
  check_struct_return<S8>({f(VEXA_TYPE_I8, 0)});
  check_struct_return<S12>({f(VEXA_TYPE_I4, 0), f(VEXA_TYPE_I4, 4), f(VEXA_TYPE_I4, 8)});
  check_struct_return<S16>({f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8)});
  check_struct_return<S24>({f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8), f(VEXA_TYPE_I8, 16)});
  check_struct_return<F2>({f(VEXA_TYPE_R4, 0), f(VEXA_TYPE_R4, 4)});
  check_struct_return<D2>({f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_R8, 8)});
  check_struct_return<DL>({f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_I8, 8)});
}

// ---- The stack-overflow path ----

struct OverflowRun {
  // One call of fn(arg) on a thread of its own. The caller sets the first three fields; the thread
  // fills in the rest, with either returned or faulted set at the end.
  void (*fn)(uint64_t);
  uint64_t arg;
  size_t stack_size;
  bool returned = false;
  bool faulted = false;
  uintptr_t fault = 0, stack_low = 0, guard = 0;
};

// Points at a buffer in overflow_thread's frame. The fault is raised on the thread that caused it,
// so the handler sees that thread's own copy.
thread_local sigjmp_buf* overflow_jump;
thread_local uintptr_t overflow_address;

void on_segv(int, siginfo_t* info, void*) {
  overflow_address = (uintptr_t)info->si_addr;
  // Returning would run the faulting instruction again, so the handler leaves by jumping back into
  // overflow_thread.
  siglongjmp(*overflow_jump, 1);
}

void* overflow_thread(void* p) {
  auto* run = (OverflowRun*)p;
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  void* low;
  size_t size;
  pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_getguardsize(&attr, &run->guard);
  pthread_attr_destroy(&attr);
  run->stack_low = (uintptr_t)low;

  // The handler cannot run on the stack that has just overflowed, so it gets 64 KiB of its own.
  stack_t alt{};
  alt.ss_size = 1 << 16;
  alt.ss_sp = mmap(nullptr, alt.ss_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  sigaltstack(&alt, nullptr);
  sigjmp_buf env;
  overflow_jump = &env;
  // The nonzero second argument saves the signal mask, so the jump out of the handler also
  // unblocks SIGSEGV.
  if (sigsetjmp(env, 1) == 0) {
    run->fn(run->arg);
    run->returned = true;
  } else {
    run->faulted = true;
    run->fault = overflow_address;
  }
  // The alternate stack is switched off before its memory is unmapped, so no signal can be
  // delivered onto it afterwards.
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
  munmap(alt.ss_sp, alt.ss_size);
  return nullptr;
}

// The handler is process-wide, so it is installed before the thread starts and restored only after
// the join. SA_ONSTACK makes it use the thread's alternate stack.
void run_on_thread(OverflowRun& run) {
  struct sigaction sa {}, old{};
  sa.sa_sigaction = on_segv;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigaction(SIGSEGV, &sa, &old);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, run.stack_size);
  pthread_t t;
  pthread_create(&t, &attr, overflow_thread, &run);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
  sigaction(SIGSEGV, &old, nullptr);
}

// Accepts addresses from one guard size below the stack up to, but not including, its low end,
// counting the guard as at least 4096 bytes.
bool in_guard(const OverflowRun& run) {
  return run.fault < run.stack_low && run.fault >= run.stack_low - std::max<size_t>(run.guard, 4096);
}

TEST(Execution, LargeFrameOnSmallStackFaultsOnTheGuardPage) {
  for (bool fp : {true, false}) {
    Method m(prim(VEXA_TYPE_VOID), {prim(VEXA_TYPE_I8)});
    m.cfg.flags = fp ? VEXA_CFG_FLAG_ALLOCA : 0;
    m.layout();
    // Set between layout and prolog, so the prolog allocates 64 KiB on a 48 KiB stack. Dropping
    // RSP in one step would put the first touch about 16 KiB below the stack, beyond a one-page
    // guard; a fault inside the guard shows that pages are touched on the way down.
    m.cfg.stack_offset = 64 * 1024;
    vexa_arch_emit_prolog(&m.cfg);
    Asm a(m.cfg.native_code, (size_t)m.cfg.code_size, (size_t)m.cfg.code_length);
    a.mov(W::q, mem(Reg::rsp), Reg::rdi);  // the lowest slot of the frame
    m.cfg.code_length = (int32_t)a.pos;
    vexa_arch_emit_epilog(&m.cfg);
    Executable e(m);
    OverflowRun run{};
    run.fn = e.as<void (*)(uint64_t)>();
    run.stack_size = 48 * 1024;
    run_on_thread(run);
    EXPECT_TRUE(run.faulted) << (fp ? "frame pointer" : "no frame pointer");
    EXPECT_TRUE(in_guard(run)) << std::hex << run.fault << " stack from " << run.stack_low;
  }
}

// The caller owns the returned object. The allocation size is the method's only argument.
Executable* localloc_method(Method& m) {
  m.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  build(m, [&](Asm& a) {
    VexaInst ins{};
    ins.opcode = OP_LOCALLOC;
    ins.sreg1 = 7;  // RDI: the size argument
    ins.dreg = 0;
    // This emitter writes through a raw pointer, so Asm's position must be moved to the returned
    // end, or the next instruction would overwrite the allocation code.
    uint8_t* end = vexa_emit_stack_alloc(&m.cfg, a.buf + a.pos, &ins);
    a.pos = (size_t)(end - a.buf);
    a.mov(W::q, mem(Reg::rsp), Reg::rdi);
  });
  return new Executable(m);
}

TEST(Execution, HugeLocallocOnEightMegabyteThreadFaultsOnTheGuardPage) {
  Method m(prim(VEXA_TYPE_VOID), {prim(VEXA_TYPE_I8)});
  std::unique_ptr<Executable> e(localloc_method(m));
  OverflowRun huge{};
  huge.fn = e->as<void (*)(uint64_t)>();
  // 64 MiB against an 8 MiB stack: a single jump of RSP would land far past the guard.
  huge.arg = 64ull << 20;
  huge.stack_size = 8u << 20;
  run_on_thread(huge);
  EXPECT_TRUE(huge.faulted);
  EXPECT_TRUE(in_guard(huge)) << std::hex << huge.fault << " stack from " << huge.stack_low;

  OverflowRun fits{};
  fits.fn = e->as<void (*)(uint64_t)>();
  // The same code with 1 MiB must return normally, which also shows the epilog giving back a block
  // whose size is known only at run time.
  fits.arg = 1ull << 20;
  fits.stack_size = 8u << 20;
  run_on_thread(fits);
  EXPECT_TRUE(fits.returned);
}

// ---- Single-stepping: the unwind at every stop ----

struct StepState {
  const uint8_t* code;
  size_t size;
  const uint8_t* program;
  uint32_t program_len;
  uint8_t* epilog_start;
  bool entered = false;
  uint64_t entry_cfa = 0, entry_ra = 0, entry_rbx = 0, entry_rbp = 0, entry_r12 = 0;
  int stops = 0;
  int wrong = 0;
  std::string first_wrong;
};
// A signal handler takes no user argument, so the state of the current run is reached through this
// global.
StepState* stepping;

void on_trap(int, siginfo_t*, void* ctx) {
  auto* uc = (ucontext_t*)ctx;
  greg_t* g = uc->uc_mcontext.gregs;
  StepState& s = *stepping;
  auto ip = (const uint8_t*)g[REG_RIP];
  // Stops before the method is entered are skipped. After it, the trap flag, bit 8, is cleared in
  // the saved flags, which take effect when the handler returns.
  if (ip < s.code || ip >= s.code + s.size) {
    if (s.entered)
      g[REG_EFL] &= ~0x100;  // back in the caller: stop stepping
    return;
  }
  // The first stop inside the code comes before its first instruction runs, so RSP still points at
  // the return address and the CFA is RSP + 8.
  if (!s.entered) {
    s.entered = true;
    s.entry_cfa = (uint64_t)g[REG_RSP] + 8;
    s.entry_ra = *(uint64_t*)g[REG_RSP];
    s.entry_rbx = (uint64_t)g[REG_RBX];
    s.entry_rbp = (uint64_t)g[REG_RBP];
    s.entry_r12 = (uint64_t)g[REG_R12];
  }
  s.stops++;
  // Indexed by machine register number, with RSP at 4 and RBP at 5, unlike DWARF's order; slot 16
  // holds the instruction pointer.
  uint64_t regs[17] = {};
  regs[0] = (uint64_t)g[REG_RAX];
  regs[3] = (uint64_t)g[REG_RBX];
  regs[4] = (uint64_t)g[REG_RSP];
  regs[5] = (uint64_t)g[REG_RBP];
  regs[12] = (uint64_t)g[REG_R12];
  regs[16] = (uint64_t)g[REG_RIP];
  uint8_t* cfa = nullptr;
  bool ok = vexa_unwind_frame(s.program, s.program_len, s.code, s.code + s.size, ip, &s.epilog_start, regs, 17,
                              nullptr, 0, &cfa);
  // After the unwind, regs must hold the caller's values as captured at entry, whichever
  // instruction the method stopped at.
  if (!ok || (uint64_t)(uintptr_t)cfa != s.entry_cfa || regs[16] != s.entry_ra || regs[3] != s.entry_rbx ||
      regs[5] != s.entry_rbp || regs[12] != s.entry_r12) {
    if (!s.wrong++)
      s.first_wrong = "at +" + std::to_string(ip - s.code);
  }
}

TEST(Execution, SingleSteppedMethodUnwindsAtEveryStop) {
  for (bool fp : {false, true}) {
    Method m(prim(VEXA_TYPE_I8), {prim(VEXA_TYPE_I8)}, false, 1);
    m.cfg.flags = fp ? VEXA_CFG_FLAG_ALLOCA : 0;
    // Bits 3 and 12 mark RBX and R12 as used. The body overwrites both, so the unwinder has to
    // recover the caller's values from the frame.
    m.cfg.used_int_regs = (1u << 3) | (1u << 12);
    build(m, [&](Asm& a) {
      a.mov(W::q, Reg::rbx, home(m.cfg.args[0]));
      a.mov_imm64(Reg::r12, 0x1212);
      a.lea(W::q, Reg::rax, mem(Reg::rbx, Reg::r12, 1));
    });
    Executable e(m);
    uint32_t len = 0;
    uint8_t* program = vexa_unwind_ops_encode(m.cfg.unwind_ops, &len);
    StepState s{};
    s.code = e.code;
    s.size = e.size;
    s.program = program;
    s.program_len = len;
    // epilog_begin is an offset, rebased here onto the copy that actually runs.
    s.epilog_start = e.code + m.cfg.epilog_begin;
    stepping = &s;
    struct sigaction sa {}, old{};
    sa.sa_sigaction = on_trap;
    sa.sa_flags = SA_SIGINFO;
    sigaction(SIGTRAP, &sa, &old);
    auto fn = e.as<int64_t (*)(int64_t)>();
    int64_t result;
    // Sets the trap flag through a pushed copy of the flags; from then on the processor raises
    // SIGTRAP after each instruction.
    asm volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq" ::: "memory", "cc");
    result = fn(5);
    // Clears the same bit (-257 is the complement of 0x100) in case the handler never did, before
    // the old SIGTRAP action returns.
    asm volatile("pushfq\n\tandq $-257, (%%rsp)\n\tpopfq" ::: "memory", "cc");
    sigaction(SIGTRAP, &old, nullptr);
    vexaeg_g_free(program);
    EXPECT_EQ(result, 5 + 0x1212);
    EXPECT_TRUE(s.entered);
    // Keeps the test from passing because hardly any stops were checked.
    EXPECT_GT(s.stops, 10);
    EXPECT_EQ(s.wrong, 0) << (fp ? "frame pointer: " : "no frame pointer: ") << s.first_wrong;
  }
}

}  // namespace
