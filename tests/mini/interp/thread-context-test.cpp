// The thread context: stack bounds, the room test against the real end of
// the stack, one context per thread kept in the JIT TLS record, freeing from
// another thread, and the conservative report of stack and fragments (also
// for a precise scan).
#include <gtest/gtest.h>

#include <pthread.h>

#include <thread>
#include <vector>

#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/interp/interp-records.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

void ensure_runtime_keys() {
  static const bool done = [] {
    vexa_tls_init_runtime_keys();
    return true;
  }();
  (void)done;
}

// Runs `body` on a fresh thread that has a JIT TLS record.
template <typename F>
void on_jit_thread(F body) {
  ensure_runtime_keys();
  std::thread([&] {
    VexaJitTlsData jit_tls{};
    pthread_setspecific(vexa_tls_key_jit_tls, &jit_tls);
    body(jit_tls);
    pthread_setspecific(vexa_tls_key_jit_tls, nullptr);
  }).join();
}

TEST(ThreadContext, StackBounds) {
  ThreadContext* context = interp_context_new();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(context->stack_start) % VINT_STACK_ALIGNMENT, 0u);
  EXPECT_EQ(context->stack_end - context->stack_start, 0xFE000);
  EXPECT_EQ(context->stack_real_end - context->stack_start, 1024 * 1024);
  EXPECT_EQ(context->stack_pointer - context->stack_start, 16);
  FrameDataFragment* first = context->data_stack.first;
  EXPECT_EQ(first, context->data_stack.current);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(first->end) - reinterpret_cast<uint8_t*>(first), 8192);
  EXPECT_EQ(context->data_stack.infos_capacity, 4);
  interp_free_context(context);
}

TEST(ThreadContext, OnePerThreadInItsJitTlsRecord) {
  on_jit_thread([](VexaJitTlsData& jit_tls) {
    ThreadContext* context = get_context();
    EXPECT_EQ(jit_tls.interp_context, context);
    EXPECT_EQ(get_context(), context);
    // The room test compares with the real end, not the reserve boundary.
    size_t to_real_end = static_cast<size_t>(context->stack_real_end - context->stack_pointer);
    EXPECT_TRUE(interp_sufficient_stack(to_real_end - 1));
    EXPECT_FALSE(interp_sufficient_stack(to_real_end));
    EXPECT_TRUE(interp_sufficient_stack(static_cast<size_t>(context->stack_end - context->stack_pointer) + 16));
    interp_free_context(context);
  });
}

TEST(ThreadContext, FreeingADeadThreadsContextLeavesOursAlone) {
  ThreadContext* dead = nullptr;
  on_jit_thread([&](VexaJitTlsData&) { dead = get_context(); });
  on_jit_thread([&](VexaJitTlsData&) {
    ThreadContext* ours = get_context();
    interp_free_context(dead);
    EXPECT_EQ(get_context(), ours);
    interp_free_context(ours);
  });
}

void record(void** addr, void* data) { static_cast<std::vector<void**>*>(data)->push_back(addr); }

TEST(ThreadContext, ReportsStackAndFragmentsWordByWord) {
  ThreadContext* context = interp_context_new();
  context->stack_pointer += 24;
  InterpFrame frame{};
  auto* block = static_cast<uint8_t*>(frame_data_allocator_alloc(&context->data_stack, &frame, 16));
  std::vector<void**> marked;
  interp_mark_context(context, record, &marked);
  std::vector<void**> expected;
  for (int i = 0; i < 5; i++) expected.push_back(reinterpret_cast<void**>(context->stack_start + 8 * i));
  expected.push_back(reinterpret_cast<void**>(block));
  expected.push_back(reinterpret_cast<void**>(block + 8));
  EXPECT_EQ(marked, expected);
  interp_free_context(context);
}

// Interpreter slots are untyped: a precise scan must report them too, or
// objects only interpreter frames reference would be freed.
TEST(ThreadContext, PreciseScanStillReportsTheStack) {
  ThreadContext* context = interp_context_new();
  VexaJitTlsData jit_tls{};
  jit_tls.interp_context = context;
  VexaThreadInfo info{};
  info.tls[TLS_KEY_JIT_TLS] = &jit_tls;
  std::vector<void**> marked;
  int saved = vexa_use_interpreter;
  vexa_use_interpreter = 1;
  interp_mark_stack(&info, reinterpret_cast<void*>(&record), &marked, 1);
  vexa_use_interpreter = saved;
  EXPECT_EQ(marked.size(), 2u);  // the 16-byte scratch area
  interp_free_context(context);
}

}  // namespace
