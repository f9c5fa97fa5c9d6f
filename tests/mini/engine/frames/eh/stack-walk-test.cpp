// Stack walks over hand-written frames that really ran (a native callback
// under a plain LMF record, under a frame with a protected call), over
// scripted rbp-linked stacks, and single steps over scripted LMF chains
// (every record form and kind, pops, the first record, tag bits).
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "fake-sgen-client.h"
#include "frames.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/marshal/marshal.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/frames/thread-dump-walker.h"
#include "platform/mach-thread.h"

namespace {

using eh_test::Clause;
using eh_test::Registered;
using eh_test::ScriptedStack;

// What the tests keep of a frame. The values are copied out during the callback, so no test needs
// the walker's frame object after the walk.
struct Seen {
  int type;
  VexaMethod* method;
  int32_t native_offset;
  bool managed;
};

bool collect(VexaStackFrameInfo* frame, VexaContext*, void* data) {
  static_cast<std::vector<Seen>*>(data)->push_back(
      {frame->type, frame->method, frame->native_offset, frame->managed});
  // False asks for the next frame; true would end the walk.
  return false;
}

using eh_test::on_runtime_thread;

// The hand-written frames pass the native callback a null argument in these tests, so the result
// vector reaches it through this global, which must be set before the frames are called.
std::vector<Seen>* walk_result;
// With no starting context given, the walk begins from the calling thread's own state, and so has
// to cross this native function before it meets a managed frame.
void walk_from_native(void*) { vexa_walk_stack_with_ctx(collect, nullptr, VEXA_UNWIND_DEFAULT, walk_result); }

TEST(StackWalk, CrossesNativeCodeThroughTheLmfRecordOfHandWrittenFrames) {
  VexaMethod* call_in_try = eh_test::fixture_method("CallInTry");
  VexaMethod* lmf_call = eh_test::fixture_method("LmfCall");
  Registered a(call_in_try, reinterpret_cast<void*>(frames_call3), frames_call3_end);
  Registered b(lmf_call, reinterpret_cast<void*>(frames_lmf_call), frames_lmf_call_end, {}, true);
  on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    std::vector<Seen> seen;
    walk_result = &seen;
    // C -> frames_call3 -> frames_lmf_call (links a record) -> walk_from_native.
    using Call3 = void (*)(void*, void*, void*, void*);
    // The last argument is the address of the thread's chain head, not its value, so that
    // frames_lmf_call can link its record there and take it out again.
    reinterpret_cast<Call3>(frames_call3)(reinterpret_cast<void*>(frames_lmf_call),
                                          reinterpret_cast<void*>(walk_from_native), nullptr, &jit_tls->lmf);
    // The record lives only as long as the frame that linked it; a head still pointing at it after
    // the return would lead the next walk into a dead stack frame.
    EXPECT_EQ(jit_tls->lmf, jit_tls->first_lmf) << "the record was unlinked on return";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, VEXA_FRAME_MANAGED_TO_NATIVE);
    EXPECT_EQ(seen[0].method, nullptr) << "a managed-to-native frame reports no method";
    EXPECT_EQ(seen[1].type, VEXA_FRAME_MANAGED);
    EXPECT_EQ(seen[1].method, lmf_call);
    EXPECT_TRUE(seen[1].managed);
    EXPECT_EQ(seen[2].method, call_in_try);
    // The IP of a caller lies inside its call instruction.
    EXPECT_EQ(seen[2].native_offset, (int32_t)(frames_call3_try_start + 2 - reinterpret_cast<uint8_t*>(frames_call3) - 1));
  });
}

TEST(StackWalk, ScriptedFramesInOrderAndTheWalkStopsWhereTheCallbackSays) {
  VexaMethod* inner = eh_test::fixture_method("Inner");
  VexaMethod* outer = eh_test::fixture_method("Outer");
  VexaMethod* wrapper = eh_test::as_wrapper(outer, VEXA_WRAPPER_RUNTIME_INVOKE);
  // The last list gives each frame's native offset, innermost first, and the walk must report the
  // same numbers in the same order.
  ScriptedStack s({inner, outer, wrapper}, {}, {0x20, 0x30, 0x40});
  on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    // The scripted stack is not the one the thread is running on, so its end must be stored here
    // before the walk; the walker compares stack pointers against this bound.
    jit_tls->end_of_stack = s.end_of_stack();
    VexaContext ctx = s.context();
    std::vector<Seen> seen;
    vexa_walk_stack_full(collect, &ctx, jit_tls, jit_tls->lmf, VEXA_UNWIND_DEFAULT, &seen, false);
    ASSERT_EQ(seen.size(), 3u);
    const struct {
      VexaMethod* method;
      // A wrapper still reports its method but does not count as managed.
      int32_t offset;
      bool managed;
    } expected[] = {{inner, 0x20, true}, {outer, 0x30, true}, {wrapper, 0x40, false}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(seen[i].method, expected[i].method) << i;
      EXPECT_EQ(seen[i].native_offset, expected[i].offset) << i;
      EXPECT_EQ(seen[i].managed, expected[i].managed) << i;
    }
    // Stopping after the first frame.
    int calls = 0;
    // The counter makes the callback return true on its first call. A walker that ignored the
    // answer would go on to the other two frames and leave the count at 3.
    vexa_walk_stack_full([](VexaStackFrameInfo*, VexaContext*, void* n) { return ++*static_cast<int*>(n) == 1; }, &ctx,
                         jit_tls, jit_tls->lmf, 0, &calls, false);
    EXPECT_EQ(calls, 1);
    // A walk that starts at the end of the stack reports nothing.
    seen.clear();
    // The bound now equals the starting stack pointer, so this passes only if the bound is tested
    // before the first frame is reported.
    jit_tls->end_of_stack = reinterpret_cast<void*>(ctx.gregs[VEXA_CTX_RSP]);
    vexa_walk_stack_full(collect, &ctx, jit_tls, jit_tls->lmf, 0, &seen, false);
    EXPECT_TRUE(seen.empty());
  });
}

// Single steps over scripted LMF chains: no JIT info at the IP, so each step
// is answered by the chain's head.
TEST(StackWalk, LmfChainStepsByRecordForm) {
  VexaMethod* middle = eh_test::fixture_method("Middle");
  ScriptedStack s({middle}, {}, {0x20});
  on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    // A plain record: the return address is the word below its stack pointer.
    uint64_t native_stack[4] = {0, reinterpret_cast<uint64_t>(s.code_at(0, 0x50)) + 1, 0, 0};
    // The recorded stack pointer is the address of word 2, so the return address is read from word
    // 1. That word holds offset 0x51, and the step reports 0x50, one byte back and inside the
    // call.
    VexaLMF plain{reinterpret_cast<uintptr_t>(jit_tls->first_lmf), 0x1234, reinterpret_cast<uintptr_t>(&native_stack[2])};
    // A trampoline record: the caller's registers are the saved context's.
    uint64_t tramp_regs[VEXA_CTX_GREG_COUNT] = {};
    // A marker value that appears nowhere else, so finding it in the new context proves that the
    // registers came from this saved set.
    tramp_regs[VEXA_CTX_RBX] = 77;
    tramp_regs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(s.code_at(0, 0x60)) + 1;
    // The form of a record is kept in the low bits of its link to the previous one. Code that
    // follows the link must mask them off first, and code that reads the rest of the record must
    // test them to know its layout.
    VexaTrampolineLMF tramp{reinterpret_cast<uintptr_t>(jit_tls->first_lmf) | VEXA_LMF_TAG_TRAMPOLINE, 0, 0,
                            tramp_regs, nullptr};
    VexaLMFExt debugger{}, jit_entry{}, interp_exit{};
    debugger.kind = VEXA_LMFEXT_DEBUGGER_INVOKE;
    debugger.ctx.gregs[VEXA_CTX_RIP] = 0x4242;
    jit_entry.kind = VEXA_LMFEXT_JIT_ENTRY;
    interp_exit.kind = VEXA_LMFEXT_INTERP_EXIT;
    int interp_data = 0;
    interp_exit.interp_exit_data = &interp_data;
    // Links each extended record straight to the first record, which makes every row a chain with
    // a single record to pop. The embedded plain record is returned because chain heads are of
    // that type.
    auto link = [&](VexaLMFExt& ext) {
      ext.lmf.previous_lmf = reinterpret_cast<uintptr_t>(jit_tls->first_lmf) | VEXA_LMF_TAG_EXTENDED;
      return &ext.lmf;
    };
    const struct Row {
      const char* name;
      VexaLMF* head;
      int type;
      uint64_t new_ip;  // 0: the old context's IP
      bool has_method;
    } rows[] = {
        {"plain record", &plain, VEXA_FRAME_MANAGED_TO_NATIVE, reinterpret_cast<uint64_t>(s.code_at(0, 0x50)), false},
        {"trampoline record", reinterpret_cast<VexaLMF*>(&tramp), VEXA_FRAME_MANAGED_TO_NATIVE,
         reinterpret_cast<uint64_t>(s.code_at(0, 0x60)), false},
        {"debugger invoke", link(debugger), VEXA_FRAME_DEBUGGER_INVOKE, 0x4242, false},
        {"JIT entry", link(jit_entry), VEXA_FRAME_JIT_ENTRY, 0, false},
        {"interpreter exit", link(interp_exit), VEXA_FRAME_INTERP_TO_MANAGED, 0, false},
    };
    for (const Row& row : rows) {
      VexaContext ctx{}, new_ctx{};
      ctx.gregs[VEXA_CTX_RIP] = 0x10;  // no JIT info here
      ctx.gregs[VEXA_CTX_RSP] = reinterpret_cast<uint64_t>(&native_stack[0]);
      // The step replaces the head through the pointer it is given, so it works on a local copy
      // and the thread's real chain stays as it was.
      VexaLMF* lmf = row.head;
      VexaStackFrameInfo frame;
      ASSERT_TRUE(vexa_find_jit_info_ext(jit_tls, nullptr, &ctx, &new_ctx, nullptr, &lmf, nullptr, &frame)) << row.name;
      EXPECT_EQ(frame.type, row.type) << row.name;
      EXPECT_EQ(frame.method, nullptr) << row.name;
      EXPECT_EQ(frame.ji, nullptr) << row.name;
      // The JIT entry and interpreter exit records carry no IP of their own here, so the new
      // context must keep the old 0x10; the other three rows supply a new one.
      EXPECT_EQ(new_ctx.gregs[VEXA_CTX_RIP], row.new_ip ? row.new_ip : ctx.gregs[VEXA_CTX_RIP]) << row.name;
      // The comparison is with the untagged pointer, so a tag bit left in the popped link would
      // make it fail.
      EXPECT_EQ(lmf, jit_tls->first_lmf) << row.name << ": popped, tag bits cleared";
    }
    VexaContext ctx{}, new_ctx{};
    ctx.gregs[VEXA_CTX_RIP] = 0x10;
    VexaLMF* lmf = reinterpret_cast<VexaLMF*>(&tramp);
    VexaStackFrameInfo frame;
    // Repeats the trampoline step because the table compares only the IP, while this form must
    // restore the other registers too.
    vexa_find_jit_info_ext(jit_tls, nullptr, &ctx, &new_ctx, nullptr, &lmf, nullptr, &frame);
    EXPECT_EQ(new_ctx.gregs[VEXA_CTX_RBX], 77u) << "the trampoline's saved registers";
    // The first record ends the chain and stays.
    lmf = jit_tls->first_lmf;
    // The false result is what ends a walk. Popping the first record instead would leave the
    // caller with whatever its link holds.
    EXPECT_FALSE(vexa_find_jit_info_ext(jit_tls, nullptr, &ctx, &new_ctx, nullptr, &lmf, nullptr, &frame));
    EXPECT_EQ(lmf, jit_tls->first_lmf);
  });
}

TEST(StackWalk, ManagedStepPopsOnlyRecordsItsCallerIsAbove) {
  VexaMethod* inner = eh_test::fixture_method("Inner");
  VexaMethod* outer = eh_test::fixture_method("Outer");
  ScriptedStack s({inner, outer}, {}, {0x20, 0x30});
  on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    VexaContext ctx = s.context(), new_ctx;
    // A record inside the inner frame (below its caller's stack pointer) and
    // one far above it.
    VexaLMF above{reinterpret_cast<uintptr_t>(jit_tls->first_lmf), 0, 0};
    // The record is laid over words of the scripted stack because its address decides whether it
    // is popped. Only its link is filled in, as that is what the pop reads.
    VexaLMF* inside = reinterpret_cast<VexaLMF*>(&s.words[33]);
    inside->previous_lmf = reinterpret_cast<uintptr_t>(&above);
    VexaLMF* lmf = inside;
    VexaStackFrameInfo frame;
    ASSERT_TRUE(vexa_find_jit_info_ext(jit_tls, nullptr, &ctx, &new_ctx, nullptr, &lmf, nullptr, &frame));
    EXPECT_EQ(frame.method, inner);
    EXPECT_EQ(lmf, &above) << "popped: the caller's stack pointer is above the record";
    // The same step is repeated from the same context, so the position of the record is the only
    // thing that differs from the case above.
    lmf = &above;
    ASSERT_TRUE(vexa_find_jit_info_ext(jit_tls, nullptr, &ctx, &new_ctx, nullptr, &lmf, nullptr, &frame));
    EXPECT_EQ(lmf, &above) << "kept: the record is above the caller";
    // The previous JIT info is reused inside its code, not at its start.
    VexaJitInfo previous = *s.ji(1);  // the head only: a record outside the table
    // The copy differs from the table's record in its address and in its start, now 0x30. With the
    // IP at 0x30 the table's record must come back; at 0x31 the copy must, and the pointer
    // comparison tells which one was used.
    previous.code_start = s.code_at(1, 0x30);
    VexaContext at_start = ctx;
    at_start.gregs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(s.code_at(1, 0x30));
    // The context was made for the inner frame. With the IP moved into outer's code, the frame
    // pointer must move too, or the step would unwind through the wrong frame.
    at_start.gregs[VEXA_CTX_RBP] = reinterpret_cast<uint64_t>(&s.words[36]);
    ASSERT_TRUE(vexa_find_jit_info_ext(jit_tls, &previous, &at_start, &new_ctx, nullptr, &lmf, nullptr, &frame));
    EXPECT_EQ(frame.ji, s.ji(1)) << "an IP at a code start is looked up afresh";
    at_start.gregs[VEXA_CTX_RIP] += 1;
    ASSERT_TRUE(vexa_find_jit_info_ext(jit_tls, &previous, &at_start, &new_ctx, nullptr, &lmf, nullptr, &frame));
    EXPECT_EQ(frame.ji, &previous) << "inside its code the previous record is reused";
  });
}

}  // namespace

namespace {

// Another thread's stack, from the registers its suspension parked.
struct Parked {
  // Guards both flags. One condition variable serves both directions: ready tells the test that
  // the thread is parked, and done tells the thread that it may leave.
  std::mutex m;
  std::condition_variable cv;
  bool ready = false, done = false;
};
Parked* parked;

// Holds the thread in native code with both hand-written frames still on its stack. The predicate
// covers spurious wakeups and a done flag set before the wait begins.
void park_in_native(void*) {
  std::unique_lock<std::mutex> lock(parked->m);
  parked->ready = true;
  parked->cv.notify_all();
  parked->cv.wait(lock, [] { return parked->done; });
}

TEST(StackWalk, AnotherThreadsStateFromItsSuspension) {
  VexaMethod* call_in_try = eh_test::fixture_method("CallInTry");
  VexaMethod* lmf_call = eh_test::fixture_method("LmfCall");
  Registered a(call_in_try, reinterpret_cast<void*>(frames_call3), frames_call3_end);
  Registered b(lmf_call, reinterpret_cast<void*>(frames_lmf_call), frames_lmf_call_end, {}, true);
  Parked state;
  parked = &state;
  // Written by the other thread before it parks. Reading it only after ready was seen under the
  // mutex makes the write visible here.
  VexaThreadInfo* target = nullptr;
  std::thread other;
  on_runtime_thread([&](VexaJitTlsData*) {
    other = std::thread([&] {
      fake_sgen::attach_thread();
      // A local of the thread's outermost function, so its address lies above the frames that are
      // called from here on.
      int mark;
      VexaJitTlsData* jit_tls = setup_jit_tls_data(&mark, vexa_thread_abort);
      vexa_domain_set_fast(vexa_get_root_domain());
      target = vexa_thread_info_current();
      using Call3 = void (*)(void*, void*, void*, void*);
      reinterpret_cast<Call3>(frames_call3)(reinterpret_cast<void*>(frames_lmf_call),
                                            reinterpret_cast<void*>(park_in_native), nullptr, &jit_tls->lmf);
      mini_thread_cleanup(pthread_self());
      vexa_domain_unset();
      fake_sgen::detach_thread();
    });
    {
      std::unique_lock<std::mutex> lock(state.m);
      // Returns only once the other thread has given up the mutex inside its wait, so by then its
      // frames are in place and target is set.
      state.cv.wait(lock, [&] { return state.ready; });
    }
    // The dump walker suspends the thread itself and names the managed frames.
    std::vector<uint8_t> record(sizeof(VexaInternalThread));
    // A zeroed buffer stands for the thread object, with only the registry entry filled in,
    // because that is the field that leads the dump walker to the thread.
    auto* internal = reinterpret_cast<VexaInternalThread*>(record.data());
    internal->registry_entry = target;
    VexaThreadDumpFrame dump[8];
    // The capacity of 8 is above the three frames expected, so a result of 3 is a real count and
    // not a cut one.
    int dumped = mini_thread_dump_walk(internal, dump, 8);
    ASSERT_EQ(thread_suspend(target->native_handle), KERN_SUCCESS);
    VexaUnwindState unwind;
    bool captured = vexa_thread_state_init_from_handle(&unwind, target, nullptr);
    std::vector<Seen> seen;
    // Collecting allocates memory while the target is stopped. That works because the target is
    // waiting on a condition variable and cannot be holding the heap's lock.
    if (captured)
      vexa_walk_stack_with_state(collect, &unwind, VEXA_UNWIND_NONE, &seen);
    // The thread must run again before it is told to finish; while suspended it could not see
    // done, and the join would never return.
    thread_resume(target->native_handle);
    {
      std::lock_guard<std::mutex> lock(state.m);
      state.done = true;
      state.cv.notify_all();
    }
    other.join();
    // The captured result is tested only after the join, since a failed assertion returns from the
    // lambda and would otherwise leave the other thread parked.
    ASSERT_TRUE(captured);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, VEXA_FRAME_MANAGED_TO_NATIVE);
    EXPECT_EQ(seen[1].method, lmf_call);
    EXPECT_EQ(seen[2].method, call_in_try);
    ASSERT_EQ(dumped, 3);
    EXPECT_FALSE(dump[0].managed);
    EXPECT_TRUE(dump[1].managed);
    EXPECT_NE(strstr(dump[1].description, "EH.Frames.LmfCall"), nullptr) << dump[1].description;
    EXPECT_NE(strstr(dump[2].description, "EH.Frames.CallInTry"), nullptr) << dump[2].description;
  });
}

}  // namespace

namespace {

// Both arrays are indexed by the skip count that was asked for.
struct FrameInfoSeen {
  bool found[3];
  VexaMethod* method[3];
};
FrameInfoSeen* frame_info_seen;

void frame_info_from_native(void*) {
  for (int skip = 0; skip < 3; ++skip) {
    int32_t offset;
    // Starts as null so that a lookup that finds nothing does not leave an indeterminate pointer
    // for the release below.
    VexaDebugSourceLocation* location = nullptr;
    frame_info_seen->found[skip] =
        vexa_get_frame_info(skip, &frame_info_seen->method[skip], &location, nullptr, &offset);
    vexa_debug_free_source_location(location);
  }
}

TEST(StackWalk, FrameInfoCountsPlainManagedFramesOnly) {
  VexaMethod* call_in_try = eh_test::fixture_method("CallInTry");
  // The frame between is a runtime-invoke wrapper: passed over, not counted.
  VexaMethod* invoke = eh_test::as_wrapper(eh_test::fixture_method("LmfCall"), VEXA_WRAPPER_RUNTIME_INVOKE);
  Registered a(call_in_try, reinterpret_cast<void*>(frames_call3), frames_call3_end);
  Registered b(invoke, reinterpret_cast<void*>(frames_lmf_call), frames_lmf_call_end, {}, true);
  on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    FrameInfoSeen seen{};
    frame_info_seen = &seen;
    using Call3 = void (*)(void*, void*, void*, void*);
    reinterpret_cast<Call3>(frames_call3)(reinterpret_cast<void*>(frames_lmf_call),
                                          reinterpret_cast<void*>(frame_info_from_native), nullptr, &jit_tls->lmf);
    // Skip 0 passes the native transition and the wrapper and lands on CallInTry. That is the only
    // plain managed frame, so skip 1 already finds nothing.
    EXPECT_TRUE(seen.found[0]);
    EXPECT_EQ(seen.method[0], call_in_try);
    EXPECT_FALSE(seen.found[1]) << "the stack ends first";
  });
}

}  // namespace
