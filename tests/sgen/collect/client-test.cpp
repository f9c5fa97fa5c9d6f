// The runtime side of collections: the phases raised as GC events and the
// listener's lock held across the pause, stopping the world without a
// collection, the stack start of a stopped thread near its stack limit,
// objects held only in registers or handles of a thread parked in a GC-safe
// region, the no-GC flag refused to a thread holding handles, the runtime's
// GC handles, a no-GC thread running through a pause, ephemerons through a
// minor collection, eager weak-reference finalisation, fillers, the move
// buffer and toggle references.
#include <unistd.h>

#include <thread>

#include "metadata/objects/handles.h"
#include "metadata/gc-client/joinable-threads.h"
#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/gc-client/sgen-toggleref.h"
#include "sgen/sgen-finalization.h"
#include "tests/sgen/collect/collect-test-support.h"
#include "tests/support/fake-profiler-events.h"
#include "utils/suspend-policy.h"

namespace {

using namespace collect_test;
namespace fpe = fake_profiler_events;


class ClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // Death tests re-run the process: forking would copy thread records
    // without their threads.
    saved_style_ = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start_collector("major=marksweep", kHeapChecks);
    clear_roots();
    sgen_gc_collect(1);
    alloc(kLeaf, 0, 0);  // the nursery's start is a common stack word
  }
  void TearDown() override {
    fpe::gc_recording = false;
    fpe::clear_gc_events();
    fake_sgen::world().restart_hook = nullptr;
    clear_roots();
    GTEST_FLAG_SET(death_test_style, saved_style_);
  }
  std::string saved_style_;
};

std::vector<uint32_t> event_values() {
  std::vector<uint32_t> values;
  for (auto& e : fpe::gc_events()) values.push_back(e.event);
  return values;
}

bool listener_lock_held_elsewhere() {
  bool held = false;
  std::thread([&] {
    held = !fpe::gc_listener_lock.try_lock();
    if (!held) fpe::gc_listener_lock.unlock();
  }).join();
  return held;
}

std::atomic<int> lock_held_at_restarting{-1};

TEST_F(ClientTest, CollectionRaisesEventsInOrderAndListenerHoldsItsLockAcrossThePause) {
  fpe::clear_gc_events();
  fpe::gc_recording = true;
  fake_sgen::world().restart_hook = [](int) { lock_held_at_restarting = listener_lock_held_elsewhere(); };
  sgen_gc_collect(0);
  fpe::gc_recording = false;
  EXPECT_EQ(event_values(), (std::vector<uint32_t>{6, 10, 7, 0, 5, 8, 9, 11}));
  for (auto& e : fpe::gc_events()) EXPECT_EQ(e.generation, 0u);
  EXPECT_EQ(lock_held_at_restarting.load(), 1);
  EXPECT_FALSE(listener_lock_held_elsewhere());
  EXPECT_GT(vexa_time_since_last_stw(), 0);

  // Parking every thread outside a collection raises nothing.
  fpe::clear_gc_events();
  fpe::gc_recording = true;
  vexa_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
  vexa_restart_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
  fpe::gc_recording = false;
  EXPECT_TRUE(fpe::gc_events().empty());
}

// While a function runs under the collector's interruption lock, a stop of
// the world waits.
TEST_F(ClientTest, NoStopOfTheWorldWhileAFunctionRunsUnderTheGCLock) {
  static std::atomic<bool> stopped;
  static std::thread stopper;
  stopped = false;
  void* result = vexa_gc_invoke_with_gc_lock(
      [](void* data) -> void* {
        stopper = std::thread([] {
          fake_sgen::attach_thread();
          vexa_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
          stopped = true;
          vexa_restart_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
          fake_sgen::detach_thread();
        });
        usleep(20000);
        return stopped ? nullptr : data;
      },
      &stopped);
  EXPECT_EQ(result, &stopped);
  VEXA_ENTER_GC_SAFE;
  stopper.join();
  VEXA_EXIT_GC_SAFE;
  EXPECT_TRUE(stopped);
}

TEST_F(ClientTest, StackStartIsRedZoneBelowStackPointerClampedToTheLimit) {
  struct Case {
    uintptr_t sp;
    uintptr_t start;  // 0: not scanned
  } cases[] = {
      {0x18000, 0x18000 - 128},  // inside: the red zone below SP
      {0x10000 + 128, 0x10000},  // exactly 128 above the limit
      {0x10000 + 40, 0x10000},   // within 128 bytes of the limit: from the limit
      {0x10000, 0x10000},        // at the limit
      {0x0f000, 0},              // below the stack
      {0x20000, 0},              // at the end: outside
  };
  SgenThreadInfo info{};
  info.client_info.info.stack_start_limit = (void*)0x10000;
  info.client_info.info.stack_end = (void*)0x20000;
  for (const Case& c : cases) {
    sgen_client_set_stack_start(&info, (char*)c.sp);
    EXPECT_EQ((uintptr_t)info.client_info.stack_start, c.start) << std::hex << c.sp;
  }
}

std::atomic<bool> release_parked{false};
std::atomic<bool> parked{false};

void wait_gc_safe(void*) {
  VEXA_ENTER_GC_SAFE;
  parked = true;
  while (!release_parked) usleep(100);
  VEXA_EXIT_GC_SAFE;
}

// A new nursery object behind a weak handle; the caller gets its address
// masked, so that no plain copy of it stays in a frame.
__attribute__((noinline)) uintptr_t make_weakly_held(uint32_t id, SgenGCHandle* weak) {
  GCObject* obj = alloc(kPair, 0, id);
  *weak = sgen_gchandle_new_weakref(obj, false);
  return (uintptr_t)obj ^ kMask;
}

// Holds the object only in the thread's handle stack while parked.
void park_with_handle(void* masked) {
  VexaHandleFrame frame;
  vexa_handle_new((VexaObject*)((uintptr_t)masked ^ kMask), nullptr);
  wait_gc_safe(nullptr);
}

// A parked thread holds a new nursery object either only in r12-r15 or only
// in its handle stack while another thread collects the nursery. Returns
// whether the object survived at the address the thread held.
bool parked_object_survives_in_place(bool in_handle) {
  parked = false;
  release_parked = false;
  SgenGCHandle weak = 0;
  uintptr_t held = 0;
  std::thread parker([&] {
    fake_sgen::attach_thread();
    uintptr_t masked = make_weakly_held(4242, &weak);
    scrub_stack();
    if (in_handle) {
      held = masked ^ kMask;
      park_with_handle((void*)masked);
    } else {
      held = park_in_registers(masked, kMask, wait_gc_safe, nullptr);
    }
    fake_sgen::detach_thread();
  });
  while (!parked) std::this_thread::yield();
  collect_elsewhere(0);
  release_parked = true;
  parker.join();
  GCObject* target = sgen_gchandle_get_target(weak);
  sgen_gchandle_free(weak);
  return target && (uintptr_t)target == held && object_id(target) == 4242u;
}

TEST_F(ClientTest, ObjectHeldOnlyInRegistersOrAHandleOfAParkedThreadIsPinned) {
  EXPECT_TRUE(parked_object_survives_in_place(false));
  EXPECT_TRUE(parked_object_survives_in_place(true));
}

// A native thread that attaches and detaches, marked as a runtime thread or not.
void* attach_and_detach(void* runtime_thread) {
  fake_sgen::attach_thread();
  vexa_thread_info_current()->runtime_thread = runtime_thread ? 1 : 0;
  fake_sgen::detach_thread();
  return nullptr;
}

// A runtime thread is handed over at detach and joined by the runtime; a
// foreign thread is left to its creator.
TEST_F(ClientTest, DetachedRuntimeThreadsAreJoinedAndForeignOnesAreNot) {
  vexa_threads_join_threads();
  long notifications = fake_sgen::world().finalize_notifications;
  pthread_t foreign, runtime;
  ASSERT_EQ(pthread_create(&foreign, nullptr, attach_and_detach, nullptr), 0);
  ASSERT_EQ(pthread_create(&runtime, nullptr, attach_and_detach, (void*)1), 0);
  for (int i = 0; i < 10000 && vexa_threads_joinable_count() == 0; ++i) usleep(100);
  EXPECT_EQ(vexa_threads_joinable_count(), 1);
  EXPECT_GT(fake_sgen::world().finalize_notifications, notifications);  // the finaliser thread is woken
  vexa_threads_join_threads();
  EXPECT_EQ(vexa_threads_joinable_count(), 0);
  vexa_thread_join((uintptr_t)runtime);  // already joined: returns at once
  EXPECT_EQ(pthread_join(foreign, nullptr), 0);
}

// "coop-no-stack-scan" (once set, for the process: run in a fresh one): no
// stack or register is scanned, handle stacks still are.
TEST_F(ClientTest, WithoutNativeStackScanOnlyHandlesPin) {
  EXPECT_EXIT(
      {
        sgen_disable_native_stack_scan();
        bool in_registers = parked_object_survives_in_place(false);
        bool in_handle = parked_object_survives_in_place(true);
        fprintf(stderr, "registers %d handle %d\n", in_registers, in_handle);
        _exit(!in_registers && in_handle ? 0 : 1);
      },
      testing::ExitedWithCode(0), "registers 0 handle 1");
}

TEST_F(ClientTest, MisusesOfTheGCLockStopTheProcess) {
  EXPECT_DEATH(
      {
        vexa_handle_new(nullptr, nullptr);
        vexa_thread_info_set_flags(VEXA_THREAD_INFO_FLAGS_NO_GC);
      },
      "vexa_handle_stack_is_empty");
  EXPECT_DEATH(
      {
        sgen_gc_lock();
        vexa_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
      },
      "vexa_stop_world called with the GC lock held");
}

TEST_F(ClientTest, RuntimeGCHandlesAreEvenAndFollowTheCollectorsHandles) {
  VexaGCHandle strong = nullptr;
  VexaGCHandle weak = nullptr;
  run_on_helper([&] {
    strong = vexa_gchandle_new_internal((VexaObject*)alloc(kPair, 0, 11), false);
    weak = vexa_gchandle_new_weakref_internal((VexaObject*)alloc(kPair, 0, 12), false);
  });
  for (VexaGCHandle h : {strong, weak}) {
    EXPECT_NE(h, nullptr);
    EXPECT_EQ((uintptr_t)h & 1, 0u);
  }
  collect_elsewhere(0);
  auto* target = (GCObject*)vexa_gchandle_get_target_internal(strong);
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(sgen_ptr_in_nursery(target));  // promoted, and the handle updated
  EXPECT_EQ(object_id(target), 11u);
  EXPECT_EQ(vexa_gchandle_get_target_internal(weak), nullptr);
  vexa_gchandle_set_target(weak, (VexaObject*)target);
  EXPECT_EQ(vexa_gchandle_get_target_internal(weak), (VexaObject*)target);
  vexa_gchandle_free_internal(strong);
  vexa_gchandle_free_internal(weak);
}

TEST_F(ClientTest, NoGCThreadKeepsRunningThroughThePause) {
  std::atomic<long> ticks{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> ready{false};
  std::thread runner([&] {
    fake_sgen::attach_thread();
    vexa_thread_info_set_flags(VEXA_THREAD_INFO_FLAGS_NO_GC);
    ready = true;
    while (!stop) ticks.fetch_add(1);
    vexa_thread_info_set_flags(0);
    fake_sgen::detach_thread();
  });
  while (!ready) std::this_thread::yield();
  static std::atomic<long>* counter;
  static std::atomic<bool> advanced;
  counter = &ticks;
  advanced = false;
  fake_sgen::world().restart_hook = [](int) {
    long start = counter->load();
    for (int i = 0; i < 1000 && counter->load() == start; ++i) vexa_thread_info_usleep(100);
    advanced = counter->load() != start;
  };
  sgen_gc_collect(0);
  fake_sgen::world().restart_hook = nullptr;
  stop = true;
  runner.join();
  EXPECT_TRUE(advanced.load());
}

GCObject** element(GCObject* array, size_t i) {
  return (GCObject**)((char*)array + SGEN_CLIENT_ARRAY_DATA_OFFSET) + i;
}

__attribute__((noinline)) void make_ephemerons(GCObject* tombstone) {
  // Four 16-byte pairs: (live key, value), (dead key, value), (null, null),
  // (tombstone, null). Keys are not references of the element type.
  GCObject* array = alloc(kStructVector, 4, 1);
  roots().precise[0] = array;
  GCObject* live_key = alloc(kLeaf, 0, 2);
  roots().precise[1] = live_key;
  generic_store(element(array, 0), live_key);
  generic_store(element(array, 1), alloc(kLeaf, 0, 3));
  generic_store(element(array, 2), alloc(kLeaf, 0, 4));
  generic_store(element(array, 3), alloc(kLeaf, 0, 5));
  generic_store(element(array, 6), tombstone);
  ASSERT_TRUE(vexa_gc_ephemeron_array_add((VexaObject*)array));
}

TEST_F(ClientTest, EphemeronsThroughAMinorCollectionFollowTheMovedArray) {
  GCObject* tombstone = alloc(kLeaf, 0, 99, 2);
  roots().precise[2] = tombstone;
  fake_sgen::set_ephemeron_tombstone(tombstone);
  run_on_helper([tombstone] { make_ephemerons(tombstone); });
  collect_elsewhere(0);
  GCObject* array = roots().precise[0];
  EXPECT_FALSE(sgen_ptr_in_nursery(array));  // promoted: the passes must use the new address
  EXPECT_EQ(*element(array, 0), roots().precise[1]);
  ASSERT_NE(*element(array, 1), nullptr);
  EXPECT_EQ(object_id(*element(array, 1)), 3u);  // kept alive by its live key
  EXPECT_EQ(*element(array, 2), tombstone);
  EXPECT_EQ(*element(array, 3), nullptr);
  EXPECT_EQ(*element(array, 4), nullptr);
  EXPECT_EQ(*element(array, 6), tombstone);

  // The array dies: its link goes, and the next collections do not touch it.
  roots().precise[0] = nullptr;
  collect_elsewhere(1);
  collect_elsewhere(1);
  fake_sgen::set_ephemeron_tombstone(nullptr);
}

TEST_F(ClientTest, WeakReferenceIsFinalisedEagerlyByFreeingItsHandle) {
  static fake_sgen::Class weak_class = {"System", "WeakReference", 32, 0, 0};
  fake_sgen::VTable* vt = fake_sgen::make_vtable(&weak_class, 1 | 32);
  fake_sgen::VTable* plain = fake_sgen::make_vtable(&weak_class, 1 | 32);
  vt->bytes[SGEN_CLIENT_VTABLE_GC_BITS_OFFSET] = 8 << SGEN_CLIENT_VTABLE_GC_BITS_SHIFT;
  alignas(8) uintptr_t words[4] = {};
  GCObject* target = alloc(kLeaf, 0, 7, 2);
  roots().precise[0] = target;
  SgenGCHandle handle = sgen_gchandle_new_weakref(target, false);
  GCObject* weak = fake_sgen::lay_object(words, plain);
  words[2] = ((uintptr_t)handle << 1) | 1;
  EXPECT_FALSE(sgen_client_object_finalize_eagerly(weak));
  EXPECT_EQ(words[2], ((uintptr_t)handle << 1) | 1);
  weak = fake_sgen::lay_object(words, vt);
  EXPECT_TRUE(sgen_client_object_finalize_eagerly(weak));
  EXPECT_EQ(words[2], 1u);
  EXPECT_EQ(sgen_gchandle_get_target(handle), nullptr);  // freed
  fake_sgen::free_vtable(vt);
  fake_sgen::free_vtable(plain);
}

TEST_F(ClientTest, FreeRangesBecomeFillerArraysFromThirtyTwoBytes) {
  struct Case {
    size_t size;
    bool filler;
    uint64_t elements;
  } cases[] = {{8, false, 0}, {31, false, 0}, {32, true, 0}, {40, true, 1}, {4096, true, 508}};
  for (const Case& c : cases) {
    alignas(8) unsigned char buf[4096];
    memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(sgen_client_array_fill_range((char*)buf, c.size), c.filler) << c.size;
    if (c.filler) {
      EXPECT_EQ(*(GCVTable*)buf, sgen_client_get_array_fill_vtable());
      EXPECT_EQ(((uintptr_t*)buf)[1], ~(uintptr_t)0);
      EXPECT_EQ(((uintptr_t*)buf)[2], 0u);
      EXPECT_EQ(*(uint64_t*)(buf + SGEN_CLIENT_ARRAY_LENGTH_OFFSET), c.elements) << c.size;
    } else {
      for (size_t i = 0; i < c.size; ++i) ASSERT_EQ(buf[i], 0) << c.size;
      EXPECT_EQ(buf[c.size], 0xEE);
    }
  }
}

TEST_F(ClientTest, FillerWithoutItsVtableStopsTheProcess) {
  EXPECT_DEATH(
      {
        sgen_client_set_array_fill_vtable(nullptr);
        alignas(8) char buf[64];
        sgen_client_array_fill_range(buf, sizeof buf);
      },
      "array_fill_vtable");
}

TEST_F(ClientTest, MovesAreHandedOverThirtyTwoPairsAtATime) {
  uint64_t before = fpe::moved_pointers;
  fpe::gc_moves_listening = true;
  vexa_sgen_gc_event_moves();  // empties what earlier collections left
  uint64_t flushed = fpe::moved_pointers - before;
  for (uintptr_t i = 1; i <= 40; ++i) vexa_sgen_register_moved_object((void*)(i * 16), (void*)(i * 32));
  EXPECT_EQ(fpe::moved_pointers - before - flushed, 64u);
  vexa_sgen_gc_event_moves();
  EXPECT_EQ(fpe::moved_pointers - before - flushed, 80u);
  fpe::gc_moves_listening = false;
}

}  // namespace

namespace {

TEST_F(ClientTest, NativeAllocationLaysLengthsAndRefusesOverflowingSizes) {
  struct Case {
    Type type;
    uint32_t count;
    int kind;  // 0 vector, 1 array with bounds, 2 string, 3 pinned vector
  } cases[] = {{kRefVector, 10, 0}, {kBytes, 3000, 0}, {kRank2, 6, 1}, {kString, 5, 2}, {kRefVector, 4, 3}};
  for (const Case& c : cases) {
    size_t size = SGEN_ALIGN_UP(object_size(c.type, c.count));
    auto* vt = (VexaVTable*)vtable(c.type);
    VexaObject* obj = c.kind == 0   ? vexa_gc_alloc_vector(vt, size, c.count)
                      : c.kind == 1 ? vexa_gc_alloc_array(vt, size, c.count, 16)
                      : c.kind == 2 ? vexa_gc_alloc_string(vt, size, (int32_t)c.count)
                                    : vexa_gc_alloc_pinned_vector(vt, size, c.count);
    ASSERT_NE(obj, nullptr) << c.type;
    auto* o = (GCObject*)obj;
    EXPECT_EQ(sgen_client_object_vtable_word(o), (GCVTable)vt);
    if (c.kind == 2) {
      EXPECT_EQ(sgen_client_string_length(o), c.count);
    } else {
      EXPECT_EQ(sgen_client_array_length(o), c.count);
      EXPECT_EQ(*(char**)((char*)o + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET), c.kind == 1 ? (char*)o + size - 16 : nullptr);
    }
    EXPECT_EQ(vexa_gc_alloc_vector(vt, ~(size_t)0, c.count), nullptr);
  }
  EXPECT_EQ(vexa_gc_alloc_string((VexaVTable*)vtable(kString), ~(size_t)3, 1), nullptr);
  EXPECT_EQ(vexa_gc_alloc_array((VexaVTable*)vtable(kRank2), ~(size_t)0, 1, 16), nullptr);
  EXPECT_EQ(vexa_gc_alloc_pinned_vector((VexaVTable*)vtable(kRefVector), ~(size_t)0, 1), nullptr);
}

}  // namespace

namespace {

// A scripted toggle-reference callback: the answer for each object id, and
// every call in order.
struct ToggleScript {
  VexaToggleRefStatus answer[64] = {};
  std::vector<std::pair<GCObject*, uint32_t>> calls;
};
ToggleScript* script;

VexaToggleRefStatus scripted_toggleref(VexaObject* obj) {
  uint32_t id = object_id((GCObject*)obj);
  script->calls.push_back({(GCObject*)obj, id});
  return script->answer[id];
}

std::vector<uint32_t> called_ids() {
  std::vector<uint32_t> ids;
  for (auto& c : script->calls) ids.push_back(c.second);
  return ids;
}

void collect_strong_toggleref(void* obj, void* out) { ((std::vector<GCObject*>*)out)->push_back((GCObject*)obj); }

TEST_F(ClientTest, ToggleReferencesAreDecidedAtEachStopAndHeldStronglyOrWeakly) {
  ToggleScript s;
  script = &s;
  run_on_helper([] { vexa_gc_toggleref_add((VexaObject*)alloc(kPair, 0, 1), true); });
  EXPECT_EQ(vexa_sgen_toggleref_count(), 0);  // no callback: nothing added
  vexa_gc_toggleref_register_callback(scripted_toggleref);
  // 33 entries (the array grows past 32): id 2 weak and unreachable, id 3
  // weak and rooted, id 4 dropped, the rest strong.
  std::vector<uint32_t> all;
  for (uint32_t id = 1; id <= 33; ++id) {
    all.push_back(id);
    s.answer[id] = id == 2 || id == 3 ? VEXA_TOGGLE_REF_WEAK : id == 4 ? VEXA_TOGGLE_REF_DROP : VEXA_TOGGLE_REF_STRONG;
  }
  run_on_helper([] {
    for (uint32_t id = 1; id <= 33; ++id) {
      GCObject* obj = alloc(kPair, 0, id);
      if (id == 3) roots().precise[0] = obj;
      vexa_gc_toggleref_add((VexaObject*)obj, id != 2);
    }
  });
  EXPECT_EQ(vexa_sgen_toggleref_count(), 33);
  vexa_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC);  // not the collector's stop: no decisions
  vexa_restart_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
  EXPECT_TRUE(s.calls.empty());

  collect_elsewhere(0);
  EXPECT_EQ(called_ids(), all);
  EXPECT_EQ(vexa_sgen_toggleref_count(), 32);
  std::vector<GCObject*> strong;
  sgen_foreach_toggleref_root(collect_strong_toggleref, &strong);
  ASSERT_EQ(strong.size(), 30u);
  for (GCObject* obj : strong) EXPECT_FALSE(sgen_ptr_in_nursery(obj));  // copied, slots updated
  EXPECT_EQ(object_id(strong[0]), 1u);
  EXPECT_EQ(object_id(strong[1]), 5u);

  // The dead weak entry is gone without a call; the live one followed its move.
  s.calls.clear();
  collect_elsewhere(0);
  all.erase(all.begin() + 1, all.begin() + 2);  // 2
  all.erase(all.begin() + 2, all.begin() + 3);  // 4
  EXPECT_EQ(called_ids(), all);
  EXPECT_EQ(s.calls[1].first, roots().precise[0]);

  for (auto& a : s.answer) a = VEXA_TOGGLE_REF_DROP;
  collect_elsewhere(0);
  EXPECT_EQ(vexa_sgen_toggleref_count(), 0);
  vexa_gc_toggleref_register_callback(nullptr);
  script = nullptr;
}

}  // namespace

namespace {

// Root reports, as a profiler listening for roots receives them.
class RootReportTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    fpe::clear_root_reports();
    fpe::gc_roots_listening = true;
  }
  void TearDown() override {
    fpe::gc_roots_listening = false;
    fpe::gc_root_register_listening = false;
    fpe::clear_root_reports();
    ClientTest::TearDown();
  }
};

std::vector<fpe::RootEntry> all_root_entries() {
  std::vector<fpe::RootEntry> all;
  for (auto& batch : fpe::root_batches()) all.insert(all.end(), batch.begin(), batch.end());
  return all;
}

bool reported(const void* address, GCObject* obj) {
  for (auto& e : all_root_entries())
    if (e.address == address && e.object == obj) return true;
  return false;
}

bool reported_object(GCObject* obj) {
  for (auto& e : all_root_entries())
    if (e.object == obj) return true;
  return false;
}

// What the parked thread holds: a nursery object by an interior pointer in
// r12-r15, a nursery object and a mature object in its handle stack.
struct ParkedRoots {
  uintptr_t in_registers, in_handle, mature_in_handle;
  HandleStack* stack;
  SgenThreadInfo* info;
};
ParkedRoots* parked_roots;
std::atomic<uintptr_t> parked_stack_start{0};

void park_with_roots(void*) {
  VexaHandleFrame frame;
  vexa_handle_new((VexaObject*)parked_roots->in_handle, nullptr);
  vexa_handle_new((VexaObject*)parked_roots->mature_in_handle, nullptr);
  parked_roots->in_handle = parked_roots->mature_in_handle = 0;
  wait_gc_safe(nullptr);
}

__attribute__((noinline)) void make_parked_roots(ParkedRoots* r) {
  r->in_registers = ((uintptr_t)alloc(kPair, 0, 31) + 8) ^ kMask;  // an interior pointer
  r->in_handle = (uintptr_t)alloc(kPair, 0, 32);
  r->mature_in_handle = (uintptr_t)alloc(kPair, 0, 33, 2);
  r->stack = (HandleStack*)sgen_thread_info_current()->client_info.info.handle_stack;
  r->info = sgen_thread_info_current();
}

// The objects reported under one address (all of them objects, unlike the
// words of conservative registered roots), by id.
std::vector<uint32_t> ids_reported_at(const void* address) {
  std::vector<uint32_t> ids;
  for (auto& e : all_root_entries())
    if (e.address == address) ids.push_back(object_id((GCObject*)e.object));
  return ids;
}

GCObject* reported_at(const void* address, uint32_t id) {
  for (auto& e : all_root_entries())
    if (e.address == address && object_id((GCObject*)e.object) == id) return (GCObject*)e.object;
  return nullptr;
}

VexaToggleRefStatus strong_toggleref(VexaObject*) { return VEXA_TOGGLE_REF_STRONG; }
VexaToggleRefStatus drop_toggleref(VexaObject*) { return VEXA_TOGGLE_REF_DROP; }

TEST_F(RootReportTest, MinorCollectionReportsEachSourceUnderItsAddress) {
  ParkedRoots r{};
  parked_roots = &r;
  parked = false;
  release_parked = false;
  std::thread parker([&] {
    fake_sgen::attach_thread();
    make_parked_roots(&r);
    scrub_stack();
    park_in_registers(r.in_registers, kMask, park_with_roots, nullptr);
    fake_sgen::detach_thread();
  });
  while (!parked) std::this_thread::yield();
  vexa_gc_toggleref_register_callback(strong_toggleref);
  SgenGCHandle strong = 0;
  run_on_helper([&] {
    roots().precise[0] = alloc(kPair, 0, 34);
    roots().pinned[0] = alloc(kPair, 0, 35);
    strong = sgen_gchandle_new(alloc(kPair, 0, 36), false);
    vexa_gc_toggleref_add((VexaObject*)alloc(kPair, 0, 37), true);
    sgen_object_register_for_finalization(alloc(kFinalizable, 0, 38), (void*)1);
    sgen_object_register_for_finalization(alloc(kCritical, 0, 39), (void*)1);
  });
  fake_sgen::world().restart_hook = [](int) {
    parked_stack_start = (uintptr_t)parked_roots->info->client_info.stack_start;
  };
  collect_elsewhere(0);
  fake_sgen::world().restart_hook = nullptr;
  release_parked = true;
  parker.join();

  for (auto& batch : fpe::root_batches()) EXPECT_LE(batch.size(), 32u);
  void* s = (void*)((parked_stack_start.load() + 7) & ~(uintptr_t)7);
  GCObject* in_registers = reported_at(s, 31);
  EXPECT_EQ((uintptr_t)in_registers, (r.in_registers ^ kMask) - 8);  // pinned, reported by its start
  EXPECT_EQ(ids_reported_at(r.stack), std::vector<uint32_t>{32});  // the mature object is not pinned
  EXPECT_TRUE(reported(&roots().precise[0], roots().precise[0]));
  EXPECT_TRUE(reported(&roots().pinned[0], (GCObject*)roots().pinned[0]));
  EXPECT_TRUE(reported_object(sgen_gchandle_get_target(strong)));
  EXPECT_EQ(ids_reported_at((void*)4), std::vector<uint32_t>{37});
  EXPECT_EQ(ids_reported_at((void*)1), std::vector<uint32_t>{38});
  EXPECT_EQ(ids_reported_at((void*)2), std::vector<uint32_t>{39});

  // Without a listener nothing is reported.
  fpe::gc_roots_listening = false;
  fpe::clear_root_reports();
  vexa_gc_toggleref_register_callback(drop_toggleref);
  collect_elsewhere(0);
  EXPECT_TRUE(fpe::root_batches().empty());
  vexa_gc_toggleref_register_callback(nullptr);
  sgen_gchandle_free(strong);
  run_finalizers();
}

TEST_F(RootReportTest, PreciseRootsAreHandedOverThirtyTwoAtATime) {
  static GCObject* slots[100];
  sgen_register_root((char*)slots, sizeof slots, (SgenDescriptor)vexa_gc_make_vector_descr(), ROOT_TYPE_NORMAL, 0,
                     nullptr, "hundred roots");
  run_on_helper([] {
    for (uint32_t i = 0; i < 100; ++i) slots[i] = alloc(kLeaf, 0, 100 + i, 2);
  });
  collect_elsewhere(1);
  std::vector<size_t> sizes;
  for (auto& batch : fpe::root_batches()) {
    bool ours = false;
    for (auto& e : batch) ours |= e.address >= (void*)slots && e.address < (void*)(slots + 100);
    if (ours) sizes.push_back(batch.size());
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{32, 32, 32, 4}));
  for (uint32_t i = 0; i < 100; ++i) EXPECT_TRUE(reported(&slots[i], slots[i])) << i;
  sgen_deregister_root((char*)slots);
}

// The pseudo roots are announced at the first collection of the process,
// to the profilers listening then.
TEST_F(RootReportTest, PseudoRootsAreAnnouncedOnlyAtTheFirstCollection) {
  fpe::gc_root_register_listening = true;
  collect_elsewhere(0);
  EXPECT_TRUE(fpe::root_registrations().empty());
}

// A profiler listening for root registrations hears of each one as it
// happens, with its range, source, key and name, also when a registration
// grows a root already there.
TEST_F(RootReportTest, RootRegistrationsAreAnnouncedAsTheyHappen) {
  static void* slots[8];
  int key;
  fpe::clear_root_reports();
  fpe::gc_root_register_listening = true;
  sgen_register_root((char*)slots, sizeof slots / 2, (SgenDescriptor)vexa_gc_make_vector_descr(), ROOT_TYPE_NORMAL,
                     9, &key, "eight slots");
  sgen_register_root((char*)slots, sizeof slots, (SgenDescriptor)vexa_gc_make_vector_descr(), ROOT_TYPE_NORMAL, 9,
                     &key, "eight slots");
  fpe::gc_root_register_listening = false;
  sgen_deregister_root((char*)slots);
  std::vector<std::string> seen;
  for (auto& r : fpe::root_registrations())
    seen.push_back(std::to_string(r.start == slots) + " " + std::to_string(r.size) + " " + std::to_string(r.source) +
                   " " + std::to_string(r.key == &key) + " " + r.name);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 32 9 1 eight slots", "1 64 9 1 eight slots"}));
}

// In a fresh process, where the first collection is the test's own.
TEST(RootRegistrationTest, PseudoRootsAreAnnouncedAtTheFirstCollection) {
  std::string saved_style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fpe::gc_root_register_listening = true;
        start_collector("major=marksweep");
        collect_elsewhere(0);
        std::string text;
        for (auto& r : fpe::root_registrations())
          if (r.size == 1)  // the pseudo roots; the collector's own register as they come
            text += std::to_string((uintptr_t)r.start) + " " + std::to_string(r.size) + " " +
                  std::to_string(r.source) + " " + (r.key ? "key " : "") + r.name + ";";
        fprintf(stderr, "%s\n", text.c_str());
        _exit(text == "1 1 2 Finalizer Queue;2 1 2 Finalizer Queue (Critical);3 1 15 Ephemerons;4 1 16 ToggleRefs;"
                  ? 0
                  : 1);
      },
      testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, saved_style);
}

}  // namespace

namespace {

// The execution engine's hooks, recording what they are shown: the
// collecting thread's registers at the stop, the stacks the precise marker
// is asked to mark, and the interpreter hook, which pins an object the
// interpreter's frames would hold (here a masked static).
struct HookCalls {
  std::mutex lock;
  int suspend_calls = 0;
  bool suspend_args_ok = false;
  std::vector<bool> mark_precise, interp_precise;
  bool mark_range_ok = true;
  VexaThreadInfo* main_entry = nullptr;
  uintptr_t interp_held = 0;  // masked object address
};
HookCalls* hook_calls;

void record_suspend(void* data, void* sigctx, VexaContext* ctx) {
  std::lock_guard<std::mutex> g(hook_calls->lock);
  ++hook_calls->suspend_calls;
  SgenThreadInfo* self = sgen_thread_info_current();
  hook_calls->suspend_args_ok = data == nullptr && sigctx == nullptr && ctx == &self->client_info.saved_context;
}

void record_mark(void*, void* start, void* end, bool precise, ScanCopyContext*) {
  std::lock_guard<std::mutex> g(hook_calls->lock);
  hook_calls->mark_precise.push_back(precise);
  hook_calls->mark_range_ok &= start < end && (uintptr_t)start % 8 == 0;
}

void record_interp(VexaThreadInfo* info, void (*pin)(void* slot, void* arg), void* arg, bool precise) {
  if (info != hook_calls->main_entry) return;
  std::lock_guard<std::mutex> g(hook_calls->lock);
  hook_calls->interp_precise.push_back(precise);
  if (hook_calls->interp_held && !precise) {
    uintptr_t slot = hook_calls->interp_held ^ kMask;
    pin(&slot, arg);
  }
}

// A nursery object held only by the interpreter hook's slot, and weakly.
__attribute__((noinline)) SgenGCHandle make_interp_held(HookCalls* calls) {
  GCObject* obj = alloc(kPair, 0, 77);
  calls->interp_held = (uintptr_t)obj ^ kMask;
  return sgen_gchandle_new_weakref(obj, false);
}

TEST_F(ClientTest, EngineHooksSeeTheStopAndTheStacksAndPinTheInterpretersFrames) {
  HookCalls calls;
  hook_calls = &calls;
  calls.main_entry = vexa_thread_info_current();
  VexaGCCallbacks saved = *vexa_gc_get_gc_callbacks();
  VexaGCCallbacks hooks = saved;
  hooks.thread_suspend_hook = record_suspend;
  hooks.thread_mark_hook = record_mark;
  hooks.interp_mark_hook = record_interp;
  vexa_gc_set_gc_callbacks(&hooks);

  // Conservative marking asked for: the precise marker is not called.
  SgenGCHandle weak = 0;
  run_on_helper([&] { weak = make_interp_held(&calls); });
  collect_elsewhere(0);
  EXPECT_EQ(calls.suspend_calls, 1);
  EXPECT_TRUE(calls.suspend_args_ok);
  EXPECT_TRUE(calls.mark_precise.empty());
  EXPECT_EQ(calls.interp_precise, (std::vector<bool>{false, true}));
  GCObject* held = sgen_gchandle_get_target(weak);
  EXPECT_EQ((uintptr_t)held, calls.interp_held ^ kMask);  // pinned in place
  EXPECT_EQ(object_id(held), 77u);
  sgen_gchandle_free(weak);

  // Precise marking asked for: the marker sees every scanned stack in both passes.
  calls.interp_held = 0;
  vexa_sgen_set_conservative_stack_mark(false);
  collect_elsewhere(0);
  vexa_sgen_set_conservative_stack_mark(true);
  vexa_gc_set_gc_callbacks(&saved);
  EXPECT_TRUE(calls.mark_range_ok);
  EXPECT_NE(std::count(calls.mark_precise.begin(), calls.mark_precise.end(), true), 0);
  EXPECT_NE(std::count(calls.mark_precise.begin(), calls.mark_precise.end(), false), 0);
  hook_calls = nullptr;
}

}  // namespace
