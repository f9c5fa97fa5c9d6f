// Trampolines executed: lazy compilation through a specific and a generic
// trampoline with a fake handler (its four arguments, a rewritten RDI, the
// trampoline LMF it runs under and an unwind through it), the JUMP and
// RGCTX_LAZY_FETCH kinds, the argument forms, jump thunks for targets a rel32
// cannot reach (repointing under concurrent calls: stress/), and the unbox,
// static-rgctx and invalidation stubs.
#include <string.h>
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "metadata/image/components.h"
#include "mini/amd64/encoder.h"
#include "mini/amd64/exceptions.h"
#include "mini/base/jit-info.h"
#include "mini/amd64/trampolines.h"

namespace {

using amd64::Asm;
using amd64::Reg;
using amd64::W;

// Executable memory handed out by a bump pointer, as a memory manager would.
struct CodeArena {
  uint8_t* base;
  std::atomic<size_t> used{0};
  static constexpr size_t kSize = 1 << 20;
  CodeArena() {
    // The pages are writable and executable together because the tests emit code, run it and then
    // patch it in place.
    base = (uint8_t*)mmap(nullptr, kSize, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  }
  uint8_t* take(size_t size) {
    // Sizes are rounded up to 16, so 10 bytes take 16 and 33 take 48. With a page-aligned base,
    // every block starts 16-aligned, which the call sites below rely on. Blocks are not given
    // back, so code from an earlier test stays mapped.
    size_t at = used.fetch_add((size + 15) & ~(size_t)15);
    EXPECT_LE(at + size, kSize);
    return base + at;
  }
};
CodeArena& arena() {
  static CodeArena a;
  return a;
}
// Both reserve callbacks draw on the one 1 MiB arena, and the second ignores its first argument.
// Stubs and callers therefore lie within rel32 reach of each other, while functions of the test
// program may not.
uint8_t* reserve_global(size_t size) { return arena().take(size); }
uint8_t* reserve(void*, size_t size) { return arena().take(size); }

struct Described {
  std::string name;
  uint8_t* code;
  uint32_t size;
  int steps;
};
std::vector<Described> described;
// Returns a pointer into the vector, which the tests get back as the `info` of a created stub. It
// stays valid only while the vector doesn't reallocate, which is why SetUp reserves room for 16
// records.
void* describe(const char* name, uint8_t* code, uint32_t size, const VexaAmd64UnwindOps* unwind) {
  described.push_back({name, code, size, unwind->count});
  return &described.back();
}

// The head of the LMF list for the running thread. The trampoline gets its address through
// get_lmf_addr, links its record there and must put the old head back before it leaves.
thread_local VexaLMF* lmf_head;
VexaLMF** get_lmf_addr() { return &lmf_head; }
void* no_interruption() { return nullptr; }
void* rethrow_stub;

struct HandlerCall {
  // Slots 0 to 15 are indexed by hardware register number, such as 3 for RBX and 7 for RDI. Slot
  // 16 is the return address, or 0 for the JUMP kind.
  uint64_t regs[17];
  uint8_t* call_site;
  void* arg;
  uint8_t* tramp;
  VexaLMF* head_during;
  VexaTrampolineLMF lmf;  // the record while the handler runs (it lives on the trampoline's frame)
  bool unwound;
  // The context found by unwinding one frame from inside the handler.
  VexaContext caller;
};
std::vector<HandlerCall> calls;
void* next_target;
bool repoint;

// The fake caller's code, for the unwinder's JIT-info lookup.
uint8_t* caller_start;
uint8_t* caller_end;
VexaJitInfo caller_ji;
// Knows one code range, that of the caller emitted last, with an exclusive end. Other addresses
// give null, including the zero IP of an empty context.
VexaJitInfo* find_caller(const void* ip) {
  return ip >= caller_start && ip < caller_end ? &caller_ji : nullptr;
}

// Stands in for the compiler: it records what the trampoline passed, unwinds to the caller,
// changes RDI, optionally repoints the site and returns the next target. The register block and
// the LMF are copied because both live on the trampoline's frame and are gone once it returns.
void* fake_handler(uint64_t* regs, uint8_t* call_site, void* arg, uint8_t* tramp) {
  HandlerCall c{};
  memcpy(c.regs, regs, sizeof c.regs);
  c.call_site = call_site;
  c.arg = arg;
  c.tramp = tramp;
  c.head_during = lmf_head;
  c.lmf = *reinterpret_cast<VexaTrampolineLMF*>(lmf_head);
  // One frame up through the trampoline's LMF lands in the caller.
  VexaLMF* head = lmf_head;
  // The start context is empty, so the registers found in `up` have to come from the LMF. `head`
  // is a local copy, so the unwinder can advance it without unlinking anything from the real list.
  VexaContext here{}, up{};
  VexaStackFrameInfo frame;
  c.unwound = vexa_arch_unwind_frame(nullptr, nullptr, &here, &up, &head, nullptr, &frame);
  c.caller = up;
  calls.push_back(c);
  // Must come after the memcpy above: for caller(5) the record keeps 5, while the target is
  // entered with 1005.
  regs[7] += 1000;  // the target sees the rewritten RDI
  // The JUMP kind passes a null call site, which leaves nothing to patch.
  if (repoint && call_site)
    vexa_arch_patch_callsite(nullptr, call_site, next_target);
  return next_target;
}

int64_t doubled(int64_t x) { return 2 * x; }

// caller(x): sets RBX and R12, calls `site_target` through the chosen
// call form, returns RAX. Returns the code; *ret gets the return address.
enum class Site { rel32, mov_r11 };
// RDI is left untouched on the way, so the caller's argument reaches the site target. The code
// registers its own range for find_caller, replacing the previous caller's.
uint8_t* emit_caller(Site form, const void* site_target, uint8_t** ret) {
  uint8_t* code = arena().take(64);
  Asm a(code, 64);
  // The return address and three pushes make 32 bytes, so RSP is 16-aligned at the call as the ABI
  // requires.
  a.push(Reg::rbp);
  a.mov(W::q, Reg::rbp, Reg::rsp);
  a.push(Reg::rbx);
  a.push(Reg::r12);
  a.mov_imm64(Reg::rbx, 0xB0B0);
  a.mov_imm64(Reg::r12, 0x1212);
  if (form == Site::rel32) {
    // The displacement 4-aligned, so that it is written by one atomic store.
    a.nop_fill((int)((4 - (a.pos + 1) % 4) % 4));
    // The displacement counts from the end of the 5-byte call. It starts one byte after the
    // opcode: here the code before the call is 27 bytes long, so it falls at offset 28 and needs
    // no filler. Aligning the offset aligns the address, as the block itself is 16-aligned.
    a.call32((intptr_t)site_target - (intptr_t)(code + a.pos + 5));
  } else {
    a.align_imm64();
    a.far_call((uint64_t)(uintptr_t)site_target);
  }
  *ret = code + a.pos;
  // The pops mirror the pushes and leave RAX alone, so the target's result becomes the caller's.
  a.pop(Reg::r12);
  a.pop(Reg::rbx);
  a.pop(Reg::rbp);
  a.ret();
  caller_start = code;
  caller_end = code + a.pos;
  return code;
}

uint8_t* arena_constant(int32_t value);

class Trampolines : public ::testing::Test {
 protected:
  // Installs the fake services and resets the shared globals, so that no recorded call, repoint
  // flag or LMF head carries over from one test to the next.
  void SetUp() override {
    VexaAmd64TrampolineServices s{};
    for (auto& h : s.handlers)
      h = fake_handler;
    s.get_lmf_addr = get_lmf_addr;
    s.interruption_checkpoint = no_interruption;
    s.rethrow_preserve_addr = &rethrow_stub;
    s.reserve_global = reserve_global;
    s.reserve = reserve;
    s.describe = describe;
    vexa_amd64_set_trampoline_services(&s);
    described.clear();
    // Keeps the pointers handed out by describe() valid for up to 16 stubs in a test.
    described.reserve(16);
    VexaAmd64ExceptionServices e{};
    e.find_jit_info = find_caller;
    vexa_amd64_set_exception_services(&e);
    calls.clear();
    repoint = false;
    next_target = (void*)&doubled;
    lmf_head = nullptr;
  }
};

TEST_F(Trampolines, LazyCompileThenTheRepointedSiteBypassesTheTrampoline) {
  uint8_t* generic = vexa_arch_create_generic_trampoline(VEXA_TRAMPOLINE_JIT, nullptr, 0);
  uint32_t len = 0;
  uint8_t* specific = vexa_arch_create_specific_trampoline((void*)0x5EED, generic, nullptr, &len);
  EXPECT_EQ(len, 10u);
  uint8_t* ret;
  auto caller = (int64_t(*)(int64_t))emit_caller(Site::rel32, specific, &ret);
  // The 8-byte alignment leaves the low three bits of the address clear. The trampoline stores the
  // previous head with 5 added, which fits in those bits, so the address can be recovered by
  // masking.
  alignas(8) static uint64_t outer_words[3];
  auto* outer = reinterpret_cast<VexaLMF*>(outer_words);
  lmf_head = outer;
  repoint = true;
  // 5 becomes 1005 in the handler and doubled() returns 2010, which shows that the trampoline
  // reloads the argument registers from the block the handler changed.
  EXPECT_EQ(caller(5), 2 * 1005) << "the handler's RDI reaches the target";
  ASSERT_EQ(calls.size(), 1u);
  const HandlerCall& c = calls[0];
  EXPECT_EQ(c.call_site, ret);
  EXPECT_EQ(c.arg, (void*)0x5EED);
  EXPECT_EQ(c.tramp, specific);
  EXPECT_EQ(c.regs[7], 5u);
  EXPECT_EQ(c.regs[3], 0xB0B0u);
  EXPECT_EQ(c.regs[16], (uint64_t)(uintptr_t)ret);
  EXPECT_EQ(lmf_head, outer) << "the LMF is unlinked";
  EXPECT_EQ(c.lmf.previous_lmf, (uintptr_t)outer + 5);
  EXPECT_EQ(c.lmf.lmf_addr, &lmf_head);
  // The block starts 0x1E0 - 0x1B8 = 0x28 bytes above the LMF in the same frame. Moving either one
  // in the trampoline's layout changes this distance.
  EXPECT_EQ(c.lmf.context, (uint64_t*)((uint8_t*)c.head_during + 0x1E0 - 0x1B8)) << "the register block";
  ASSERT_TRUE(c.unwound);
  // The unwinder reports the return address minus one, an address inside the call instruction, so
  // that a lookup finds the code that made the call even when the call is its last instruction.
  EXPECT_EQ(c.caller.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)(ret - 1));
  EXPECT_EQ(c.caller.gregs[VEXA_CTX_RBX], 0xB0B0u) << "callee-saved restored from the block";
  EXPECT_EQ(c.caller.gregs[VEXA_CTX_R12], 0x1212u);

  // The target is in this program, out of reach of the arena: the site
  // calls a jump thunk holding it.
  auto* site_target = (uint8_t*)vexa_arch_get_call_target(ret);
  // If the program happens to lie within rel32 reach, the site calls the target directly and there
  // is no thunk to examine.
  if (site_target != (uint8_t*)&doubled) {
    // The thunk is a 7-byte jump with displacement 0 that reads its target from the 8 bytes right
    // after it, hence the read at offset 7.
    const uint8_t jmp_rip[] = {0x41, 0xFF, 0x25, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(site_target, jmp_rip, 7), 0);
    uint64_t held;
    memcpy(&held, site_target + 7, 8);
    EXPECT_EQ(held, (uint64_t)(uintptr_t)&doubled);
  }
  // The result is 10 and not 2010: nothing adds 1000 any more, so the call no longer passes
  // through the handler.
  EXPECT_EQ(caller(5), 10) << "direct now";
  EXPECT_EQ(calls.size(), 1u) << "the handler ran once";
}

TEST_F(Trampolines, KindsAndArgumentForms) {
  size_t lens[3];
  for (int kind : {0, 1, 2}) {
    uint8_t buf[VEXA_GENERIC_TRAMPOLINE_SIZE];
    // Emitted into a local buffer that is never executed; only the lengths are compared.
    lens[kind] = vexa_amd64_emit_generic_trampoline(buf, sizeof buf, kind, nullptr);
  }
  EXPECT_EQ(lens[VEXA_TRAMPOLINE_JUMP], lens[VEXA_TRAMPOLINE_JIT] + 3);
  EXPECT_EQ(lens[VEXA_TRAMPOLINE_RGCTX_LAZY_FETCH], lens[VEXA_TRAMPOLINE_JIT] + 2);

  // RGCTX_LAZY_FETCH: the handler's result is the call's value.
  uint8_t* fetch = vexa_arch_create_generic_trampoline(VEXA_TRAMPOLINE_RGCTX_LAZY_FETCH, nullptr, 0);
  uint8_t* ret;
  // A plain value and not a code address: for this kind the handler's result is returned to the
  // caller, where a jump to it would crash.
  next_target = (void*)0x7777;
  auto caller = (int64_t(*)(int64_t))emit_caller(
      Site::rel32, vexa_arch_create_specific_trampoline((void*)0xFFFFFFFF, fetch, nullptr, nullptr), &ret);
  EXPECT_EQ(caller(1), 0x7777);
  ASSERT_EQ(calls.size(), 1u);
  // The largest value that fits four bytes. A sign extension would turn it into all ones in 64
  // bits.
  EXPECT_EQ(calls[0].arg, (void*)0xFFFFFFFFull) << "4-byte argument zero-extended";

  // JUMP: no call site, slot 16 is 0; an 8-byte argument.
  uint8_t* jump = vexa_arch_create_generic_trampoline(VEXA_TRAMPOLINE_JUMP, nullptr, 0);
  uint32_t len;
  // One more than the largest 32-bit value, so the long form is needed: 14 bytes, four more than
  // the 10 of the short form.
  uint8_t* specific = vexa_arch_create_specific_trampoline((void*)0x100000000ull, jump, nullptr, &len);
  EXPECT_EQ(len, 14u);
  next_target = (void*)&doubled;
  caller = (int64_t(*)(int64_t))emit_caller(Site::rel32, specific, &ret);
  // 2 * (3 + 1000). The call instruction did push a return address, yet this kind reports no call
  // site, so the handler can't patch it.
  EXPECT_EQ(caller(3), 2006);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].call_site, nullptr);
  EXPECT_EQ(calls[1].regs[16], 0u);
  EXPECT_EQ(calls[1].arg, (void*)0x100000000ull);
}

TEST_F(Trampolines, StubsOfTheProcessWideCodeManagerAreDescribed) {
  struct Row {
    uint8_t* (*get)(void**, int);
    const char* name;
    int steps;
  } rows[] = {
      {vexa_arch_get_restore_context, "restore_context", 0},
      {vexa_arch_get_call_filter, "call_filter", 0},
      {vexa_arch_get_throw_exception, "throw_exception", 3},
      {vexa_arch_get_rethrow_exception, "rethrow_exception", 3},
      {vexa_arch_get_rethrow_preserve_exception, "rethrow_preserve_exception", 3},
      {vexa_arch_get_throw_corlib_exception, "throw_corlib_exception", 3},
  };
  // The two context-switching stubs are described with no unwind steps, while those that throw
  // have three for the frame they set up. The described address must be the one returned, or an
  // unwinder would look up the wrong range.
  for (const Row& row : rows) {
    void* info = nullptr;
    uint8_t* code = row.get(&info, 0);
    ASSERT_NE(info, nullptr) << row.name;
    auto* d = static_cast<Described*>(info);
    EXPECT_EQ(d->name, row.name);
    EXPECT_EQ(d->code, code);
    EXPECT_EQ(d->steps, row.steps) << row.name;
  }
  void* info = nullptr;
  vexa_arch_create_generic_trampoline(VEXA_TRAMPOLINE_RGCTX_LAZY_FETCH, &info, 0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(static_cast<Described*>(info)->name, "generic_trampoline_rgctx_lazy_fetch");
  EXPECT_EQ(static_cast<Described*>(info)->steps, 24);
}

TEST(GenericTrampolineUnwind, DescribesEveryStepOfTheFrame) {
  uint8_t buf[VEXA_GENERIC_TRAMPOLINE_SIZE];
  VexaAmd64UnwindOps u{};
  size_t len = vexa_amd64_emit_generic_trampoline(buf, sizeof buf, VEXA_TRAMPOLINE_JIT, &u);
  ASSERT_EQ(u.count, 24);
  // `when` is the code offset from which a step holds. On entry the CFA is RSP + 16, since one
  // more word lies below the caller's return address; by offset 7 that word is gone. The one-byte
  // push of RBP ends at 8 and the three-byte move to RBP at 11, after which the CFA is RBP + 16.
  const VexaUnwindOp head[] = {
      {DW_CFA_def_cfa, 4, 16, 0},        {DW_CFA_offset, 16, -8, 0},        {DW_CFA_def_cfa_offset, 0, 8, 7},
      {DW_CFA_def_cfa_offset, 0, 16, 8}, {DW_CFA_offset, 5, -16, 8}, {DW_CFA_def_cfa_register, 5, 0, 11},
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(u.ops[i].op, head[i].op) << i;
    EXPECT_EQ(u.ops[i].reg, head[i].reg) << i;
    EXPECT_EQ(u.ops[i].val, head[i].val) << i;
    EXPECT_EQ(u.ops[i].when, head[i].when) << i;
  }
  // Register i at CFA - 456 + 8i, just after the store of its slot (the
  // store's displacement is the slot's, RBP - 0x1B8 + 8i).
  for (int r = 0; r < 17; ++r) {
    // The 6 steps above, 17 registers and one final step make the 24. Slot r at RBP - 440 + 8r is
    // CFA - 456 + 8r, because the CFA is RBP + 16.
    const VexaUnwindOp& op = u.ops[6 + r];
    EXPECT_EQ(op.op, DW_CFA_offset);
    EXPECT_EQ(op.reg, r);
    EXPECT_EQ(op.val, -456 + 8 * r);
    int32_t disp;
    // The four bytes before `when` are the store's displacement. Even the highest slot, at -440 +
    // 128 = -312, is out of range for a one-byte displacement, so the four-byte form is used
    // throughout.
    memcpy(&disp, buf + op.when - 4, 4);
    EXPECT_EQ(disp, -0x1B8 + 8 * r) << "register " << r;
  }
  // Once `leave` has dropped the frame, RSP points at the return address and the CFA is RSP + 8.
  // Without this step an unwind from the last instructions would still go through the restored
  // RBP.
  const VexaUnwindOp& last = u.ops[23];
  EXPECT_EQ(last.op, DW_CFA_def_cfa);
  EXPECT_EQ(last.reg, 4);
  EXPECT_EQ(last.val, 8);
  EXPECT_EQ(buf[last.when - 1], 0xC9) << "just after the final leave";
  EXPECT_LE(len, (size_t)VEXA_GENERIC_TRAMPOLINE_SIZE);
}

// Code returning a constant, placed at (or near) a wanted address.
uint8_t* constant_function_near(uintptr_t hint, int32_t value, void** mapping) {
  // The address is a hint without MAP_FIXED, so the kernel may choose another place. Callers have
  // to check the distance they got, and they unmap the page through `mapping`.
  void* p = mmap((void*)hint, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED)
    return nullptr;
  *mapping = p;
  Asm a((uint8_t*)p, 16);
  a.mov_imm32(Reg::rax, (uint32_t)value);
  a.ret();
  return (uint8_t*)p;
}

TEST_F(Trampolines, RepointingOutOfRel32ReachGoesThroughAThunk) {
  uint8_t* ret;
  // Lies in the arena like the caller, so a rel32 can reach it directly.
  uint8_t* near_target = arena_constant(4);
  auto caller = (int64_t(*)(int64_t))emit_caller(Site::rel32, near_target, &ret);
  struct Row {
    uintptr_t hint;
    int32_t value;
    const char* what;
  } rows[] = {
      {0x20000000, 9, "below 4 GiB but far from the site"},
      {(uintptr_t)ret + (3ull << 32), 11, "12 GiB above the site"},
  };
  for (const Row& row : rows) {
    void* mapping = nullptr;
    uint8_t* far = constant_function_near(row.hint, row.value, &mapping);
    ASSERT_NE(far, nullptr);
    if (amd64::fits_i32((intptr_t)far - (intptr_t)ret)) {
      munmap(mapping, 4096);
      continue;  // placed within reach: nothing to show
    }
    vexa_arch_patch_callsite(nullptr, ret, far);
    EXPECT_EQ(caller(0), row.value) << row.what;
    EXPECT_NE(vexa_arch_get_call_target(ret), (void*)far) << "a thunk stands between";
    // Pointing the site back also has to come before the munmap below, or the site would still
    // lead to an unmapped page.
    vexa_arch_patch_callsite(nullptr, ret, near_target);
    EXPECT_EQ(caller(0), 4);
    EXPECT_EQ(vexa_arch_get_call_target(ret), (void*)near_target) << "near again: direct";
    munmap(mapping, 4096);
  }
}

// Code in the arena returning a constant.
uint8_t* arena_constant(int32_t value) {
  uint8_t* code = arena().take(16);
  Asm a(code, 16);
  a.mov_imm32(Reg::rax, (uint32_t)value);
  a.ret();
  return code;
}

TEST_F(Trampolines, UnboxStaticRgctxAndInvalidationStubs) {
  // A target returning RDI, one returning R10.
  uint8_t* ret_rdi = arena().take(16);
  // The move takes three bytes, so the return opcode is written by hand at index 3.
  Asm(ret_rdi, 16).mov(W::q, Reg::rax, Reg::rdi), ret_rdi[3] = 0xC3;
  uint8_t* ret_r10 = arena().take(16);
  Asm(ret_r10, 16).mov(W::q, Reg::rax, Reg::r10), ret_r10[3] = 0xC3;

  auto unbox = (uint64_t(*)(uint64_t))vexa_amd64_create_unbox_trampoline(nullptr, ret_rdi);
  EXPECT_EQ(unbox(0x1000), 0x1010u) << "past the object header";

  void* mapping;
  // 5 << 32 asks for a page 20 GiB away, to have a target that a rel32 can't reach. Its constant
  // function is then overwritten with the R10 version.
  uint8_t* far = constant_function_near((uintptr_t)ret_rdi + (5ull << 32), 0, &mapping);
  ASSERT_NE(far, nullptr);
  Asm(far, 16).mov(W::q, Reg::rax, Reg::r10), far[3] = 0xC3;
  for (void* target : {(void*)ret_r10, (void*)far}) {
    // The value needs more than 32 bits, so a stub that loaded a 32-bit immediate would fail here.
    // The targets return R10, the register in which the stub must deliver it, for a near and a far
    // target alike.
    auto rgctx = (uint64_t(*)())vexa_arch_get_static_rgctx_trampoline(nullptr, (void*)0x123456789, target);
    EXPECT_EQ(rgctx(), 0x123456789u);
  }
  munmap(mapping, 4096);

  uint8_t* freed = arena().take(32);
  VexaJitInfo ji{};
  // Start and size are the only fields filled in. The stub is written over the method's own code,
  // so a stale call to the old address runs the given function instead.
  ji.code_start = freed;
  ji.code_size = 32;
  vexa_arch_invalidate_method(&ji, (void*)0x4000, (void*)0x10);
  const uint8_t want[] = {0xBF, 0x10, 0, 0, 0, 0x41, 0xBB, 0x00, 0x40, 0, 0, 0x6A, 0x10, 0x41, 0xFF, 0xD3};
  EXPECT_EQ(memcmp(freed, want, sizeof want), 0);
}

TEST(BreakpointCleanCode, BytesBeforeTheMethodReadAsZero) {
  uint8_t code[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t buf[6];
  // The window starts 4 bytes before code + 2, so it is two bytes ahead of the array. Those two
  // read as zero and the remaining four are 1 to 4.
  vexa_breakpoint_clean_code(code, code + 2, 4, buf, 6);
  const uint8_t want[] = {0, 0, 1, 2, 3, 4};
  EXPECT_EQ(memcmp(buf, want, 6), 0);
  // With a null method start there is no lower limit, and the four bytes are copied from code + 2
  // unchanged.
  vexa_breakpoint_clean_code(nullptr, code + 6, 4, buf, 4);
  EXPECT_EQ(memcmp(buf, code + 2, 4), 0);
}

}  // namespace

namespace {

// The debugger's stubs, driven as a sequence point calls them: the caller
// sets RBX and R12, calls the stub, then sets R12 again (10 bytes a handler
// may skip) and stores both into out[0] and out[1].
struct SdbProbe {
  VexaContext seen;
  bool called;
  bool skip_reload;
};
SdbProbe probe;

// Saves the context before changing it, so the test sees what the stub captured. The new RBX, and
// the IP moved by 10 on request, take effect when the stub resumes from this context.
void sdb_handler(void* ctx) {
  auto* c = static_cast<VexaContext*>(ctx);
  probe.seen = *c;
  probe.called = true;
  c->gregs[VEXA_CTX_RBX] = 0x3333;
  if (probe.skip_reload)
    c->gregs[VEXA_CTX_RIP] += 10;
}

using ProbeFn = void (*)(uint64_t* out);

// Returns the probe and, in *after_call, the address the stub returns to.
ProbeFn emit_probe(void* stub, uint8_t** after_call) {
  uint8_t* code = arena().take(128);
  Asm a(code, 128);
  a.push(Reg::rbx);
  a.push(Reg::r12);
  a.push(Reg::r13);
  // The output pointer moves to R13, which is saved across calls, because RDI may be lost in the
  // stub. The three pushes before it also leave the stack 16-aligned at the call.
  a.mov(W::q, Reg::r13, Reg::rdi);
  a.load_imm(Reg::rbx, 0x1111);
  a.load_imm(Reg::r12, 0x2222);
  a.load_imm(Reg::r11, (uint64_t)(uintptr_t)stub);
  a.call(Reg::r11);
  *after_call = code + a.pos;
  // Its length must equal the 10 that the handler adds to the IP, so that a skip lands exactly on
  // the next store.
  a.mov_imm64(Reg::r12, 0x4444);  // 10 bytes
  a.mov(W::q, amd64::mem(Reg::r13, 0), Reg::rbx);
  a.mov(W::q, amd64::mem(Reg::r13, 8), Reg::r12);
  // Restores the real RBX and R12, so the values planted by the probe and the handler don't leak
  // into the test.
  a.pop(Reg::r13);
  a.pop(Reg::r12);
  a.pop(Reg::rbx);
  a.ret();
  return reinterpret_cast<ProbeFn>(code);
}

}  // namespace

TEST_F(Trampolines, DebuggerStubsHandTheCallerToTheHandlerAndResumeAsItLeftIt) {
  VexaComponentDebugger debugger{};
  debugger.single_step_from_context = sdb_handler;
  debugger.breakpoint_from_context = sdb_handler;
  // The component pointer is a global, so the old one is kept and put back at the end.
  VexaComponentDebugger* saved = vexa_component_debugger_private_ptr;
  vexa_component_debugger_private_ptr = &debugger;
  for (int single_step : {0, 1}) {
    void* info = nullptr;
    uint8_t* stub = vexa_arch_create_sdb_trampoline(single_step, &info, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(described.back().name, single_step ? "sdb_single_step_trampoline" : "sdb_breakpoint_trampoline");
    uint8_t* after_call = nullptr;
    ProbeFn fn = emit_probe(stub, &after_call);
    probe = {};
    // The single-step round also exercises the changed IP; the breakpoint round resumes normally.
    probe.skip_reload = single_step;
    uint64_t out[2] = {};
    fn(out);
    ASSERT_TRUE(probe.called);
    EXPECT_EQ(probe.seen.gregs[VEXA_CTX_RBX], 0x1111u);
    EXPECT_EQ(probe.seen.gregs[VEXA_CTX_R12], 0x2222u);
    EXPECT_EQ(probe.seen.gregs[VEXA_CTX_RIP], (uint64_t)(uintptr_t)after_call) << "the context resumes the caller";
    EXPECT_EQ(out[0], 0x3333u) << "registers come back from the context";
    // With the reload skipped, R12 still holds the 0x2222 restored from the context. Otherwise the
    // probe has set it to 0x4444.
    EXPECT_EQ(out[1], single_step ? 0x2222u : 0x4444u) << "the caller resumes at the context's IP";
  }
  vexa_component_debugger_private_ptr = saved;
}

TEST_F(Trampolines, PltEntriesAreRepointedThroughTheirSlot) {
  // jmp [rip+disp32]; the information offset; the slot.
  uint8_t* entry = arena().take(32);
  // The displacement 6 counts from the end of the 6-byte jump, so the slot is at offset 12, right
  // after the information offset at 6 and two bytes of padding.
  const uint8_t jmp[] = {0xFF, 0x25, 0x06, 0, 0, 0};
  memcpy(entry, jmp, sizeof jmp);
  uint32_t info_offset = 0x1234;
  memcpy(entry + 6, &info_offset, 4);
  uint64_t none = 0;
  memcpy(entry + 12, &none, 8);
  // Patching replaces the 8-byte slot and not the instruction. The information offset between them
  // must survive, as the next check shows, and the full 64-bit slot reaches a target at any
  // distance.
  vexa_arch_patch_plt_entry(entry, reinterpret_cast<void*>(&doubled));
  EXPECT_EQ(vexa_arch_get_plt_info_offset(entry), 0x1234u);
  EXPECT_EQ(reinterpret_cast<int64_t (*)(int64_t)>(entry)(21), 42) << "the entry jumps to the patched target";
}
