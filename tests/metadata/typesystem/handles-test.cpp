// Handle stacks: chunk growth and reuse, frame marks across chunk boundaries,
// the collector's scan, and the GC-handle and pinning operations over the
// recording collector fake.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "metadata/objects/handles.h"
#include "object-fixture.h"
#include "recording-collector.h"

namespace {

using recording_collector::HandleKind;

// A distinct non-null fake object pointer per index (never dereferenced).
VexaObject* obj(uintptr_t i) { return reinterpret_cast<VexaObject*>(0x10000 + 16 * i); }

size_t chunk_count(HandleStack* s) {
  size_t n = 0;
  for (HandleChunk* c = s->bottom; c; c = c->next) n++;
  return n;
}

void collect(void** slot, void* data) { static_cast<std::vector<void**>*>(data)->push_back(slot); }

TEST(HandleStack, FreshStackIsEmptyAndPushPopRestoresIt) {
  VexaThreadInfo* info = obj_test::attach();
  HandleStack* s = vexa_thread_handle_stack(info);
  HandleStackMark mark;
  vexa_stack_mark_record(info, &mark);
  bool was_empty = vexa_handle_stack_is_empty(s);
  vexa_handle_new(obj(1), info);
  EXPECT_FALSE(vexa_handle_stack_is_empty(s));
  vexa_stack_mark_pop(info, &mark);
  EXPECT_EQ(vexa_handle_stack_is_empty(s), was_empty);

  HandleStack* fresh = vexa_handle_stack_alloc();
  EXPECT_TRUE(vexa_handle_stack_is_empty(fresh));
  EXPECT_EQ(fresh->top, fresh->bottom);
  vexa_handle_stack_free(fresh);
  vexa_handle_stack_free(nullptr);
}

// Frames given no entry use the calling thread's current registration, read
// from its thread-local copy: after a detach the copy is cleared, and after a
// new attach the frames push on the new entry's stack, never on the freed one.
TEST(HandleStack, FramesWithoutAnEntryFollowReregistration) {
  obj_test::attach();
  std::thread([] {
    for (uintptr_t round = 0; round < 2; round++) {
      VexaThreadInfo* info = obj_test::attach();
      EXPECT_EQ(vexa_thread_info_self, info);
      HandleStack* stack = vexa_thread_handle_stack(info);
      HandleStackMark mark;
      vexa_stack_mark_record(nullptr, &mark);
      VexaObjectHandle h = vexa_handle_new(obj(round), nullptr);
      EXPECT_EQ(h, &stack->top->elems[stack->top->size - 1]);
      EXPECT_EQ(*h, obj(round));
      vexa_stack_mark_pop(nullptr, &mark);
      EXPECT_TRUE(vexa_handle_stack_is_empty(stack));
      vexa_thread_info_detach();
      EXPECT_EQ(vexa_thread_info_current_unchecked(), nullptr);
      EXPECT_EQ(vexa_thread_info_self, nullptr);  // no stale copy of the freed entry
    }
  }).join();
}

// Pushes on a private stack hung on the thread for the test's duration.
struct PrivateStack {
  VexaThreadInfo* info = obj_test::attach();
  void* saved = info->handle_stack;
  HandleStack* stack = vexa_handle_stack_alloc();
  PrivateStack() { info->handle_stack = stack; }
  ~PrivateStack() {
    info->handle_stack = saved;
    vexa_handle_stack_free(stack);
  }
};

TEST(HandleStack, ChunksFillAtSlot125AndAreReusedAfterPop) {
  PrivateStack p;
  HandleStackMark mark;
  vexa_stack_mark_record(p.info, &mark);
  for (uintptr_t i = 0; i < VEXA_HANDLE_CHUNK_SLOTS; i++) vexa_handle_new(obj(i), p.info);
  EXPECT_EQ(chunk_count(p.stack), 1u);
  VexaObjectHandle h126 = vexa_handle_new(obj(125), p.info);
  ASSERT_EQ(chunk_count(p.stack), 2u);
  HandleChunk* second = p.stack->bottom->next;
  EXPECT_EQ(second->prev, p.stack->bottom);
  EXPECT_EQ(h126, &second->elems[0]);
  EXPECT_EQ(p.stack->top, second);

  vexa_stack_mark_pop(p.info, &mark);
  EXPECT_TRUE(vexa_handle_stack_is_empty(p.stack));
  for (uintptr_t i = 0; i < VEXA_HANDLE_CHUNK_SLOTS + 1; i++) vexa_handle_new(obj(i), p.info);
  EXPECT_EQ(chunk_count(p.stack), 2u);
  EXPECT_EQ(p.stack->top, second);
  EXPECT_EQ(second->size, 1u);
}

TEST(HandleStack, MarkPopValueReturnsOneHandleInTheCallersFrame) {
  struct Case {
    int inner_pushes;  // pushes between the mark and the pop, crossing chunks
    bool null_value;
  };
  for (Case c : {Case{3, false}, Case{300, false}, Case{300, true}, Case{0, true}}) {
    PrivateStack p;
    vexa_handle_new(obj(7), p.info);
    HandleStackMark mark;
    vexa_stack_mark_record(p.info, &mark);
    VexaObjectHandle last = nullptr;
    for (int i = 0; i < c.inner_pushes; i++) last = vexa_handle_new(obj(100 + i), p.info);
    VexaObjectHandle result = vexa_stack_mark_pop_value(p.info, &mark, c.null_value ? nullptr : last);
    EXPECT_EQ(p.stack->top, p.stack->bottom) << c.inner_pushes;
    EXPECT_EQ(p.stack->top->size, 2u);
    EXPECT_EQ(result, &p.stack->bottom->elems[1]);
    EXPECT_EQ(*result, c.null_value || !last ? nullptr : obj(100 + c.inner_pushes - 1));
  }
}

// Pushes `pushes` handles in a frame of its own and hands the last one (or a
// null handle) out of it.
VexaObjectHandle escaped_from_frame(int pushes, bool null_value) {
  VexaHandleFrame frame;
  VexaObjectHandle last = nullptr;
  for (int i = 0; i < pushes; i++) last = vexa_handle_new(obj(100 + i), nullptr);
  return frame.escape(null_value ? nullptr : last);
}

// A frame drops what was pushed in it when it ends; an escaped handle is the
// one slot it leaves, in the caller's frame, past its end.
TEST(HandleStack, FrameEndDropsItsHandlesButKeepsTheEscapedOne) {
  struct Case {
    int pushes;  // crossing a chunk boundary at 300
    bool null_value;
  };
  for (Case c : {Case{3, false}, Case{300, false}, Case{300, true}, Case{0, true}}) {
    SCOPED_TRACE(c.pushes);
    PrivateStack p;
    vexa_handle_new(obj(7), p.info);
    {
      VexaHandleFrame frame;
      for (int i = 0; i < c.pushes; i++) vexa_handle_new(obj(i), nullptr);
    }
    EXPECT_EQ(p.stack->top, p.stack->bottom);
    EXPECT_EQ(p.stack->top->size, 1u);

    VexaObjectHandle result = escaped_from_frame(c.pushes, c.null_value);
    EXPECT_EQ(p.stack->top, p.stack->bottom);
    EXPECT_EQ(p.stack->top->size, 2u);
    EXPECT_EQ(result, &p.stack->bottom->elems[1]);
    EXPECT_EQ(*result, c.null_value ? nullptr : obj(100 + c.pushes - 1));
  }
}

TEST(HandleStack, ScanReportsLiveNonNullSlotsOfEveryChunkOnlyOnConservativePass) {
  PrivateStack p;
  HandleStackMark mark;
  vexa_stack_mark_record(p.info, &mark);
  std::set<void**> pushed;
  for (uintptr_t i = 0; i < 2 * VEXA_HANDLE_CHUNK_SLOTS + 10; i++) pushed.insert(reinterpret_cast<void**>(vexa_handle_new(obj(i), p.info)));
  vexa_new_null();  // live but null: not reported
  vexa_handle_new(nullptr, p.info);

  std::vector<void**> seen;
  vexa_handle_stack_scan(p.stack, collect, &seen, true, false);
  EXPECT_TRUE(seen.empty());
  vexa_handle_stack_scan(p.stack, collect, &seen, false, false);
  EXPECT_EQ(std::set<void**>(seen.begin(), seen.end()), pushed);
  EXPECT_EQ(seen.size(), pushed.size());

  // A frame popped back into the first chunk: the chunks past the top are
  // still scanned up to their counts; slots at or above a count never are.
  HandleStackMark inner;
  vexa_stack_mark_pop(p.info, &mark);
  vexa_handle_new(obj(1), p.info);
  vexa_stack_mark_record(p.info, &inner);
  seen.clear();
  vexa_handle_stack_scan(p.stack, collect, &seen, false, false);
  for (void** slot : seen) {
    bool below_count = false;
    for (HandleChunk* c = p.stack->bottom; c; c = c->next)
      if (slot >= reinterpret_cast<void**>(c->elems) && slot < reinterpret_cast<void**>(c->elems + c->size))
        below_count = true;
    EXPECT_TRUE(below_count);
  }
  EXPECT_EQ(seen.size(), 1 + (pushed.size() - VEXA_HANDLE_CHUNK_SLOTS));
}

TEST(GCHandles, FromHandlesKindsTargetsAndPins) {
  obj_test::attach();
  size_t before = recording_collector::live_handles();
  VexaObjectHandle h = vexa_handle_new(obj(3), nullptr);
  struct Case {
    VexaGCHandle gch;
    HandleKind kind;
  };
  Case cases[] = {{vexa_gchandle_from_handle(h, false), HandleKind::Normal},
                  {vexa_gchandle_from_handle(h, true), HandleKind::Pinned},
                  {vexa_gchandle_new_weakref_from_handle(h), HandleKind::Weak},
                  {vexa_gchandle_new_weakref_from_handle_track_resurrection(h), HandleKind::WeakTrack}};
  for (const Case& c : cases) {
    HandleKind kind;
    ASSERT_TRUE(recording_collector::handle_kind(c.gch, &kind));
    EXPECT_EQ(kind, c.kind);
    EXPECT_TRUE(vexa_gchandle_target_equal(c.gch, h));
    EXPECT_EQ(*vexa_gchandle_get_target_handle(c.gch), obj(3));
  }
  vexa_gchandle_set_target_handle(cases[0].gch, nullptr);
  EXPECT_TRUE(vexa_gchandle_target_equal(cases[0].gch, nullptr));
  EXPECT_TRUE(vexa_gchandle_target_equal(cases[0].gch, vexa_new_null()));
  EXPECT_EQ(vexa_gchandle_get_target(cases[0].gch), nullptr);
  for (const Case& c : cases) vexa_gchandle_free(c.gch);
  EXPECT_EQ(recording_collector::live_handles(), before);
}

}  // namespace
