// The exception stubs executed (restore_context, call_filter, a throw stub
// through its stack-argument callee into a fake dispatcher and back out
// through restore_context), the throw functions' trace-word rules, one-frame
// unwinding through the two LMF forms and through a method's unwind program,
// the async-callback set-up and the IDIV overflow decoder (constructed
// contexts and real SIGFPEs).
#include <setjmp.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <climits>
#include <vector>

#include "mini/amd64/encoder.h"
#include "mini/amd64/exceptions.h"
#include "mini/base/jit-info.h"

extern "C" {
// Runs code(arg) with RBX, RBP and R12-R15 saved; the code never returns but
// ends at test_landing, which records every register and comes back here.
void test_run_until_landing(void* code, void* arg);
// Not called as a function: its address is placed in a context's RIP and reached by a jump. It
// therefore needs no valid return address on the stack it arrives on.
void test_landing(void);
// Indexed by the VEXA_CTX_ register numbers, which the byte offsets in the assembly below must
// match: RSP is slot 4, hence +32. The landing fills slots 0 to 15. C linkage keeps the names as
// the assembly spells them.
uint64_t test_landed[VEXA_CTX_GREG_COUNT];
// The way back to the test's own stack. There is one slot, so a run must not start inside another.
uint64_t test_saved_sp;
// A handler block for call_filter: records its registers, returns 42.
void test_filter_handler(void);
// Filled in the order RBP, RBX, R12 to R15, RAX, RSP, which is not the order of the context's
// registers.
uint64_t test_filter_seen[8];
}

// The runner moves the code pointer to RAX before RDI is overwritten with the argument, and jumps
// so that no return address is pushed. The landing stores the registers before it touches any of
// them, reloads the saved RSP, pops in reverse order and returns to the runner's caller. The
// filter handler zeroes RBX and R12 on purpose, so that a stub which copied them back into the
// context would be noticed.
asm(R"(
  .text
  .globl test_run_until_landing
test_run_until_landing:
  push %rbx
  push %rbp
  push %r12
  push %r13
  push %r14
  push %r15
  movq %rsp, test_saved_sp(%rip)
  movq %rdi, %rax
  movq %rsi, %rdi
  jmp *%rax

  .globl test_landing
test_landing:
  movq %rax, test_landed+0(%rip)
  movq %rcx, test_landed+8(%rip)
  movq %rdx, test_landed+16(%rip)
  movq %rbx, test_landed+24(%rip)
  movq %rsp, test_landed+32(%rip)
  movq %rbp, test_landed+40(%rip)
  movq %rsi, test_landed+48(%rip)
  movq %rdi, test_landed+56(%rip)
  movq %r8, test_landed+64(%rip)
  movq %r9, test_landed+72(%rip)
  movq %r10, test_landed+80(%rip)
  movq %r11, test_landed+88(%rip)
  movq %r12, test_landed+96(%rip)
  movq %r13, test_landed+104(%rip)
  movq %r14, test_landed+112(%rip)
  movq %r15, test_landed+120(%rip)
  movq test_saved_sp(%rip), %rsp
  pop %r15
  pop %r14
  pop %r13
  pop %r12
  pop %rbp
  pop %rbx
  ret

  .globl test_filter_handler
test_filter_handler:
  movq %rbp, test_filter_seen+0(%rip)
  movq %rbx, test_filter_seen+8(%rip)
  movq %r12, test_filter_seen+16(%rip)
  movq %r13, test_filter_seen+24(%rip)
  movq %r14, test_filter_seen+32(%rip)
  movq %r15, test_filter_seen+40(%rip)
  movq %rax, test_filter_seen+48(%rip)
  movq %rsp, test_filter_seen+56(%rip)
  movq $0, %rbx
  movq $0, %r12
  movl $42, %eax
  ret
)");

namespace {

using amd64::Asm;
using amd64::Reg;
using amd64::W;

// One page of executable memory per test.
struct CodePage {
  // The tests divide the page by fixed offsets: restore_context at 0, the filter stub at 256, a
  // throw stub at 512, the thrower at 1024 and the faulting probe at 2048. A stub that outgrows
  // its slot would overwrite the next one.
  uint8_t* p;
  CodePage() {
    // Writable and executable at once, because the tests emit code and run it in the same mapping,
    // some of them repeatedly.
    p = static_cast<uint8_t*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(p, MAP_FAILED);
  }
  ~CodePage() { munmap(p, 4096); }
};

// The fake dispatcher: records what it was handed, then resumes at the
// landing on the thrower's own stack through the real restore_context stub.
struct Dispatch {
  // A copy, since the context handed in belongs to the caller, whose frame is given up when
  // control resumes elsewhere.
  VexaContext seen;
  VexaObject* exc;
  int handled;
  // Set by SetUp to the generated stub, so that a dispatch ends through the code under test.
  void (*restore_stub)(VexaContext*);
  uint32_t token;
  std::vector<int> trace_calls;
} dispatch;

// Only records and returns; the jump back to the test happens later, in fake_restore_context. The
// counter lets a test tell one dispatch from none or several.
void fake_handle_exception(VexaContext* ctx, VexaObject* exc) {
  dispatch.seen = *ctx;
  dispatch.exc = exc;
  dispatch.handled++;
}
void fake_restore_context(VexaContext* ctx) {
  // Only RIP is replaced. RSP and the other registers stay those of the dispatched context, which
  // lets the tests check that the landing is reached on the thrower's stack.
  VexaContext resume = *ctx;
  resume.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)test_landing;
#if defined(__SANITIZE_ADDRESS__)
  // The stub jumps away without unwinding the frames in between; this call lets AddressSanitizer
  // clear their stack poison, which would otherwise cause false reports when the stack is reused.
  __asan_handle_no_return();  // this frame is abandoned too
#endif
  dispatch.restore_stub(&resume);
}
// Passed around as a VexaObject pointer and cast back in fake_exception_trace, the one place here
// that turns such a pointer into its fields.
struct FakeException {
  void* trace_ips;
  void* stack_trace;
  int32_t keep_trace;
  bool is_exception;
};
// Hands out pointers to the live fields, so the throw code changes the test's object in place. For
// a non-exception it returns false and leaves the outputs unset.
bool fake_exception_trace(VexaObject* obj, void** words[2], int32_t** keep) {
  auto* e = reinterpret_cast<FakeException*>(obj);
  if (!e->is_exception)
    return false;
  words[0] = &e->trace_ips;
  words[1] = &e->stack_trace;
  *keep = &e->keep_trace;
  return true;
}
FakeException corlib_exception{};
// Records the token as received and returns a fixed object; the test compares its address and
// nothing in it.
VexaObject* fake_from_token(uint32_t token) {
  dispatch.token = token;
  return reinterpret_cast<VexaObject*>(&corlib_exception);
}

// Code range of the one fake method the JIT-info lookup knows.
uint8_t fake_method_code[64];
// Returns the same record on each call, so tests can compare pointers. Flags set on it outlast a
// test, which is why the test that changes them puts them back. calloc leaves the other fields
// zero.
VexaJitInfo* fake_ji() {
  static VexaJitInfo* ji = [] {
    auto* j = static_cast<VexaJitInfo*>(calloc(1, sizeof(VexaJitInfo)));
    j->code_start = fake_method_code;
    j->code_size = sizeof fake_method_code;
    return j;
  }();
  return ji;
}
// The range is half open: offset 63 is inside the method and offset 64 is not. The bytes are never
// run; they only provide addresses for the lookup.
VexaJitInfo* fake_find(const void* ip) {
  auto* p = static_cast<const uint8_t*>(ip);
  return p >= fake_method_code && p < fake_method_code + sizeof fake_method_code ? fake_ji() : nullptr;
}
uint8_t fake_unwind_bytes[4];
// The contents do not matter, because fake_unwind_program ignores them; the tests check just the
// pointer and the length.
uint8_t* fake_get_unwind(VexaJitInfo*, uint32_t* len) {
  *len = sizeof fake_unwind_bytes;
  return fake_unwind_bytes;
}
uint32_t fake_epilog_size(VexaJitInfo*) { return 5; }
// A frame of the shape push rbp; mov rbp, rsp: the caller's RBP at [RBP],
// the return address above it.
uint8_t* seen_epilog;
bool fake_unwind_program(const uint8_t*, uint32_t, uint8_t*, uint8_t*, uint8_t*, uint8_t** epilog, uint64_t* regs,
                         int nregs, uint64_t**, int, uint8_t** cfa) {
  // Kept so that a test can see whether an epilog address was passed. A null argument is recorded
  // as null.
  seen_epilog = epilog ? *epilog : nullptr;
  if (nregs != VEXA_CTX_GREG_COUNT || !regs[VEXA_CTX_RBP])
    return false;
  // The frame address is taken before regs[RBP] is overwritten with the caller's value. After the
  // saved RBP and the return address are read, the frame address plus 16 is the CFA, the caller's
  // RSP after the return.
  auto* frame = reinterpret_cast<uint64_t*>(regs[VEXA_CTX_RBP]);
  regs[VEXA_CTX_RBP] = frame[0];
  regs[VEXA_CTX_RIP] = frame[1];
  *cfa = reinterpret_cast<uint8_t*>(frame + 2);
  return true;
}
// Stands in for the per-thread context; a test reads it after a fault to see that the faulting
// state was stored.
VexaContext tls_context;
VexaContext* fake_thread_context() { return &tls_context; }
void* fake_enter(const char*) { return nullptr; }
void fake_leave(void*) {}
void fake_resume_unwind(VexaContext* ctx) { fake_handle_exception(ctx, nullptr); fake_restore_context(ctx); }

// Installs the fakes above as the runtime's services and emits a real restore_context stub before
// each test. The tests then run generated code that goes through these services and ends at
// test_landing.
class ExceptionStubs : public ::testing::Test {
 protected:
  CodePage page;
  void (*restore)(VexaContext*) = nullptr;

  void SetUp() override {
    VexaAmd64ExceptionServices s{};
    s.handle_exception = fake_handle_exception;
    s.restore_context = fake_restore_context;
    s.resume_unwind = fake_resume_unwind;
    s.exception_trace = fake_exception_trace;
    s.exception_from_corlib_token = fake_from_token;
    s.find_jit_info = fake_find;
    s.get_unwind_info = fake_get_unwind;
    s.get_epilog_size = fake_epilog_size;
    s.unwind_program = fake_unwind_program;
    s.thread_context = fake_thread_context;
    s.enter_gc_unsafe = fake_enter;
    s.leave_gc_unsafe = fake_leave;
    vexa_amd64_set_exception_services(&s);
    size_t n = vexa_amd64_emit_restore_context(page.p, VEXA_RESTORE_CONTEXT_SIZE);
    // Pins the exact length of the stub, so a change to its encoding shows up here first.
    EXPECT_EQ(n, 63u);
    restore = reinterpret_cast<void (*)(VexaContext*)>(page.p);
    // The whole record is reset first; assigning restore_stub before this line would lose it.
    dispatch = Dispatch{};
    dispatch.restore_stub = restore;
    // Clears what an earlier test left, so that stale values cannot satisfy a check.
    memset(test_landed, 0, sizeof test_landed);
  }
};

TEST_F(ExceptionStubs, RestoreContextLoadsItsRegistersAndJumps) {
  VexaContext ctx{};
  // Every register gets its own value, so a swapped pair is caught as well as a missing load. RSP
  // is replaced below by a real stack address.
  for (int r = 0; r < 16; ++r)
    ctx.gregs[r] = 0x1000 + r;
  alignas(16) uint8_t stack[4096];
  ctx.gregs[VEXA_CTX_RSP] = (uint64_t)(uintptr_t)(stack + sizeof stack - 16);
  ctx.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)test_landing;
  test_run_until_landing((void*)restore, &ctx);
  // RSP and R11 are checked separately below. R8 to R10 are not compared, so this test makes no
  // promise about them.
  for (int r : {VEXA_CTX_RAX, VEXA_CTX_RCX, VEXA_CTX_RDX, VEXA_CTX_RBX, VEXA_CTX_RBP, VEXA_CTX_RSI, VEXA_CTX_RDI,
                VEXA_CTX_R12, VEXA_CTX_R13, VEXA_CTX_R14, VEXA_CTX_R15})
    EXPECT_EQ(test_landed[r], ctx.gregs[r]) << "register " << r;
  EXPECT_EQ(test_landed[VEXA_CTX_RSP], ctx.gregs[VEXA_CTX_RSP]);
  EXPECT_EQ(test_landed[VEXA_CTX_R11], (uint64_t)(uintptr_t)test_landing) << "the jump goes through R11";
}

TEST_F(ExceptionStubs, CallFilterRunsTheHandlerInTheContextsFrame) {
  // Offset 256 leaves the 63-byte restore stub at the page's start intact.
  uint8_t* stub = page.p + 256;
  EXPECT_EQ(vexa_amd64_emit_call_filter(stub, VEXA_CALL_FILTER_SIZE), 57u);
  VexaContext ctx{};
  ctx.gregs[VEXA_CTX_RAX] = 0xE0;  // the exception handed to the block
  ctx.gregs[VEXA_CTX_RBP] = 0xBB;
  ctx.gregs[VEXA_CTX_RBX] = 0xB1;
  for (int r = VEXA_CTX_R12; r <= VEXA_CTX_R15; ++r)
    ctx.gregs[r] = 0xC0 + r;
  auto call_filter = reinterpret_cast<uint64_t (*)(VexaContext*, void*)>(stub);
  // The handler's 32-bit move into EAX clears the upper half of RAX, so the full 64-bit result
  // equals 42.
  EXPECT_EQ(call_filter(&ctx, (void*)test_filter_handler), 42u);
  EXPECT_EQ(test_filter_seen[0], 0xBBu);
  EXPECT_EQ(test_filter_seen[1], 0xB1u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(test_filter_seen[2 + i], 0xC0u + VEXA_CTX_R12 + i);
  EXPECT_EQ(test_filter_seen[6], 0xE0u);
  // This differs from an ordinary function entry, where RSP is 8 past a multiple of 16.
  EXPECT_EQ(test_filter_seen[7] % 16, 0u) << "the block sees RSP 16-aligned with its return address pushed";
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RBX], 0xB1u) << "the handler's registers are not written back";
}

// A thrower: sets recognisable callee-saved registers, then calls the stub.
size_t emit_thrower(uint8_t* buf, const uint8_t* stub, uint64_t rdi, uint64_t rsi) {
  // Emits code that loads the stub's two arguments and calls it. R11 carries the stub's address
  // because RDI and RSI are taken by the arguments, and a call through a register reaches any
  // address.
  Asm a(buf, 128);
  a.mov_imm64(Reg::rbx, 0x3333);
  a.mov_imm64(Reg::r12, 0x1212);
  a.mov_imm64(Reg::r15, 0x1515);
  a.mov_imm64(Reg::rdi, rdi);
  a.mov_imm64(Reg::rsi, rsi);
  a.mov_imm64(Reg::r11, (uint64_t)(uintptr_t)stub);
  a.call(Reg::r11);
  return a.pos;  // the return address's offset
}

TEST_F(ExceptionStubs, ThrowStubDispatchesTheThrowersContext) {
  struct Case {
    VexaThrowStubKind kind;
    // The trace rules: a throw clears both trace words if the keep flag is 0 and leaves them if it
    // is 1, a plain rethrow changes nothing, and the preserving rethrow sets the flag without
    // clearing.
    int32_t keep_before;
    bool cleared;
    int32_t keep_after;
  } cases[] = {
      {VEXA_THROW_EXCEPTION, 0, true, 0},
      {VEXA_THROW_EXCEPTION, 1, false, 1},
      {VEXA_RETHROW_EXCEPTION, 0, false, 0},
      {VEXA_RETHROW_PRESERVE_EXCEPTION, 0, false, 1},
  };
  for (const Case& c : cases) {
    uint8_t* stub = page.p + 512;
    uint8_t* thrower = page.p + 1024;
    size_t len = vexa_amd64_emit_throw_stub(stub, VEXA_THROW_STUB_SIZE, c.kind, nullptr);
    EXPECT_LE(len, (size_t)VEXA_THROW_STUB_SIZE);
    // The pointers 1 and 2 are markers that are only compared or cleared, never followed.
    FakeException e{(void*)1, (void*)2, c.keep_before, true};
    size_t ret_off = emit_thrower(thrower, stub, (uint64_t)(uintptr_t)&e, 0);
    // The four cases share one fixture, so the counter must return to 0 for the check for exactly
    // one dispatch to hold.
    dispatch.handled = 0;
    alignas(16) uint8_t stack[8192];
    VexaContext start{};
    start.gregs[VEXA_CTX_RSP] = (uint64_t)(uintptr_t)(stack + sizeof stack - 8);
    start.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)thrower;
    // The restore stub doubles as the way in: it loads start, which puts the thrower on its own
    // stack. Control then passes through the throw stub and the fake dispatcher, and the same
    // restore stub leads to the landing.
    test_run_until_landing((void*)restore, &start);
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(dispatch.handled, 1);
    EXPECT_EQ(dispatch.exc, reinterpret_cast<VexaObject*>(&e));
    // The reported address is the return address minus 1, which lies inside the call. A lookup
    // thus finds the calling instruction even if the call is the last one of its range.
    EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)(thrower + ret_off - 1));
    EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_RSP], start.gregs[VEXA_CTX_RSP]) << "the thrower's RSP after return";
    EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_RBX], 0x3333u);
    EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_R12], 0x1212u);
    EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_R15], 0x1515u);
    EXPECT_EQ(test_landed[VEXA_CTX_RSP], start.gregs[VEXA_CTX_RSP]) << "resumed on the thrower's stack";
    EXPECT_EQ(e.trace_ips == nullptr, c.cleared);
    EXPECT_EQ(e.stack_trace == nullptr, c.cleared);
    EXPECT_EQ(e.keep_trace, c.keep_after);
  }
}

TEST_F(ExceptionStubs, ThrowStubUnwindSteps) {
  // Depends on the kinds being consecutive enum values. A kind added after the last one named here
  // is not covered until the bound is moved.
  for (int kind = VEXA_THROW_EXCEPTION; kind <= VEXA_LLVM_RESUME_UNWIND; ++kind) {
    uint8_t buf[VEXA_THROW_STUB_SIZE];
    VexaAmd64UnwindOps u{};
    vexa_amd64_emit_throw_stub(buf, sizeof buf, (VexaThrowStubKind)kind, &u);
    ASSERT_EQ(u.count, 3);
    // At entry the CFA is RSP + 8 and the return address lies at CFA - 8. From offset 7 the CFA is
    // RSP + 480, meaning the stub has lowered RSP by 472. A change of its frame size must change
    // this step too.
    EXPECT_EQ(u.ops[0].op, DW_CFA_def_cfa);
    EXPECT_EQ(u.ops[0].reg, VEXA_CTX_RSP);
    EXPECT_EQ(u.ops[0].val, 8);
    EXPECT_EQ(u.ops[1].op, DW_CFA_offset);
    EXPECT_EQ(u.ops[1].reg, VEXA_CTX_RIP);
    EXPECT_EQ(u.ops[1].val, -8);
    EXPECT_EQ(u.ops[2].op, DW_CFA_def_cfa_offset);
    EXPECT_EQ(u.ops[2].when, 7);
    EXPECT_EQ(u.ops[2].val, 480);
  }
}

TEST_F(ExceptionStubs, NonExceptionObjectsAreThrownUntouched) {
  uint8_t* stub = page.p + 512;
  vexa_amd64_emit_throw_stub(stub, VEXA_THROW_STUB_SIZE, VEXA_THROW_EXCEPTION, nullptr);
  // With the keep flag 0, a real exception would have both words cleared, so finding them
  // unchanged shows that the object's kind was checked first. It is still dispatched.
  FakeException e{(void*)1, (void*)2, 0, false};
  emit_thrower(page.p + 1024, stub, (uint64_t)(uintptr_t)&e, 0);
  alignas(16) uint8_t stack[8192];
  VexaContext start{};
  start.gregs[VEXA_CTX_RSP] = (uint64_t)(uintptr_t)(stack + sizeof stack - 8);
  start.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)(page.p + 1024);
  test_run_until_landing((void*)restore, &start);
  EXPECT_EQ(dispatch.handled, 1);
  EXPECT_EQ(e.trace_ips, (void*)1);
  EXPECT_EQ(e.keep_trace, 0);
}

TEST_F(ExceptionStubs, CorlibThrowReportsTheThrowPointAndTheToken) {
  uint8_t* stub = page.p + 512;
  vexa_amd64_emit_throw_stub(stub, VEXA_THROW_STUB_SIZE, VEXA_THROW_CORLIB_EXCEPTION, nullptr);
  // RDI holds the token's low part and RSI the distance back from the return address to the throw
  // point.
  size_t ret_off = emit_thrower(page.p + 1024, stub, 0x1B, 20);
  alignas(16) uint8_t stack[8192];
  VexaContext start{};
  start.gregs[VEXA_CTX_RSP] = (uint64_t)(uintptr_t)(stack + sizeof stack - 8);
  start.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)(page.p + 1024);
  test_run_until_landing((void*)restore, &start);
  // The stub's argument 0x1B is combined with 0x02000000 before the lookup.
  EXPECT_EQ(dispatch.token, 0x0200001Bu);
  EXPECT_EQ(dispatch.exc, reinterpret_cast<VexaObject*>(&corlib_exception));
  // Here the distance of 20 is subtracted alone, without the extra 1 that the other throw kinds
  // take off.
  EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)(page.p + 1024 + ret_off - 20));
}

TEST_F(ExceptionStubs, UnwindThroughAPlainLmfZeroesCalleeSaved) {
  // The managed caller's return address lies just below the record's RSP.
  uint64_t stack[4] = {0, (uint64_t)(uintptr_t)(fake_method_code + 10), 0, 0};
  // An address that is compared and never read. Its low bits are clear, as the previous-record
  // word also carries tag bits.
  VexaLMF* outer = reinterpret_cast<VexaLMF*>(0x5000);
  // The RSP word points at stack[2], so the return address is read 8 bytes lower, from stack[1].
  VexaTrampolineLMF plain{(uintptr_t)outer, 0xBEEF, (uintptr_t)&stack[2], nullptr, nullptr};
  VexaLMF* head = reinterpret_cast<VexaLMF*>(&plain);
  VexaContext ctx{}, next{};
  // A nonzero fill makes a callee-saved register copied from the old context show up as 0x77 where
  // zero is expected.
  for (int r = 0; r < 17; ++r)
    ctx.gregs[r] = 0x77;
  VexaStackFrameInfo frame;
  // No method is passed as the second argument, so the step has to go through the LMF chain.
  ASSERT_TRUE(vexa_arch_unwind_frame(nullptr, nullptr, &ctx, &next, &head, nullptr, &frame));
  EXPECT_EQ(frame.type, VEXA_FRAME_MANAGED_TO_NATIVE);
  EXPECT_EQ(frame.ji, fake_ji());
  // The return address at offset 10 becomes 9, so that it lies inside the call.
  EXPECT_EQ(next.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)(fake_method_code + 9));
  EXPECT_EQ(next.gregs[VEXA_CTX_RSP], (uint64_t)(uintptr_t)&stack[2]);
  EXPECT_EQ(next.gregs[VEXA_CTX_RBP], 0xBEEFu);
  for (int r : {VEXA_CTX_RBX, VEXA_CTX_R12, VEXA_CTX_R13, VEXA_CTX_R14, VEXA_CTX_R15})
    EXPECT_EQ(next.gregs[r], 0u);
  EXPECT_EQ(head, outer) << "the record is popped";

  // No caller: an empty chain, a record without a return address, or one
  // whose return address is not managed code.
  VexaLMF* empty = nullptr;
  EXPECT_FALSE(vexa_arch_unwind_frame(nullptr, nullptr, &ctx, &next, &empty, nullptr, &frame));
  stack[1] = 0;
  // The successful unwind moved head to the made-up outer address, which is no record, so it must
  // be set back before another step.
  head = reinterpret_cast<VexaLMF*>(&plain);
  EXPECT_FALSE(vexa_arch_unwind_frame(nullptr, nullptr, &ctx, &next, &head, nullptr, &frame));
  // 0x1234 lies outside fake_method_code, so the lookup returns null and there is no managed
  // caller to report.
  stack[1] = 0x1234;
  EXPECT_FALSE(vexa_arch_unwind_frame(nullptr, nullptr, &ctx, &next, &head, nullptr, &frame));
}

TEST_F(ExceptionStubs, UnwindThroughATrampolineLmfRestoresCalleeSaved) {
  // Sixteen general registers followed by RIP, indexed like a context.
  uint64_t block[17];
  for (int r = 0; r < 16; ++r)
    block[r] = 0x100 + r;
  block[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)(fake_method_code + 20);
  VexaLMF* outer = reinterpret_cast<VexaLMF*>(0x6000);
  // Adding 5 sets low tag bits in the previous-record word, which must be masked off to get 0x6000
  // back. The record's RBP word is 0 while the block holds 0x105, so the check on RBP shows which
  // of the two is used.
  VexaTrampolineLMF tramp{(uintptr_t)outer + 5, 0, block[VEXA_CTX_RSP], block, nullptr};
  VexaLMF* head = reinterpret_cast<VexaLMF*>(&tramp);
  VexaContext ctx{}, next{};
  VexaStackFrameInfo frame;
  ASSERT_TRUE(vexa_arch_unwind_frame(nullptr, nullptr, &ctx, &next, &head, nullptr, &frame));
  for (int r = 0; r < 16; ++r)
    EXPECT_EQ(next.gregs[r], 0x100u + r);
  EXPECT_EQ(next.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)(fake_method_code + 19));
  EXPECT_EQ(head, outer) << "tag bits masked off";

  // A JUMP-kind trampoline stores no call site: the return address below its
  // stack-pointer word leads on.
  uint64_t stack[2] = {(uint64_t)(uintptr_t)(fake_method_code + 30), 0};
  // Zero marks the missing call site. The record's RSP word then points at stack[1], so the
  // address comes from stack[0], offset 30, and is reported as 29. The other registers still come
  // from the block.
  block[VEXA_CTX_RIP] = 0;
  tramp.rsp = (uintptr_t)&stack[1];
  head = reinterpret_cast<VexaLMF*>(&tramp);
  ASSERT_TRUE(vexa_arch_unwind_frame(nullptr, nullptr, &ctx, &next, &head, nullptr, &frame));
  EXPECT_EQ(next.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)(fake_method_code + 29));
  EXPECT_EQ(next.gregs[VEXA_CTX_RBX], 0x103u);
}

TEST_F(ExceptionStubs, UnwindAManagedFrameByItsProgram) {
  // Laid out as the prologue would leave it: the caller's RBP first, then the return address.
  uint64_t frame_words[2] = {0xCA11E4BB, 0xCA11E41B};
  VexaContext ctx{}, next{};
  ctx.gregs[VEXA_CTX_RBP] = (uint64_t)(uintptr_t)frame_words;
  ctx.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)(fake_method_code + 4);
  ctx.gregs[VEXA_CTX_RBX] = 0x99;
  VexaStackFrameInfo frame;
  VexaJitInfo* ji = fake_ji();
  // The same method is unwound twice, first as a plain managed frame without epilog information,
  // then as a trampoline with it.
  for (uint8_t eh : {0, 1}) {
    ji->has_arch_eh_info = eh;
    ji->is_trampoline = eh;
    seen_epilog = nullptr;
    ASSERT_TRUE(vexa_arch_unwind_frame(nullptr, ji, &ctx, &next, nullptr, nullptr, &frame));
    EXPECT_EQ(frame.type, eh ? VEXA_FRAME_TRAMPOLINE : VEXA_FRAME_MANAGED);
    EXPECT_EQ(frame.unwind_info, fake_unwind_bytes);
    EXPECT_EQ(frame.unwind_info_len, sizeof fake_unwind_bytes);
    // With a 64-byte method and a 5-byte epilog, the address passed is offset 59; without the
    // information it is null.
    EXPECT_EQ(seen_epilog, eh ? fake_method_code + sizeof fake_method_code - 5 : nullptr);
    EXPECT_EQ(next.gregs[VEXA_CTX_RBP], 0xCA11E4BBu);
    EXPECT_EQ(next.gregs[VEXA_CTX_RIP], 0xCA11E41Bu - 1);
    EXPECT_EQ(next.gregs[VEXA_CTX_RSP], (uint64_t)(uintptr_t)(frame_words + 2));
    // The unwind program does not mention RBX, so its value must be carried over from the old
    // context.
    EXPECT_EQ(next.gregs[VEXA_CTX_RBX], 0x99u);
  }
  // Puts the shared record back to a plain method for the tests that follow. The zero RBP below
  // makes the fake program fail, and that failure has to reach the caller.
  ji->has_arch_eh_info = 0;
  ji->is_trampoline = 0;
  ctx.gregs[VEXA_CTX_RBP] = 0;
  EXPECT_FALSE(vexa_arch_unwind_frame(nullptr, ji, &ctx, &next, nullptr, nullptr, &frame));
}

// A fault in generated code becomes a dispatch on the faulting thread: the
// signal handler redirects the context, the thread continues in the
// dispatcher call with the faulting context, and resumes where the
// dispatcher's restore sends it.
FakeException null_reference{};
// Returns normally after the context has been changed, so the kernel restores the signal mask
// while it loads the redirected registers.
void on_segv(int, siginfo_t*, void* uc) {
  vexa_arch_handle_exception(uc, reinterpret_cast<VexaObject*>(&null_reference));
}

TEST_F(ExceptionStubs, SegvInManagedCodeBecomesADispatch) {
  // check_this on RDI: cmp byte [rdi], dil; ret.
  uint8_t* code = page.p + 2048;
  // RDI is null, so the compare faults on its first byte and the ret is not reached.
  const uint8_t probe[] = {0x40, 0x38, 0x3F, 0xC3};
  memcpy(code, probe, sizeof probe);
  struct sigaction sa, old;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = on_segv;
  sa.sa_flags = SA_SIGINFO;
  ASSERT_EQ(sigaction(SIGSEGV, &sa, &old), 0);
  test_run_until_landing(code, nullptr);
  // The old handler goes back before the assertions, because a failing ASSERT leaves the test at
  // once.
  sigaction(SIGSEGV, &old, nullptr);
  ASSERT_EQ(dispatch.handled, 1);
  EXPECT_EQ(dispatch.exc, reinterpret_cast<VexaObject*>(&null_reference));
  EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)code) << "the faulting instruction";
  EXPECT_EQ(dispatch.seen.gregs[VEXA_CTX_RDI], 0u);
  EXPECT_EQ(tls_context.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)code) << "kept in the thread's context";
}

TEST(AsyncCallback, SkipsTheRedZoneToAnEntryAlignment) {
  VexaContext ctx{};
  ctx.gregs[VEXA_CTX_RSP] = 0x7000;
  vexa_arch_setup_async_callback(&ctx, reinterpret_cast<void (*)(void*)>(0x4444), (void*)0x55);
  // 128 bytes are the red zone. 0x7000 - 128 is a multiple of 16, so 8 more are taken to give the
  // alignment a function sees after a call. From 0x7008 the 128 bytes alone already give it.
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RSP], 0x7000u - 136);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RDI], 0x55u);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RIP], 0x4444u);
  ctx.gregs[VEXA_CTX_RSP] = 0x7008;
  vexa_arch_setup_async_callback(&ctx, reinterpret_cast<void (*)(void*)>(0x4444), nullptr);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RSP], 0x7008u - 128);
  // Moves RIP back by one, from 0x4444 to 0x4443, and the undo must restore it exactly.
  vexa_arch_do_ip_adjustment(&ctx);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RIP], 0x4443u);
  vexa_arch_undo_ip_adjustment(&ctx);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RIP], 0x4444u);
}

// The decoder over constructed contexts: the width comes from REX.W, a 32-bit
// IDIV compares only the low half, and memory divisors are read.
TEST(IdivOverflow, DecodesEveryDivisorForm) {
  // Just slot 1 receives a divisor. The others stay zero, so a wrongly computed address does not
  // read -1 by chance.
  uint64_t mem_slot[4] = {0, 0, 0, 0};
  struct Case {
    std::vector<uint8_t> code;
    // The divisor register itself, or the base register when the divisor is in memory.
    int reg;
    uint64_t value;  // for the register, or the memory divisor at mem_slot[1]
    bool memory;
    bool overflow;
    const char* what;
  } cases[] = {
      {{0xF7, 0xF9}, VEXA_CTX_RCX, 0xFFFFFFFFu, false, true, "idiv ecx, 32-bit -1"},
      {{0xF7, 0xF9}, VEXA_CTX_RCX, ~0ull, false, true, "idiv ecx, sign-extended -1"},
      {{0xF7, 0xF9}, VEXA_CTX_RCX, 0, false, false, "idiv ecx by 0"},
      {{0xF7, 0xF9}, VEXA_CTX_RCX, 0xFFFFFFFF00000000ull, false, false, "idiv ecx: only the low half counts"},
      {{0x48, 0xF7, 0xF9}, VEXA_CTX_RCX, ~0ull, false, true, "idiv rcx, -1"},
      {{0x48, 0xF7, 0xF9}, VEXA_CTX_RCX, 0xFFFFFFFFu, false, false, "idiv rcx, zero-extended 32-bit -1"},
      {{0x48, 0xF7, 0xF9}, VEXA_CTX_RCX, 0, false, false, "idiv rcx by 0"},
      {{0x49, 0xF7, 0xF8}, VEXA_CTX_R8, ~0ull, false, true, "idiv r8, -1"},
      {{0x41, 0xF7, 0xFB}, VEXA_CTX_R11, 0xFFFFFFFFu, false, true, "idiv r11d, -1"},
      {{0x48, 0xF7, 0xF1}, VEXA_CTX_RCX, ~0ull, false, false, "div rcx is never an overflow"},
      {{0x48, 0xF7, 0x7D, 0x08}, VEXA_CTX_RBP, ~0ull, true, true, "idiv qword [rbp+8], -1"},
      {{0x48, 0xF7, 0x7D, 0x08}, VEXA_CTX_RBP, 0, true, false, "idiv qword [rbp+8], 0"},
      {{0xF7, 0x7D, 0x08}, VEXA_CTX_RBP, 0xFFFFFFFFu, true, true, "idiv dword [rbp+8], -1"},
      {{0x48, 0xF7, 0x7D, 0x08}, VEXA_CTX_RBP, 0xFFFFFFFFu, true, false, "idiv qword [rbp+8], 2^32-1"},
      {{0xF7, 0x7C, 0x24, 0x08}, VEXA_CTX_RSP, 0xFFFFFFFFu, true, true, "idiv dword [rsp+8], -1"},
      {{0x49, 0xF7, 0xBB, 0x08, 0, 0, 0}, VEXA_CTX_R11, ~0ull, true, true, "idiv qword [r11+disp32], -1"},
      {{0x4B, 0xF7, 0x7C, 0xC5, 0x00}, VEXA_CTX_R13, ~0ull, true, true, "idiv qword [r13+r8*8], -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> code = c.code;
    // Padding with no-ops lets the decoder look past a 2-byte instruction without leaving the
    // vector.
    code.resize(16, 0x90);
    VexaContext ctx{};
    ctx.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)code.data();
    if (c.memory) {
      mem_slot[1] = c.value;
      // The forms with displacement 8 reach slot 1 from this base. The SIB form has displacement 0
      // and gets there by the index: 1 * 8.
      ctx.gregs[c.reg] = (uint64_t)(uintptr_t)mem_slot;
      ctx.gregs[VEXA_CTX_R8] = 1;  // the index of the SIB form
      if (c.reg == VEXA_CTX_R13)
        ctx.gregs[VEXA_CTX_R13] = (uint64_t)(uintptr_t)mem_slot;
    } else {
      ctx.gregs[c.reg] = c.value;
    }
    EXPECT_EQ(vexa_amd64_idiv_overflowed(&ctx), c.overflow);
  }
  // RIP-relative: idiv qword [rip+8] reads 8 bytes after the instruction.
  std::vector<uint8_t> code = {0x48, 0xF7, 0x3D, 0x08, 0, 0, 0};
  code.resize(32, 0);
  // The displacement counts from the end of the 7-byte instruction, so the divisor occupies bytes
  // 15 to 22. The bytes around it are not all ones, and a base taken from the instruction's start
  // would miss it.
  memset(code.data() + 7 + 8, 0xFF, 8);
  VexaContext ctx{};
  ctx.gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)code.data();
  EXPECT_TRUE(vexa_amd64_idiv_overflowed(&ctx));
}

// Real faults: the handler decides from the signal context, then leaves.
sigjmp_buf fpe_jump;
// Volatile because the signal handler writes it and the test reads it after the jump.
volatile int fpe_result;
// Returning would run the same division again and fault forever, so the handler leaves by
// siglongjmp.
void on_fpe(int, siginfo_t* info, void* uc) {
  fpe_result = vexa_arch_is_int_overflow(uc, info) ? 1 : 0;
  siglongjmp(fpe_jump, 1);
}

__attribute__((noinline)) void idiv32_reg(int32_t a, int32_t b) {
  // cltd extends EAX into EDX:EAX, the dividend. The RDX clobber keeps the compiler from placing
  // the divisor there, where cltd would overwrite it.
  asm volatile("cltd\n\tidivl %1" : "+a"(a) : "r"(b) : "rdx");
}
__attribute__((noinline)) void idiv64_reg(int64_t a, int64_t b) {
  asm volatile("cqto\n\tidivq %1" : "+a"(a) : "r"(b) : "rdx");
}
__attribute__((noinline)) void idiv32_mem(int32_t a, int32_t b) {
  // The volatile local together with the "m" constraint gives the instruction a divisor in memory,
  // so the decoder must work out an address from the real signal context.
  volatile int32_t divisor = b;
  asm volatile("cltd\n\tidivl %1" : "+a"(a) : "m"(divisor) : "rdx");
}
__attribute__((noinline)) void idiv64_mem(int64_t a, int64_t b) {
  volatile int64_t divisor = b;
  asm volatile("cqto\n\tidivq %1" : "+a"(a) : "m"(divisor) : "rdx");
}

TEST(IdivOverflow, RealFaultsAreTold) {
  struct sigaction sa, old;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = on_fpe;
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  ASSERT_EQ(sigaction(SIGFPE, &sa, &old), 0);
  struct Case {
    void (*run)();
    // Both faults arrive as SIGFPE: a zero divisor, and a quotient such as 2^31 that does not fit
    // the signed register. The expected value tells them apart, with 1 for the overflow.
    int overflow;
    const char* what;
  } cases[] = {
      {[] { idiv32_reg(INT32_MIN, -1); }, 1, "32-bit register, MinValue / -1"},
      {[] { idiv32_reg(5, 0); }, 0, "32-bit register, / 0"},
      {[] { idiv64_reg(INT64_MIN, -1); }, 1, "64-bit register, MinValue / -1"},
      {[] { idiv64_reg(5, 0); }, 0, "64-bit register, / 0"},
      {[] { idiv32_mem(INT32_MIN, -1); }, 1, "32-bit memory, MinValue / -1"},
      {[] { idiv32_mem(5, 0); }, 0, "32-bit memory, / 0"},
      {[] { idiv64_mem(INT64_MIN, -1); }, 1, "64-bit memory, MinValue / -1"},
      {[] { idiv64_mem(5, 0); }, 0, "64-bit memory, / 0"},
  };
  for (const Case& c : cases) {
    // If no signal arrives the value stays -1, which matches neither expected result.
    fpe_result = -1;
    // The argument 1 saves the signal mask, and siglongjmp puts it back, so SIGFPE is not left
    // blocked for the next case.
    if (sigsetjmp(fpe_jump, 1) == 0)
      c.run();
    EXPECT_EQ(fpe_result, c.overflow) << c.what;
  }
  sigaction(SIGFPE, &old, nullptr);
}

}  // namespace
