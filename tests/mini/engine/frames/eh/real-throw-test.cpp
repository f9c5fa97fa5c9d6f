// Throws through the real stubs over hand-written frames: the throw stub
// captures the registers, the dispatcher runs every frame's finally block
// through the call_filter stub, and restore_context resumes the catch
// handler, which returns to this test. A rethrow keeps the trace.
#include <gtest/gtest.h>

#include "frames.h"
#include "metadata/objects/object-layout.h"
#include "mini/amd64/trampolines.h"

namespace {

using eh_test::Clause;
using eh_test::Registered;

void install_stubs() {
  static std::once_flag once;
  std::call_once(once, [] {
    VexaAmd64TrampolineServices stubs{};
    stubs.reserve_global = [](size_t size) { return static_cast<uint8_t*>(vexa_global_codeman_reserve((int)size)); };
    vexa_amd64_set_trampoline_services(&stubs);
    vexa_exceptions_init();
  });
}

std::vector<Clause> catch_in_call3(VexaClass* klass) {
  auto* start = reinterpret_cast<uint8_t*>(frames_call3);
  return {{0, (uint32_t)(frames_call3_try_start - start), (uint32_t)(frames_call3_try_end - start),
           (uint32_t)(frames_call3_handler - start), klass, 0}};
}

std::vector<Clause> finally_in_nest() {
  auto* start = reinterpret_cast<uint8_t*>(frames_nest_finally);
  auto* block = reinterpret_cast<uint8_t*>(frames_counting_block);
  // The block lies outside the function: its offset wraps, as a plain address would.
  return {{2, (uint32_t)(frames_nest_finally_try_start - start), (uint32_t)(frames_nest_finally_try_end - start),
           (uint32_t)(block - start), nullptr, 0}};
}

TEST(RealThrow, FinallyBlocksRunAndTheCatchHandlerResumes) {
  eh_test::on_runtime_thread([](VexaJitTlsData* jit_tls) {
    install_stubs();
    VexaClass* exception_class = vexa_defaults.exception_class;
    Registered caller(eh_test::fixture_method("CallInTry"), reinterpret_cast<void*>(frames_call3), frames_call3_end,
                      catch_in_call3(exception_class));
    Registered nest(eh_test::fixture_method("Middle"), reinterpret_cast<void*>(frames_nest_finally),
                    frames_nest_finally_end, finally_in_nest());
    jit_tls->end_of_stack = static_cast<uint8_t*>(__builtin_frame_address(0)) + 4096;
    VexaObject* exc = vexa_exception_from_name(vexa_get_corlib(), "System", "InvalidOperationException");
    using Call3 = void (*)(void*, uintptr_t, void*, void*);
    uint32_t before = vexa_get_exception_count();
    for (int depth : {0, 1, 5}) {
      frames_caught = nullptr;
      frames_finally_runs = 0;
      reinterpret_cast<Call3>(frames_call3)(reinterpret_cast<void*>(frames_nest_finally), (uintptr_t)depth, exc,
                                            vexa_get_throw_exception());
      EXPECT_EQ(frames_caught, exc) << depth;
      EXPECT_EQ(frames_finally_runs, (uint64_t)depth) << "every frame that called deeper ran its finally block";
      VexaArray* trace = vexa_exception_get_trace_ips(exc);
      ASSERT_TRUE(trace);
      EXPECT_EQ(trace->max_length, (uint32_t)(depth + 2) * 3) << "the nest frames and the catching frame";
    }
    EXPECT_EQ(vexa_get_exception_count(), before + 3);
    EXPECT_EQ(jit_tls->lmf, jit_tls->first_lmf);
  });
}

}  // namespace
