// Calls through the back end's trampolines and runtime operations: the first
// call through a specific and generic trampoline (the fake handler returns a
// ready target and repoints the site: no compilation), a repointed call
// beside a C++ call through a function pointer, and a store with the
// card-marking write barrier beside a plain store (both through the execution
// fixture, call included), and a throw through a throw stub whose fake
// dispatcher resumes right after the throw point (stub, context copies and
// restore_context), beside a C++ throw caught one frame up.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <vector>

#include "mini/amd64/encoder.h"
#include "mini/amd64/arch-services.h"
#include "mini/amd64/exceptions.h"
#include "mini/amd64/trampolines.h"
#include "tests/support/jit-fixture.h"

namespace {

using amd64::Asm;
using amd64::Reg;
using amd64::W;

struct Arena {
  uint8_t* base = nullptr;
  size_t used = 0, size = 0;
  explicit Arena(size_t bytes) : size(bytes) {
    base = (uint8_t*)mmap(nullptr, bytes, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  }
  ~Arena() { munmap(base, size); }
  uint8_t* take(size_t n) {
    uint8_t* p = base + used;
    used += (n + 15) & ~(size_t)15;
    if (used > size)
      abort();
    return p;
  }
};
Arena* arena;
uint8_t* take_global(size_t n) { return arena->take(n); }
uint8_t* take(void*, size_t n) { return arena->take(n); }
thread_local VexaLMF* lmf_head;
VexaLMF** lmf_addr() { return &lmf_head; }
void* no_interruption() { return nullptr; }
void* rethrow_stub;
void* ready_target;

void* repointing_handler(uint64_t*, uint8_t* call_site, void*, uint8_t*) {
  vexa_arch_patch_callsite(nullptr, call_site, ready_target);
  return ready_target;
}

uint8_t* constant_function(int32_t value) {
  uint8_t* code = arena->take(16);
  Asm a(code, 16);
  a.mov_imm32(Reg::rax, (uint32_t)value);
  a.ret();
  return code;
}

// push rbp; call rel32 target (displacement 4-aligned); pop rbp; ret.
uint8_t* caller_of(const uint8_t* target) {
  uint8_t* code = arena->take(32);
  Asm a(code, 32);
  a.push(Reg::rbp);
  a.nop_fill((int)((4 - (a.pos + 1) % 4) % 4));
  a.call32((intptr_t)target - (intptr_t)(code + a.pos + 5));
  a.pop(Reg::rbp);
  a.ret();
  return code;
}

void set_up() {
  if (arena)
    return;
  arena = new Arena(256u << 20);
  VexaAmd64TrampolineServices s{};
  for (auto& h : s.handlers)
    h = repointing_handler;
  s.get_lmf_addr = lmf_addr;
  s.interruption_checkpoint = no_interruption;
  s.rethrow_preserve_addr = &rethrow_stub;
  s.reserve_global = take_global;
  s.reserve = take;
  vexa_amd64_set_trampoline_services(&s);
  ready_target = constant_function(1);
}

void BM_FirstCallThroughTrampoline(benchmark::State& state) {
  set_up();
  uint8_t* generic = vexa_arch_create_generic_trampoline(VEXA_TRAMPOLINE_JIT, nullptr, 0);
  constexpr int kBatch = 4096;
  std::vector<int64_t (*)()> callers(kBatch);
  int next = kBatch;
  for (auto _ : state) {
    if (next == kBatch) {
      state.PauseTiming();
      for (auto& c : callers)
        c = (int64_t(*)())caller_of(vexa_arch_create_specific_trampoline((void*)1, generic, nullptr, nullptr));
      next = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(callers[next++]());
  }
}
BENCHMARK(BM_FirstCallThroughTrampoline);

__attribute__((noinline)) int64_t cxx_constant() { return 1; }

void BM_RepointedCall(benchmark::State& state) {
  set_up();
  uint8_t* generic = vexa_arch_create_generic_trampoline(VEXA_TRAMPOLINE_JIT, nullptr, 0);
  auto caller = (int64_t(*)())caller_of(vexa_arch_create_specific_trampoline((void*)1, generic, nullptr, nullptr));
  caller();  // through the trampoline once: repointed
  for (auto _ : state)
    benchmark::DoNotOptimize(caller());
}
BENCHMARK(BM_RepointedCall);

// The peer: a C++ call through a function pointer to a function that calls
// the same kind of target (the two levels of the generated caller).
int64_t (*volatile cxx_target)() = cxx_constant;
__attribute__((noinline)) int64_t cxx_caller() { return cxx_target(); }
void BM_CxxFunctionPointerCall(benchmark::State& state) {
  int64_t (*volatile f)() = cxx_caller;
  for (auto _ : state)
    benchmark::DoNotOptimize(f());
}
BENCHMARK(BM_CxxFunctionPointerCall);

void store_bench(benchmark::State& state, bool barrier) {
  static uint8_t cards[1 << 16];
  static uint64_t slots[512];
  VexaCardTableInfo info{cards, 9, 0xFFFF, (uintptr_t)slots, 12, true};
  vexa_amd64_set_card_table_info(&info);
  vexa_test::JitUnit u;
  std::string body = "BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n"
                     "  [R16+0] <- storei8_membase_reg R17\n";
  if (barrier)
    body += "  card_table_wbarrier R16 R17\n";
  body += "  H0 <- move R17\nBB1: in(BB0) out()\n";
  if (!u.build(body).empty()) {
    state.SkipWithError("build failed");
    return;
  }
  auto f = (int64_t(*)(uint64_t*, uint64_t))u.entry();
  uint64_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(f(&slots[i++ & 511], (uint64_t)(uintptr_t)&slots[7]));
}
void BM_PlainStore(benchmark::State& state) { store_bench(state, false); }
void BM_BarrieredStore(benchmark::State& state) { store_bench(state, true); }
BENCHMARK(BM_PlainStore);
BENCHMARK(BM_BarrieredStore);

void (*restore_stub)(VexaContext*);
void ignore_exception(VexaContext*, VexaObject*) {}
// Resumes at the throw point's return address: the throw "returns".
void resume_after_throw(VexaContext* ctx) {
  ctx->gregs[VEXA_CTX_RIP] += 1;
  restore_stub(ctx);
}
bool not_an_exception(VexaObject*, void**[2], int32_t**) { return false; }

void BM_ThrowStubRoundTrip(benchmark::State& state) {
  set_up();
  VexaAmd64ExceptionServices e{};
  e.handle_exception = ignore_exception;
  e.restore_context = resume_after_throw;
  e.exception_trace = not_an_exception;
  vexa_amd64_set_exception_services(&e);
  restore_stub = (void (*)(VexaContext*))arena->take(VEXA_RESTORE_CONTEXT_SIZE);
  vexa_amd64_emit_restore_context((uint8_t*)restore_stub, VEXA_RESTORE_CONTEXT_SIZE);
  uint8_t* stub = arena->take(VEXA_THROW_STUB_SIZE);
  vexa_amd64_emit_throw_stub(stub, VEXA_THROW_STUB_SIZE, VEXA_THROW_EXCEPTION, nullptr);
  uint8_t* thrower = arena->take(32);
  Asm a(thrower, 32);
  a.push(Reg::rbp);
  a.mov_imm64(Reg::r11, (uint64_t)(uintptr_t)stub);
  a.call(Reg::r11);
  a.pop(Reg::rbp);
  a.ret();
  auto fn = (void (*)(void*))thrower;
  for (auto _ : state)
    fn(nullptr);
}
BENCHMARK(BM_ThrowStubRoundTrip);

__attribute__((noinline)) void cxx_throw(int v) { throw v; }
void BM_CxxThrowCatch(benchmark::State& state) {
  for (auto _ : state) {
    try {
      cxx_throw(1);
    } catch (int v) {
      benchmark::DoNotOptimize(v);
    }
  }
}
BENCHMARK(BM_CxxThrowCatch);

}  // namespace

BENCHMARK_MAIN();
